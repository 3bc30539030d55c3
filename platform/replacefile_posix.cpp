#include "replacefile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vbc {
namespace {

std::error_code lastError()
{
    return {errno, std::system_category()};
}

// Copies by reading and writing, where the system cannot copy between the two files itself.
std::error_code readAndWrite(int in, int out, bool* sourceFailed)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            *sourceFailed = got < 0;
            return got < 0 ? lastError() : std::error_code();
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                return lastError();
            done += put > 0 ? put : 0;
        }
    }
}

// The copy itself: the system copies within the kernel where it can, which for a large map is much
// quicker than reading and writing it. A short copy is followed by another call, so that a failure
// gives the system's reason (a full disk, a file size limit).
std::error_code copyContent(int in, int out, bool* sourceFailed)
{
    bool copiedAny = false;
    for (;;) {
        const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, std::size_t(1) << 30, 0);
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copied == 0)
            return {};
        if (errno == EINTR)
            continue;
        if (!copiedAny && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return readAndWrite(in, out, sourceFailed);
        return lastError();
    }
}

} // namespace

std::error_code CopyBytes(const std::filesystem::path& source, const std::filesystem::path& copy,
                          bool* sourceFailed)
{
    *sourceFailed = true;
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status
    {
    };
    if (in < 0)
        return lastError();
    if (fstat(in, &status) != 0) {
        const std::error_code code = lastError();
        close(in);
        return code;
    }
    *sourceFailed = false;
    const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (out < 0) {
        const std::error_code code = lastError();
        close(in);
        return code;
    }
    std::error_code code = copyContent(in, out, sourceFailed);
    if (close(out) != 0 && !code)
        code = lastError();
    close(in);
    return code;
}

bool ExchangeFiles(const std::filesystem::path& a, const std::filesystem::path& b)
{
#ifdef RENAME_EXCHANGE
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

std::error_code SyncToDisk(QFile& file)
{
    return fsync(file.handle()) == 0 ? std::error_code() : lastError();
}

} // namespace vbc
