#pragma once

#include "compilesettings.h"
#include "services.h"

namespace vbc {

inline constexpr const char* kNoSourceMapMessage = "First You Have To Select The Map File To Be Compiled !";
inline constexpr const char* kNoOutputFolderMessage =
    "Go To Paths Tab And Select Where To Place Compiled Maps.";

// The lines of "exec.bat". With `updatesExistingMap` (OnlyEnts) the compile keeps the ".bsp" of the
// earlier one, which hlcsg then updates, and only hlcsg's result decides whether it is copied.
// `afterCopy`, where given, runs once the map is copied, and only then.
QStringList BatchScriptLines(const QString& programFolder, const QString& csgLine, const QString& bspLine,
                             const QString& visLine, const QString& radLine, const QString& mapName,
                             const QString& compiledMapsFolder, bool updatesExistingMap,
                             const QString& afterCopy = {});

// The script's line that starts the game on the map as "Run Map" starts it, minimised and without
// waiting for it: start "" /min /d "<game's folder>" "<game>" +map <map> <game parameters>.
QString GameStartLine(const CompileSettings& settings);

// Writes the script's lines in the console's code page, each ended by CR LF, replacing any earlier file
// whole.
bool WriteBatchScript(const QString& scriptPath, const QStringList& lines, QString* error);

// "Compile !": tests the source map and the output folder (first the game, where the map is to be run
// after the compile), copies the map into the program folder, writes "exec.bat" there and starts it.
// Every failure ends in one message.
void StartCompile(const CompileSettings& settings, Services& services);

} // namespace vbc
