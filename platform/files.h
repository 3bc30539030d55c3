#pragma once

#include <QString>
#include <QStringList>

#include "codepage.h"

namespace vbc {

// The folder that holds the running program, in native form, without a trailing separator.
QString ProgramFolder();

// Joins a folder and a file name with the platform's own separator.
QString JoinPath(const QString& folder, const QString& name);

// True exactly when the path names an existing file that is not a folder.
bool FileExists(const QString& path);

// True when the path names an existing folder, or an existing file.
bool FolderExists(const QString& path);

// Creates or replaces the destination with the source's bytes. The copy is made in a new file beside
// the destination and put in its place once whole, so a failure leaves any earlier file whole.
bool CopyFile(const QString& source, const QString& destination, QString* error);

// When a written file must be on the disk. What the user would miss after a power cut is synced before
// the write returns; a file made afresh for each use is left to the system's own write-back, so that
// writing it does not wait for all else still on its way to the disk, such as a map just copied.
enum class Sync { ToDisk, Lazily };

// Writes each line in the code page followed by CR LF. The lines go to a new file beside the target, put
// in its place once whole: a failure leaves any earlier file whole. Lines the system code page cannot
// carry make the file UTF-8 behind a byte-order mark; for the console's code page they are an error.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error, Sync sync = Sync::ToDisk,
                    CodePage page = CodePage::System);

// Reads the lines of a text file in the system code page, or in UTF-8 after a byte-order mark, without
// their line ends. An unreadable file gives no lines.
QStringList ReadTextLines(const QString& path);

} // namespace vbc
