#pragma once

#include "core/toollines.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vbc {

// The files of a compile in the program folder, each the map's name with its own ending.
enum class WorkFile {
    Map,       // ".map": the copy of the source map that the tools read
    Compiled,  // ".bsp": the compiled map
    Log,       // ".log": what the tools log
    Errors,    // ".err": a tool's fatal errors; the later tools refuse to run while it exists
    Pointfile, // ".pts": where a leak leads out of the map
    Linefile,  // ".lin": the same as a line
    Answer,    // ".out": a failed tool's answer when asked again with its switches alone
};

// What one compile does, settled when "Compile !" is pressed: the script is written from it, and the
// script console reads it from beside the script to sum up what the tools did.
struct CompilePlan
{
    QString programFolder; // where the map is copied and the tools run
    QString mapName;
    QString sourceMap;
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
    // The script's console waits for a key at its end, so that its window stays until it is read; a
    // compile from the command line goes on.
    bool waitsForKey = true;

    // The script's full path.
    QString script() const;
    // The work file's name, and its full path in the program folder.
    QString workFileName(WorkFile file) const;
    QString workFile(WorkFile file) const;

    bool runs(Tool tool) const { return !toolLines[std::size_t(tool)].isEmpty(); }
    // Whether the tool's result decides the copy of the map: every tool's, but with OnlyEnts hlcsg's
    // alone; the tools after it find none of the work files of a full compile and fail.
    bool decidesCopy(Tool tool) const { return runs(tool) && (!updatesExistingMap || tool == Tool::Csg); }
    // The tool the script starts by `name` ("hlcsg.exe"), where it is one of those planned.
    std::optional<Tool> toolNamed(const QString& name) const;

    bool operator==(const CompilePlan&) const = default;
};

// The script written from the plan, in the program folder.
inline constexpr char kScriptFile[] = "exec.bat";

// The file beside the script that holds its plan, and the one the script keeps its progress in:
// "started" when it starts, "ended" once it is done, before it waits for a key.
inline constexpr char kScriptPlanFile[] = "exec.plan";
inline constexpr char kScriptStatusFile[] = "exec.status";

// The plan as its file holds it, tied to the script written from it: UTF-8 lines "key value".
QByteArray PlanFileBytes(const CompilePlan& plan, const QStringList& scriptLines);

// The plan of the file, where the file is one and was written for the script of these lines; nothing
// for a script written or changed otherwise, or a file that cannot be read.
std::optional<CompilePlan> ReadPlanFile(const QString& path, const QStringList& scriptLines);

} // namespace vbc
