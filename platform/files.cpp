#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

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

} // namespace

bool CopyFile(const QString& source, const QString& destination, QString* error)
{
    if (!QFileInfo(source).isFile())
        return fail(error, source, QStringLiteral("No such file"));

    // The copy goes to a new file beside the destination, renamed over it once whole. The system's own
    // copy is used: a map can be large, and the game's folder is no place for a half-copied one.
    QTemporaryFile part(destination + QStringLiteral(".XXXXXX"));
    part.setAutoRemove(false);
    if (!part.open())
        return fail(error, destination, part.errorString());
    const QString partName = part.fileName();
    part.close();

    std::error_code code;
    const std::filesystem::path target = QFileInfo(destination).filesystemAbsoluteFilePath();
    const std::filesystem::path temporary = QFileInfo(partName).filesystemAbsoluteFilePath();
    std::filesystem::copy_file(QFileInfo(source).filesystemAbsoluteFilePath(), temporary,
                               std::filesystem::copy_options::overwrite_existing, code);
    if (!code)
        std::filesystem::rename(temporary, target, code);
    if (code) {
        QFile::remove(partName);
        return fail(error, destination, QString::fromLocal8Bit(code.message()));
    }
    return true;
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error)
{
    QStringEncoder encode(QStringConverter::System);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(line);
        bytes += "\r\n";
    }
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
    QStringDecoder decode(QStringConverter::System);
    const QString text = decode(in.readAll());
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
