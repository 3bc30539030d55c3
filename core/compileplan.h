#pragma once

#include <QString>

#include <array>

namespace vbc {

// What one compile does, settled when "Compile !" is pressed; the script is written from it.
struct CompilePlan
{
    QString programFolder; // where the map is copied and the tools run
    QString mapName;
    QString compiledMapsFolder;
    std::array<QString, 4> toolLines; // hlcsg to hlrad as the script runs them; empty for a tool not run
    // OnlyEnts: the ".bsp" of the compile before is kept and updated by hlcsg, whose result alone then
    // decides the copy.
    bool updatesExistingMap = false;
    QString afterCopy; // a line run once the map is copied, and only then
    // Where a leak's pointfile and line file are copied too, beside the source map, where map editors
    // look for them; empty where they are not.
    QString pointfileCopy;
    QString linefileCopy;
};

// The file beside the script that the script keeps its progress in: "started" when it starts, "ended"
// once it is done, before it waits for a key.
inline constexpr char kScriptStatusFile[] = "exec.status";

} // namespace vbc
