#pragma once

#include "core/compileplan.h"
#include "core/compilesettings.h"
#include "platform/services.h"

#include <optional>

namespace vbc {

inline constexpr const char* kNoSourceMapMessage = "First You Have To Select The Map File To Be Compiled !";
inline constexpr const char* kNoOutputFolderMessage =
    "Go To Paths Tab And Select Where To Place Compiled Maps.";
inline constexpr const char* kCompileRunningQuestion =
    "A compile is still running in the program folder. A second compile there now would overwrite the "
    "files it works on, and both would fail.\n\nCompile anyway?";

class InstalledTools;

// The lines of "exec.bat", which carry out the plan.
QStringList BatchScriptLines(const CompilePlan& plan);

// What a compile of the settings does, run from `programFolder`.
CompilePlan PlanCompile(const CompileSettings& settings, const QString& programFolder);

// The script's line that starts the game on the map as "Run Map" starts it, minimised and without
// waiting for it: start "" /min /d "<game's folder>" "<game>" +map <map> <game parameters>.
QString GameStartLine(const CompileSettings& settings);

// Writes the script's lines in the console's code page, each ended by CR LF, replacing any earlier file
// whole.
bool WriteBatchScript(const QString& scriptPath, const QStringList& lines, QString* error);

// How a compile is started: what is known of the tools in the program folder, and whether its console
// waits for a key at the end.
struct CompileRequest
{
    const InstalledTools* tools = nullptr;
    bool waitForKey = true;
};

// "Compile !": tests the source map and the output folder (first the game, where the map is to be run
// after the compile) and every text the script would carry, copies the map into the program folder,
// writes "exec.bat" there and starts it. Every failure ends in one message. It asks first where a compile
// still runs in the folder, whether to update the entities alone where only they changed, and where the
// request's tools refused a switch the lines carry. Gives the plan of the compile it started.
std::optional<CompilePlan> StartCompile(const CompileSettings& settings, Services& services,
                                        const CompileRequest& request = {});

} // namespace vbc
