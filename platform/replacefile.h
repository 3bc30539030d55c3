#pragma once

// The steps of reading and replacing a file that differ between systems (one implementation per system).
#include <QFile>

#include <filesystem>
#include <system_error>

namespace vbc {

// Swaps the names of two existing files in one step. Where the system cannot, returns false and the
// caller renames instead.
bool ExchangeFiles(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies a regular file's bytes into a new file, which must not exist yet. A failure gives the system's own
// reason, and says whether it came from reading the source. A source that is not a regular file is
// refused, never waited on.
std::error_code CopyBytes(const std::filesystem::path& source, const std::filesystem::path& copy,
                          bool* sourceFailed);

// Waits until what was written to the open file is on the disk.
std::error_code SyncToDisk(QFile& file);

// Opens a regular file for reading. Anything else is refused at once, never waited on: opening a named
// pipe that has no writer would wait for one. A failure gives the system's reason.
bool OpenRegularFile(const QString& path, QFile& file, QString* reason);

// Whether a file of this name can be made in the folder: its length, as the system counts it, within the
// longest name the folder's file system takes.
bool NameFits(const std::filesystem::path& folder, const QString& name);

} // namespace vbc
