/*
 * Gives the lines of the Paths tab as one static table, built on the first call and shared by
 * every caller.
 */
#include "ui/pathlines.h"

namespace vbc {

// The three folder lines in frame 0 carry a picker tag and title. The two game lines in frame 1
// have neither, and the parameters line alone is indented and has no button.
const QList<PathLine>& PathLines()
{
    using S = CompileSettings;
    // clang-format off
    static const QList<PathLine> lines = {
        {0, 0,  "Map Files:",                "Text7", "Command4", &S::MapFilesFolder, "1", "Map Files Path"},
        {0, 0,  "Wad Files:",                "Text8", "Command5", &S::WadFilesFolder, "2", "Wad Files Path"},
        {0, 0,  "Place Compiled Maps In:",   "Text9", "Command6", &S::CompiledMapsFolder, "3", "Bsp Files Path"},
        {1, 0,  "Game Executable (hl.exe)",  "Text6", "Command3", &S::GameExecutable, nullptr, nullptr},
        {1, 28, "Execute Extra Parameters:", "Text5", nullptr,    &S::GameParameters, nullptr, nullptr},
    };
    // clang-format on
    return lines;
}

} // namespace vbc
