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

// True exactly when the path names an existing folder.
bool IsFolder(const QString& path);

// Files are replaced through a part file of a fixed name beside the target (the target's name and
// ".part"), put in the target's place in one step once whole: whenever the program stops, the target's
// name holds the earlier file or the new one, whole, and the next replace clears the part file an
// interrupted one left. Failures give the file's path and the system's reason.

// Creates or replaces the destination with the source's bytes.
bool CopyFile(const QString& source, const QString& destination, QString* error);

// When a written file must be on the disk. What the user would miss after a power cut is synced before
// it takes the target's place; a file made afresh for each use is left to the system's own write-back,
// so that writing it does not wait for all else still on its way to the disk, such as a map just copied.
enum class Sync { ToDisk, Lazily };

// Writes each line in the code page followed by CR LF, replacing any earlier file. Lines the system code
// page cannot carry make the file UTF-8 behind a byte-order mark; for the console's code page they are an
// error.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error, Sync sync = Sync::ToDisk,
                    CodePage page = CodePage::System);

// Reads the lines of a text file in the system code page, or in UTF-8 after a byte-order mark. A line
// ends at CR LF, at LF alone or at CR alone, and is given without its end. An unreadable file gives no
// lines.
QStringList ReadTextLines(const QString& path);

// The steps of a replace, in order. Tests have a hook called just before each, to stop the program
// there as a crash would.
enum class ReplaceStep { ClearLeftover, WritePart, SwapIn, RemoveOld };
void SetReplaceStepHook(void (*hook)(ReplaceStep));

} // namespace vbc
