#include "platform/files.h"

#include "platform/codepage.h"
#include "platform/replacefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace vbc {

QString ProgramFolder()
{
    QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

QString JoinPath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

namespace {

namespace fs = std::filesystem;

void reach(const BeforeStep& beforeStep, ReplaceStep step)
{
    if (beforeStep)
        beforeStep(step);
}

bool fail(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool fail(QString* error, const QString& path, const std::error_code& code)
{
    return fail(error, path, QString::fromLocal8Bit(code.message()));
}

fs::path fsPath(const QString& path)
{
    return QFileInfo(path).filesystemAbsoluteFilePath();
}

// What stands at the path, following links, where it is not a regular file; empty for a regular file,
// and for nothing at all, whose opening then gives the system's reason.
QString notAFile(const QString& path)
{
    std::error_code code;
    switch (fs::status(fsPath(path), code).type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none:
        return {};
    case fs::file_type::directory:
        return QStringLiteral("a folder, not a file");
    case fs::file_type::fifo:
        return QStringLiteral("a named pipe, not a regular file");
    case fs::file_type::character:
        return QStringLiteral("a character device, not a regular file");
    case fs::file_type::block:
        return QStringLiteral("a block device, not a regular file");
    case fs::file_type::socket:
        return QStringLiteral("a socket, not a regular file");
    default:
        return QStringLiteral("not a regular file");
    }
}

// A folder in the target's place, or a link to one, is never replaced by a file: it is refused before
// anything is written.
bool refuseFolderTarget(const QString& target, QString* error)
{
    std::error_code code;
    const fs::path path = fsPath(target);
    if (!fs::is_directory(fs::status(path, code)))
        return true;
    if (fs::is_symlink(fs::symlink_status(path, code)))
        return fail(error, target, QStringLiteral("a symbolic link to a folder, not a file"));
    return fail(error, target, notAFile(target));
}

// The target's name and ".part", beside it. A name near the system's limit leaves no room for the
// suffix, which then takes the place of its last letters: still one fixed name for each target, where
// the next replace finds what an interrupted one left.
QString partNameOf(const QString& target)
{
    const QString suffix = QStringLiteral(".part");
    const QFileInfo info(target);
    const fs::path folder = fsPath(info.absolutePath());
    QString name = info.fileName();
    const qsizetype whole = name.size();
    while (!name.isEmpty() && !NameFits(folder, name + suffix))
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    return target.first(target.size() - (whole - name.size())) + suffix;
}

// An earlier replace stopped part way leaves its part file, half written or holding the file it
// replaced; either way it is of no more use. The part file is always created afresh, never by
// truncating one: on ext4, closing a truncated file writes its data out at once, and for a large map
// that takes about as long as the copy.
bool clearLeftover(const QString& part, QString* error, const BeforeStep& beforeStep)
{
    reach(beforeStep, ReplaceStep::ClearLeftover);
    std::error_code code;
    const fs::path path = fsPath(part);
    const fs::file_status status = fs::symlink_status(path, code);
    if (!fs::exists(status)) // what stops the part file being made is told of the target
        return true;
    if (fs::is_directory(status))
        return fail(error, part, std::make_error_code(std::errc::is_a_directory));
    fs::remove(path, code);
    return !code || fail(error, part, code);
}

// Puts the finished part file in the target's place in one step. An existing target is exchanged with
// the part file, whose name, then holding the earlier file, is removed last. A rename over the target
// would be one step too, but on ext4 it makes the system write the new file's data out there and then,
// which for a large map takes about as long as the copy; where the system cannot exchange, it is used.
bool swapIn(const QString& part, const QString& target, QString* error, const BeforeStep& beforeStep)
{
    const fs::path from = fsPath(part);
    const fs::path to = fsPath(target);
    std::error_code code;
    const fs::file_type kind = fs::symlink_status(to, code).type();
    const bool exchangeable = kind == fs::file_type::regular || kind == fs::file_type::symlink;
    reach(beforeStep, ReplaceStep::SwapIn);
    const bool exchanged = exchangeable && ExchangeFiles(from, to);
    code.clear();
    if (!exchanged)
        fs::rename(from, to, code);
    if (code) {
        QFile::remove(part);
        return fail(error, target, code);
    }
    if (exchanged) {
        reach(beforeStep, ReplaceStep::RemoveOld);
        fs::remove(from, code); // the new file is in place; the next replace clears a leftover
    }
    return true;
}

// Readable by all and writable by its owner, as a new file usually is; a replaced file keeps its own.
QFileDevice::Permissions permissionsFor(const QString& target)
{
    if (QFileInfo::exists(target))
        return QFile::permissions(target);
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
           QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

// Writes all the bytes. A short write is followed by another, so that a failure gives the system's
// reason: a short write alone gives none.
QString writeAll(QFile& file, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    return {};
}

bool writeFile(const QString& path, const QByteArray& bytes, Sync sync, QString* error,
               const BeforeStep& beforeStep)
{
    const QString partName = partNameOf(path);
    if (!refuseFolderTarget(path, error) || !clearLeftover(partName, error, beforeStep))
        return false;
    const QFileDevice::Permissions permissions = permissionsFor(path);
    reach(beforeStep, ReplaceStep::WritePart);
    QFile part(partName);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(error, path, part.errorString());
    QString reason = writeAll(part, bytes);
    if (reason.isEmpty() && sync == Sync::ToDisk) {
        if (const std::error_code code = SyncToDisk(part))
            reason = QString::fromLocal8Bit(code.message());
    }
    if (reason.isEmpty()) {
        part.close();
        if (part.error() != QFileDevice::NoError || !part.setPermissions(permissions))
            reason = part.errorString();
    }
    if (!reason.isEmpty()) {
        part.close();
        part.remove();
        return fail(error, path, reason);
    }
    return swapIn(partName, path, error, beforeStep);
}

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A text file in its code page where that carries every letter, as earlier versions wrote it. Else a
// system file is kept in UTF-8 behind a byte-order mark, which the reader recognises; a script cannot
// be: the command interpreter reads it in the console's code page only.
std::optional<QByteArray> encodeText(const QString& text, CodePage page)
{
    if (std::optional<QByteArray> bytes = EncodeIn(page, text))
        return bytes;
    if (page == CodePage::Console)
        return std::nullopt;
    return QByteArray(kUtf8Mark) + text.toUtf8();
}

QString decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.sliced(qsizetype(sizeof(kUtf8Mark)) - 1));
    return DecodeFrom(CodePage::System, bytes);
}

} // namespace

void ClearLeftoverPart(const QString& target)
{
    clearLeftover(partNameOf(target), nullptr, {});
}

bool CopyFile(const QString& source, const QString& destination, QString* error, const BeforeStep& beforeStep)
{
    if (const QString what = notAFile(source); !what.isEmpty())
        return fail(error, source, what);

    const QString partName = partNameOf(destination);
    if (!refuseFolderTarget(destination, error) || !clearLeftover(partName, error, beforeStep))
        return false;
    reach(beforeStep, ReplaceStep::WritePart);
    bool sourceFailed = false;
    if (const std::error_code code = CopyBytes(fsPath(source), fsPath(partName), &sourceFailed)) {
        QFile::remove(partName);
        if (!sourceFailed)
            return fail(error, destination, code);
        const QString what = notAFile(source); // it may have been replaced since it was looked at
        return what.isEmpty() ? fail(error, source, code) : fail(error, source, what);
    }
    return swapIn(partName, destination, error, beforeStep);
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error, Sync sync, CodePage page,
                    const BeforeStep& beforeStep)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    const std::optional<QByteArray> encoded = encodeText(text, page);
    if (!encoded) {
        return fail(
            error, path,
            QStringLiteral("the console's code page has no \"%1\"").arg(FirstLetterOutside(page, text)));
    }
    return writeFile(path, *encoded, sync, error, beforeStep);
}

QStringList ReadTextLines(const QString& path)
{
    return ReadTextHead(path, -1);
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString* error, Sync sync,
                    const BeforeStep& beforeStep)
{
    return writeFile(path, bytes, sync, error, beforeStep);
}

std::optional<QByteArray> ReadBytesHead(const QString& path, qint64 limit, bool* whole, QString* error)
{
    QFile in;
    QString reason = notAFile(path);
    if (!reason.isEmpty() || !OpenRegularFile(path, in, &reason)) {
        fail(error, path, reason);
        return std::nullopt;
    }
    QByteArray bytes = limit < 0 ? in.readAll() : in.read(limit + 1);
    if (in.error() != QFileDevice::NoError) {
        fail(error, path, in.errorString());
        return std::nullopt;
    }
    const bool cut = limit >= 0 && bytes.size() > limit;
    if (cut)
        bytes.truncate(limit);
    if (whole)
        *whole = !cut;
    return bytes;
}

QStringList SplitLines(const QString& text, bool keepUnended)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.sliced(start, at - start);
        if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
            ++at;
        start = at + 1;
    }
    if (start < text.size() && keepUnended)
        lines << text.sliced(start);
    return lines;
}

QByteArrayList SplitByteLines(QByteArrayView bytes, bool keepUnended)
{
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes.at(at);
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.sliced(start, at - start).toByteArray();
        if (c == '\r' && at + 1 < bytes.size() && bytes.at(at + 1) == '\n')
            ++at;
        start = at + 1;
    }
    if (start < bytes.size() && keepUnended)
        lines << bytes.sliced(start).toByteArray();
    return lines;
}

QStringList ReadTextHead(const QString& path, qint64 limit)
{
    bool whole = true;
    const std::optional<QByteArray> bytes = ReadBytesHead(path, limit, &whole);
    if (!bytes)
        return {};
    // A line cut by the limit is left out.
    return SplitLines(decodeText(*bytes), whole);
}

} // namespace vbc
