// Starting programs on Linux and other POSIX systems. The compile script runs in the project's own
// console inside a terminal window, Windows programs run through Wine, and files open in the first
// graphical text editor installed. Every helper program is looked up on the PATH.
#include "platform/scriptmark.h"
#include "platform/services.h"
#include "platform/windowsprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vbc {
namespace {

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   QString* error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    if (error)
        *error = QStringLiteral("%1 could not be started: %2").arg(program, process.errorString());
    return false;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Each terminal's own way to run a command with its arguments in a new window.
struct Terminal
{
    const char* program;
    const char* runSwitch;
};

constexpr Terminal kTerminals[] = {
    {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},
    {"xfce4-terminal", "-x"},      {"xterm", "-e"},
};

constexpr const char* kEditors[] = {
    "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma", "featherpad", "xdg-open",
};

// xterm, under its own name or a wrapper's, keeps little of a long compile and opens too narrow for a
// tool's usage: it gets a scrollbar, a long scrollback, room for the usage and a title naming the map.
// Other terminals keep their own settings.
QStringList terminalOptions(const QString& terminal, const LaunchRequest& request)
{
    static const QStringList xterms{"xterm", "uxterm", "lxterm", "koi8rxterm"};
    if (!xterms.contains(QFileInfo(QFileInfo(terminal).canonicalFilePath()).fileName()))
        return {};
    QStringList options{"-sb", "-sl", "10000", "-geometry", "120x40"};
    if (!request.title.isEmpty())
        options << QStringLiteral("-T") << request.title;
    return options;
}

bool startScript(const LaunchRequest& request, QString* error)
{
    const QString console =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-console"));
    if (!QFileInfo(console).isExecutable())
        return fail(error, QStringLiteral("%1, which runs the compile script, is missing.").arg(console));
    for (const Terminal& terminal : kTerminals) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(terminal.program));
        if (!found.isEmpty())
            return startDetached(
                found,
                terminalOptions(found, request) +
                    QStringList{QString::fromLatin1(terminal.runSwitch), console, request.program},
                request.workingFolder, error);
    }
    return fail(error,
                QStringLiteral("No terminal window program was found to show the compile. Install one, "
                               "for example with: apt install xterm"));
}

// A minimised start has no portable meaning under X11: the game opens in its normal window.
bool startProgram(const LaunchRequest& request, QString* error)
{
    QString program = request.program;
    QStringList arguments = request.arguments;
    if (!HowToStart(program, arguments))
        return fail(error, NeedsWineText(request.program));
    return startDetached(program, arguments, request.workingFolder, error);
}

bool startEditor(const LaunchRequest& request, QString* error)
{
    for (const char* editor : kEditors) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!found.isEmpty())
            return startDetached(found, request.arguments, request.workingFolder, error);
    }
    return fail(error, QStringLiteral("No text editor was found. Install one, for example with: apt install "
                                      "mousepad"));
}

class PosixLauncher : public Launcher
{
public:
    bool LaunchCommand(const LaunchRequest& request, QString* error) override
    {
        switch (request.kind) {
        case LaunchKind::Script:
            return startScript(request, error);
        case LaunchKind::Program:
            return startProgram(request, error);
        case LaunchKind::Editor:
            return startEditor(request, error);
        }
        return fail(error, QStringLiteral("%1 could not be started.").arg(request.program));
    }

    // The terminal may hand its command to a server of its own and end at once: the console's mark tells.
    bool scriptRunning(const QString& script) override { return ScriptRunMarked(script); }
    // The console reads its script whole at its start: a new one takes the old one's place whatever runs.
    void closeFinished(const QString&) override {}
};

} // namespace

LaunchRequest ScriptHere(const QString& script)
{
    LaunchRequest request;
    request.kind = LaunchKind::Program;
    request.program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-console"));
    request.arguments = {script};
    request.workingFolder = QFileInfo(script).absolutePath();
    return request;
}

Launcher& SystemLauncher()
{
    static PosixLauncher launcher;
    return launcher;
}

} // namespace vbc
