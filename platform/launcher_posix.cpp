#include "services.h"

#include <QProcess>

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

class PosixLauncher : public Launcher
{
public:
    bool LaunchCommand(const LaunchRequest& request, QString* error) override
    {
        switch (request.kind) {
        case LaunchKind::Program:
            return startDetached(request.program, request.arguments, request.workingFolder, error);
        case LaunchKind::Script:
        case LaunchKind::Editor:
            break;
        }
        if (error)
            *error = QStringLiteral("%1 could not be started: not supported on this system yet").arg(request.program);
        return false;
    }
};

} // namespace

Launcher& SystemLauncher()
{
    static PosixLauncher launcher;
    return launcher;
}

} // namespace vbc
