#include "lifecycle.h"

#include "controls.h"

#include "form1.h"
#include "form6.h"
#include "pathsfile.h"

#include <QApplication>
#include <QLineEdit>

// Resources of a static library are registered by hand, outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace vbc {

namespace {

struct PathBox
{
    const char* name;
    QString PathSettings::*field;
};

constexpr PathBox kPathBoxes[] = {
    {"Text5", &PathSettings::GameParameters},     {"Text6", &PathSettings::GameExecutable},
    {"Text7", &PathSettings::MapFilesFolder},     {"Text8", &PathSettings::WadFilesFolder},
    {"Text9", &PathSettings::CompiledMapsFolder},
};

QLineEdit* pathBox(Form1& form, const PathBox& box)
{
    return FindControl<QLineEdit>(form, QString::fromLatin1(box.name));
}

PathSettings readPathBoxes(Form1& form)
{
    PathSettings paths;
    for (const PathBox& box : kPathBoxes) {
        if (QLineEdit* edit = pathBox(form, box))
            paths.*box.field = edit->text();
    }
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
    for (const PathBox& box : kPathBoxes) {
        if (QLineEdit* edit = pathBox(form, box))
            edit->setText(paths.*box.field);
    }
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
    initResources();
    return QIcon(QStringLiteral(":/vbc/icon.png"));
}

} // namespace vbc
