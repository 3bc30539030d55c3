/*
 * Keeps the five Paths-tab values in a file beside the program, one per line. PathsFileLines fixes
 * which field each line holds, LoadPaths takes each line back only if it passes its test, and
 * SavePaths writes them in that same order.
 */
#include "persistence/pathsfile.h"

#include "platform/files.h"

#include <QStringList>

namespace vbc {

namespace {

QString pathsFile(const QString& programFolder)
{
    return JoinPath(programFolder, QString::fromLatin1(kPathsFileName));
}

} // namespace

// The row order is the file's line order: line i of the file belongs to row i, for both loading
// and saving, so reordering rows misreads earlier files.
const QList<PathsFileLine>& PathsFileLines()
{
    using S = CompileSettings;
    using Test = PathsFileLine::Test;
    // The first line is taken as it stands; the others only where they still name something.
    static const QList<PathsFileLine> lines = {
        {&S::GameParameters, Test::None},       {&S::GameExecutable, Test::File},
        {&S::MapFilesFolder, Test::Folder},     {&S::WadFilesFolder, Test::Folder},
        {&S::CompiledMapsFolder, Test::Folder},
    };
    return lines;
}

void LoadPaths(const QString& programFolder, CompileSettings& paths)
{
    const QString file = pathsFile(programFolder);
    if (!FileExists(file))
        return;
    const QStringList lines = ReadTextHead(file, kPathsFileReadLimit);
    // Stops at the shorter of the two: a short file leaves the later fields unchanged, and extra
    // lines are ignored.
    for (int i = 0; i < std::min(lines.size(), PathsFileLines().size()); ++i) {
        const PathsFileLine& line = PathsFileLines()[i];
        // A None line is taken even when empty; a File line must name an existing file and a
        // Folder line an existing folder.
        const bool passes =
            line.test == PathsFileLine::Test::None ||
            (line.test == PathsFileLine::Test::File ? FileExists(lines[i]) : FolderExists(lines[i]));
        if (passes)
            paths.*line.field = lines[i];
    }
}

bool SavePaths(const QString& programFolder, const CompileSettings& paths, QString* error,
               const BeforeStep& beforeStep)
{
    QStringList lines;
    // Every row is written, empty or not, so that each value keeps its line position for the next
    // load.
    for (const PathsFileLine& line : PathsFileLines())
        lines << paths.*line.field;
    return WriteTextLines(pathsFile(programFolder), lines, error, Sync::ToDisk, CodePage::System, beforeStep);
}

} // namespace vbc
