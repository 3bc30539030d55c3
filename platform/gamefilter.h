#pragma once

namespace vbc {

// What the game picker lists: the Windows game; elsewhere also the native game's launchers.
#ifdef Q_OS_WIN
inline constexpr const char* kGameExecutableFilter = "Game Executable (hl.exe)|hl.exe";
#else
inline constexpr const char* kGameExecutableFilter =
    "Game Executable (hl.exe hl_linux hl.sh)|hl.exe;hl_linux;hl.sh";
#endif

} // namespace vbc
