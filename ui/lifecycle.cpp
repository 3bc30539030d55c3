#include "ui/lifecycle.h"

#include "persistence/pathsfile.h"
#include "ui/creditswindow.h"

#include <QApplication>
#include <QLineEdit>

// Resources of a static library are registered by hand, outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace vbc {

namespace {

CompileSettings readPathBoxes(const FormFields& fields)
{
    CompileSettings paths;
    for (const PathsFileLine& line : PathsFileLines())
        paths.*line.field = fields.box(line.field)->text();
    return paths;
}

} // namespace

void LoadPathsIntoWindow(const WindowParts& parts)
{
    // The boxes' design texts stand wherever the file gives no usable line.
    CompileSettings paths = readPathBoxes(parts.fields);
    LoadPaths(parts.services.programFolder, paths);
    for (const PathsFileLine& line : PathsFileLines())
        parts.fields.box(line.field)->setText(paths.*line.field);
}

void RunExitSequence(const WindowParts& parts)
{
    QString error;
    if (!SavePaths(parts.services.programFolder, readPathBoxes(parts.fields), &error))
        parts.services.messages.ShowMessage(QStringLiteral("The paths were not saved: %1").arg(error));

    // From here the credits window alone decides when the program ends; the main window closing
    // must not end it first.
    QApplication::setQuitOnLastWindowClosed(false);
    initResources();
    auto* credits = new CreditsWindow;
    credits->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(credits, &CreditsWindow::endRequested, [end = parts.services.endProgram] { end(); });
    credits->show();
    credits->startEndTimer();
}

} // namespace vbc
