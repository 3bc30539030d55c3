#include "runmap.h"

#include "commandline.h"
#include "files.h"
#include "textnumber.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFileInfo>

namespace vbc {

void RunMap(const CompileSettings& settings, Services& services)
{
    const QString& game = settings.GameExecutable;
    const QString& folder = settings.CompiledMapsFolder;
    if (!IsFilledIn(game) || !FileExists(game)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoGameMessage));
        return;
    }
    if (!IsFilledIn(folder) || !FolderExists(folder)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoCompiledMapsMessage));
        return;
    }
    if (!IsFilledIn(settings.SourceMapPath)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoMapSelectedMessage));
        return;
    }
    if (!FileExists(JoinPath(folder, settings.MapName + QStringLiteral(".bsp")))) {
        services.messages.ShowMessage(QStringLiteral("Map ") + settings.MapName +
                                      QStringLiteral(".bsp No Found In Folder ") + folder);
        return;
    }

    LaunchRequest request;
    request.kind = LaunchKind::Program;
    request.program = game;
    request.arguments = QStringList{QStringLiteral("+map"), settings.MapName} +
                        SplitWindowsCommandLine(settings.GameParameters);
    // The map name is one argument: a name with blanks goes in quotes, which the game's parser removes.
    // An empty name stays empty.
    const QString& name = settings.MapName;
    request.nativeArguments = QStringLiteral("+map ") + (name.isEmpty() ? name : QuoteWindowsArgument(name)) +
                              QLatin1Char(' ') + settings.GameParameters;
    request.style = WindowStyle::MinimisedWithFocus;
    // The game looks for its own files beside itself, as it does when started from its shortcut.
    request.workingFolder = QDir::toNativeSeparators(QFileInfo(game).absolutePath());
    QString error;
    if (!services.launcher.LaunchCommand(request, &error))
        services.messages.ShowMessage(QStringLiteral("The game could not be started.\n") + error);
}

} // namespace vbc
