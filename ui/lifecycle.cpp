#include "lifecycle.h"

#include "form1.h"
#include "form6.h"
#include "pathlines.h"

#include <QApplication>
#include <QLineEdit>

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

} // namespace vbc
