#pragma once

#include "core/compilesettings.h"
#include "platform/services.h"

namespace vbc {

inline constexpr const char* kNoGameMessage = "Go To Paths Tab And Locate Game Executable (hl.exe)";
inline constexpr const char* kNoCompiledMapsMessage =
    "Go To Paths Tab And Select Where To Find Compiled Maps.";
inline constexpr const char* kNoMapSelectedMessage = "Select A Map To Compile/Run.";

// The map's name as the game's command line carries it: one argument, quoted where it holds a blank.
QString GameMapArgument(const QString& mapName);

// The game started on the map as "Run Map" starts it. `mapArgument` writes the map's name into the
// command line; a compile script needs more quotes than the game does (see compileaction.cpp).
LaunchRequest GameLaunch(const CompileSettings& settings,
                         QString (*mapArgument)(const QString&) = GameMapArgument);

// The tests of "Run Map" that can be made before the map is compiled: the game, then the folder of
// compiled maps. The message of the first that fails; empty when both pass.
QString GameAndMapsRefusal(const CompileSettings& settings);

// "Run Map": four tests in order, then the game started on the compiled map.
void RunMap(const CompileSettings& settings, Services& services);

} // namespace vbc
