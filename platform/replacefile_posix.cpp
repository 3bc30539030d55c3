#include "platform/replacefile.h"

#include <cerrno>
#include <climits>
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

// Opens without waiting: a named pipe that has no writer would hold the open until one comes. Anything
// but a regular file, which takes no notice of O_NONBLOCK, is then refused.
int openRegular(const char* path, struct stat* status, std::error_code* code)
{
    const int in = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        *code = lastError();
        return -1;
    }
    const bool known = fstat(in, status) == 0;
    if (!known || !S_ISREG(status->st_mode)) {
        *code = known ? std::make_error_code(std::errc::invalid_argument) : lastError();
        close(in);
        return -1;
    }
    return in;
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
    struct stat status
    {
    };
    std::error_code code;
    const int in = openRegular(source.c_str(), &status, &code);
    if (in < 0)
        return code;
    *sourceFailed = false;
    const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (out < 0) {
        code = lastError();
        close(in);
        return code;
    }
    code = copyContent(in, out, sourceFailed);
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

bool OpenRegularFile(const QString& path, QFile& file, QString* reason)
{
    struct stat status
    {
    };
    std::error_code code;
    const int in = openRegular(QFile::encodeName(path).constData(), &status, &code);
    if (in < 0) {
        *reason = QString::fromLocal8Bit(code.message());
        return false;
    }
    if (file.open(in, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    *reason = file.errorString();
    close(in);
    return false;
}

bool NameFits(const std::filesystem::path& folder, const QString& name)
{
    long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) // a folder that is not there yet: the usual limit
        longest = NAME_MAX;
    return QFile::encodeName(name).size() <= longest;
}

} // namespace vbc
