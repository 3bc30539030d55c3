#include "platform/replacefile.h"

#include <io.h>
#include <windows.h>

namespace vbc {

// A rename over the target is already one step on Windows (MoveFileEx replacing an existing file).
bool ExchangeFiles(const std::filesystem::path&, const std::filesystem::path&)
{
    return false;
}

std::error_code CopyBytes(const std::filesystem::path& source, const std::filesystem::path& copy,
                          bool* sourceFailed)
{
    *sourceFailed = false;
    std::error_code code;
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::none, code);
    return code;
}

std::error_code SyncToDisk(QFile& file)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle))
        return {int(GetLastError()), std::system_category()};
    return {};
}

// The caller has already refused what is not a regular file.
bool OpenRegularFile(const QString& path, QFile& file, QString* reason)
{
    file.setFileName(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    *reason = file.errorString();
    return false;
}

// NTFS, FAT and exFAT all take 255 UTF-16 units.
bool NameFits(const std::filesystem::path&, const QString& name)
{
    return name.size() <= 255;
}

} // namespace vbc
