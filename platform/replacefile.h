#pragma once

// The two steps of replacing a file that differ between systems (one implementation per system).
#include <QFile>

#include <filesystem>
#include <system_error>

namespace vbc {

// Swaps the names of two existing files in one step. Where the system cannot, returns false and the
// caller renames instead.
bool ExchangeFiles(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies a file's bytes into a new file, which must not exist yet. A failure gives the system's own
// reason, and says whether it came from reading the source.
std::error_code CopyBytes(const std::filesystem::path& source, const std::filesystem::path& copy,
                          bool* sourceFailed);

// Waits until what was written to the open file is on the disk.
std::error_code SyncToDisk(QFile& file);

} // namespace vbc
