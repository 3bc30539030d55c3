#pragma once

#include <QString>
#include <QStringList>

namespace vbc {

// The folder that holds the running program, in native form, without a trailing separator.
QString ProgramFolder();

// Joins a folder and a file name with the platform's own separator.
QString JoinPath(const QString& folder, const QString& name);

// True exactly when the path names an existing file that is not a folder.
bool FileExists(const QString& path);

// True when the path names an existing folder, or an existing file.
bool FolderExists(const QString& path);

// Creates or replaces the destination with the source's bytes. The destination is written to a
// temporary file beside it and renamed over it, so a failure leaves any earlier file whole.
bool CopyFile(const QString& source, const QString& destination, QString* error);

// Writes each line in the system's 8-bit encoding followed by CR LF, replacing the file atomically.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error);

// Reads the lines of a text file in the system's 8-bit encoding, without their line ends.
// An unreadable file gives no lines.
QStringList ReadTextLines(const QString& path);

} // namespace vbc
