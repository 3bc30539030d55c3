#pragma once

#include "core/compilesettings.h"
#include "platform/files.h"

#include <QList>
#include <QString>

namespace vbc {

inline constexpr const char* kPathsFileName = "paths.dat";

// The most of the paths file that is read. Five lines of the longest paths and command line the systems
// take (32,767 UTF-16 units, at most 3 bytes each in UTF-8) fit within it; the rest of a larger file,
// broken or not ours, is never read.
inline constexpr qint64 kPathsFileReadLimit = qint64(1) << 20;

// A line of the paths file: the field it keeps, and what it must still name to be taken back.
struct PathsFileLine
{
    enum class Test { None, File, Folder };
    QString CompileSettings::*field;
    Test test;
};

// The lines of the paths file, in their order: the five values of the Paths tab.
const QList<PathsFileLine>& PathsFileLines();

// Reads "paths.dat" from the program folder into the fields of its lines, each through its test; a field
// without a line, or whose line fails its test, keeps its value.
void LoadPaths(const QString& programFolder, CompileSettings& paths);

// Writes the fields of its lines as CR LF lines, replacing the earlier file only once the new one is whole
// (see BeforeStep).
bool SavePaths(const QString& programFolder, const CompileSettings& paths, QString* error,
               const BeforeStep& beforeStep = {});

} // namespace vbc
