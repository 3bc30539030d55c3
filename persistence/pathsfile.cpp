#include "pathsfile.h"

#include "files.h"

#include <QStringList>

namespace vbc {

namespace {

QString pathsFile(const QString& programFolder)
{
    return JoinPath(programFolder, QString::fromLatin1(kPathsFileName));
}

} // namespace

void LoadPaths(const QString& programFolder, PathSettings& paths)
{
    const QString file = pathsFile(programFolder);
    if (!FileExists(file))
        return;
    const QStringList lines = ReadTextHead(file, kPathsFileReadLimit);
    // Line 1 is taken as it stands; the others only where they still name something.
    if (lines.size() > 0)
        paths.GameParameters = lines[0];
    if (lines.size() > 1 && FileExists(lines[1]))
        paths.GameExecutable = lines[1];
    QString* folders[] = {&paths.MapFilesFolder, &paths.WadFilesFolder, &paths.CompiledMapsFolder};
    for (int i = 0; i < 3; ++i) {
        if (lines.size() > i + 2 && FolderExists(lines[i + 2]))
            *folders[i] = lines[i + 2];
    }
}

bool SavePaths(const QString& programFolder, const PathSettings& paths, QString* error)
{
    return WriteTextLines(pathsFile(programFolder),
                          {paths.GameParameters, paths.GameExecutable, paths.MapFilesFolder,
                           paths.WadFilesFolder, paths.CompiledMapsFolder},
                          error);
}

} // namespace vbc
