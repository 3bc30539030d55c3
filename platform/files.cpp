#include "files.h"

#include "codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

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

namespace {

bool fail(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool commit(QSaveFile& out, QString* error)
{
    // QSaveFile::commit() does not notice a buffered write that fails when it is flushed (a full disk),
    // so flush first and give up on the new file if that fails.
    if (!out.flush()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        out.commit();
        return fail(error, out.fileName(), reason);
    }
    return out.commit() || fail(error, out.fileName(), out.errorString());
}

// A name beside the target for the new content, made up so that no file holds it yet. The part file is
// then created afresh, never by truncating one: on ext4, closing a truncated file writes its data out
// at once, and for a large map that takes about as long as the copy.
QString partNameBeside(const QString& target)
{
    return target + QLatin1Char('.') + QString::number(QRandomGenerator::system()->generate64(), 36);
}

// Puts a finished part file in place of the target. An earlier file is moved aside first and removed
// last rather than replaced by one rename: on ext4 a rename over an existing file makes the system
// write the new file's data out there and then, which for a large map takes longer than the copy.
bool putInPlace(const QString& partName, const QString& target, QString* error)
{
    namespace fs = std::filesystem;
    const fs::path part = QFileInfo(partName).filesystemAbsoluteFilePath();
    const fs::path to = QFileInfo(target).filesystemAbsoluteFilePath();
    fs::path aside = part;
    aside += ".old";

    std::error_code code;
    const bool moveAside = fs::is_regular_file(fs::symlink_status(to, code));
    code.clear();
    if (moveAside)
        fs::rename(to, aside, code);
    if (!code) {
        fs::rename(part, to, code);
        if (code && moveAside) {
            std::error_code ignored;
            fs::rename(aside, to, ignored);
        }
    }
    if (code) {
        QFile::remove(partName);
        return fail(error, target, QString::fromLocal8Bit(code.message()));
    }
    if (moveAside) {
        std::error_code ignored; // the new file is in place; a leftover is only clutter
        fs::remove(aside, ignored);
    }
    return true;
}

bool writeLazily(const QString& path, const QByteArray& bytes, QString* error)
{
    // Readable by all and writable by its owner, as a new file usually is; a replaced file keeps its own.
    const QFileDevice::Permissions permissions = QFileInfo::exists(path)
                                                     ? QFile::permissions(path)
                                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                           QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile part(partNameBeside(path));
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, path, part.errorString());
    bool written = part.write(bytes) == bytes.size() && part.flush();
    QString reason = part.errorString(); // closing may clear it
    part.close();
    if (written && (part.error() != QFileDevice::NoError || !part.setPermissions(permissions))) {
        written = false;
        reason = part.errorString();
    }
    if (!written) {
        part.remove();
        return fail(error, path, reason);
    }
    return putInPlace(part.fileName(), path, error);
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

bool CopyFile(const QString& source, const QString& destination, QString* error)
{
    if (!QFileInfo(source).isFile())
        return fail(error, source, QStringLiteral("No such file"));

    // The system's own copy is used: a map can be large.
    const QString partName = partNameBeside(destination);
    std::error_code code;
    std::filesystem::copy_file(QFileInfo(source).filesystemAbsoluteFilePath(),
                               QFileInfo(partName).filesystemAbsoluteFilePath(),
                               std::filesystem::copy_options::none, code);
    if (code) {
        if (code != std::errc::file_exists) // not ours to remove
            QFile::remove(partName);
        return fail(error, destination, QString::fromLocal8Bit(code.message()));
    }
    return putInPlace(partName, destination, error);
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error, Sync sync, CodePage page)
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
    const QByteArray& bytes = *encoded;
    if (sync == Sync::Lazily)
        return writeLazily(path, bytes, error);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, path, out.errorString());
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        out.commit();
        return fail(error, path, reason);
    }
    return commit(out, error);
}

QStringList ReadTextLines(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString text = decodeText(in.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end closes the last line rather than opening a new one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace vbc
