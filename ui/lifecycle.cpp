#include "lifecycle.h"

#include "form1.h"
#include "form6.h"
#include "pathlines.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <iterator>

// Resources of a static library are registered by hand, outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace vbc {

namespace {

PathSettings readPathBoxes(const Form1& form)
{
    PathSettings paths;
    for (const PathLine& line : PathLines())
        paths.*line.kept = form.fields().box(line.field)->text();
    return paths;
}

std::function<void()>& programEnd()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

} // namespace

void LoadPathsIntoWindow(Form1& form)
{
    // The boxes' design texts stand wherever the file gives no usable line.
    PathSettings paths = readPathBoxes(form);
    LoadPaths(form.services().programFolder, paths);
    for (const PathLine& line : PathLines())
        form.fields().box(line.field)->setText(paths.*line.kept);
}

void RunExitSequence(Form1& form)
{
    QString error;
    if (!SavePaths(form.services().programFolder, readPathBoxes(form), &error))
        form.services().messages.ShowMessage(QStringLiteral("The paths were not saved: %1").arg(error));

    // From here the credits window alone decides when the program ends; the main window closing
    // must not end it first.
    QApplication::setQuitOnLastWindowClosed(false);
    initResources();
    auto* credits = new Form6;
    credits->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(credits, &Form6::endRequested, [] { programEnd()(); });
    credits->show();
    credits->startEndTimer();
}

void SetProgramEnd(std::function<void()> end)
{
    programEnd() = std::move(end);
}

QIcon ApplicationIcon()
{
    // Drawn rather than read from a picture file: reading one first looks through every image format
    // plug-in, which costs more at start-up than the drawing. A brick-orange "V" over three stacked bars
    // (a batch of steps) on a rounded navy tile.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1b, 0x2a, 0x49));
    painter.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    painter.setBrush(QColor(0xf0, 0x8a, 0x24));
    const QPointF v[] = {{10, 9}, {22, 9}, {32, 36}, {42, 9}, {54, 9}, {37, 46}, {27, 46}};
    painter.drawPolygon(v, int(std::size(v)));
    painter.fillRect(QRect(14, 49, 37, 4), QColor(0x3f, 0xd0, 0xd4));
    painter.fillRect(QRect(18, 55, 29, 3), QColor(0x2a, 0xa3, 0xb0));
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace vbc
