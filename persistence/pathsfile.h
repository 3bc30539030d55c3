#pragma once

#include "compilesettings.h"

#include <QString>

namespace vbc {

inline constexpr const char* kPathsFileName = "paths.dat";

// The most of the paths file that is read. Five lines of the longest paths and command line the systems
// take (32,767 UTF-16 units, at most 3 bytes each in UTF-8) fit within it; the rest of a larger file,
// broken or not ours, is never read.
inline constexpr qint64 kPathsFileReadLimit = qint64(1) << 20;

// The five values of the Paths tab that are kept between runs, with their defaults.
struct PathSettings
{
    QString GameParameters = QString::fromLatin1(kStartGameParameters);
    QString GameExecutable;
    QString MapFilesFolder;
    QString WadFilesFolder;
    QString CompiledMapsFolder;
};

// Reads "paths.dat" from the program folder into the fields, each line through its existence test;
// a field without a line, or whose line fails its test, keeps its value.
void LoadPaths(const QString& programFolder, PathSettings& paths);

// Writes the five fields as five CR LF lines, replacing the earlier file only once the new one is whole.
bool SavePaths(const QString& programFolder, const PathSettings& paths, QString* error);

} // namespace vbc
