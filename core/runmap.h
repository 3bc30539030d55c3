#pragma once

#include "compilesettings.h"
#include "services.h"

namespace vbc {

inline constexpr const char* kNoGameMessage = "Go To Paths Tab And Locate Game Executable (hl.exe)";
inline constexpr const char* kNoCompiledMapsMessage =
    "Go To Paths Tab And Select Where To Find Compiled Maps.";
inline constexpr const char* kNoMapSelectedMessage = "Select A Map To Compile/Run.";

// "Run Map": four tests in order, then the game started on the compiled map.
void RunMap(const CompileSettings& settings, Services& services);

} // namespace vbc
