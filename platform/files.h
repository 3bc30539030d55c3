#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/codepage.h"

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
// ".part", in place of its last letters where the name is too long for both), put in the target's place
// in one step once whole: whenever the program stops, the target's name holds the earlier file or the new
// one, whole, and the next replace clears the part file an interrupted one left. A folder in the target's
// place, or a link to one, is refused. Failures give the file's path and the system's reason, or what
// stands there.

// The steps of a replace, in order, and what a replace calls just before each: the suites of the files
// the program keeps stop it there, as a crash would. The program passes none.
enum class ReplaceStep { ClearLeftover, WritePart, SwapIn, RemoveOld };
using BeforeStep = std::function<void(ReplaceStep)>;

// Removes the part file that a replace of the target stopped part way left, if any: an interrupted copy
// leaves nothing half written behind.
void ClearLeftoverPart(const QString& target);

// Creates or replaces the destination with the source's bytes. A source that is not a regular file (a
// folder, a named pipe, a device) is refused, saying what it is.
bool CopyFile(const QString& source, const QString& destination, QString* error,
              const BeforeStep& beforeStep = {});

// When a written file must be on the disk. What the user would miss after a power cut is synced before
// it takes the target's place; a file made afresh for each use is left to the system's own write-back,
// so that writing it does not wait for all else still on its way to the disk, such as a map just copied.
enum class Sync { ToDisk, Lazily };

// Writes each line in the code page followed by CR LF, replacing any earlier file. Lines the system code
// page cannot carry make the file UTF-8 behind a byte-order mark; for the console's code page they are an
// error.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error, Sync sync = Sync::ToDisk,
                    CodePage page = CodePage::System, const BeforeStep& beforeStep = {});

// Writes the bytes as they are, replacing any earlier file: for files kept in one encoding on every system.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString* error, Sync sync = Sync::ToDisk,
                    const BeforeStep& beforeStep = {});

// Reads the lines of a text file in the system code page, or in UTF-8 after a byte-order mark. A line
// ends at CR LF, at LF alone or at CR alone, and is given without its end; a broken letter at the very
// end reads as the replacement character. An unreadable file, and anything that is not a regular file,
// gives no lines.
QStringList ReadTextLines(const QString& path);

// As ReadTextLines, from the first `limit` bytes of the file alone: a line that does not end within them
// is left out. A few lines are read so from a file however large.
QStringList ReadTextHead(const QString& path, qint64 limit);

// The first `limit` bytes of a file, or all of it when it is no larger; `whole` tells which. An unreadable
// file, and anything that is not a regular file, gives nothing, and the file's path and why in `error`.
std::optional<QByteArray> ReadBytesHead(const QString& path, qint64 limit, bool* whole = nullptr,
                                        QString* error = nullptr);

// The lines of a text, each without its end: CR LF, LF alone or CR alone. A final line end closes the last
// line rather than opening a new one; with `keepUnended` false, a last line without an end is left out.
QStringList SplitLines(const QString& text, bool keepUnended = true);
// The same of bytes, cut into lines as they are, whatever they encode.
QByteArrayList SplitByteLines(QByteArrayView bytes, bool keepUnended = true);

} // namespace vbc
