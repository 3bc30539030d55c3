#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vbc {

QString ApplicationFolder()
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

QString describe(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

bool commit(QSaveFile& out, QString* error)
{
    // QSaveFile::commit() does not notice a buffered write that fails when it is flushed (a full disk),
    // so flush first and give up on the new file if that fails.
    if (!out.flush()) {
        if (error)
            *error = describe(out.fileName(), out.errorString());
        out.cancelWriting();
        out.commit();
        return false;
    }
    if (out.commit())
        return true;
    if (error)
        *error = describe(out.fileName(), out.errorString());
    return false;
}

} // namespace

bool CopyFile(const QString& source, const QString& destination, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = describe(source, in.errorString());
        return false;
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = describe(destination, out.errorString());
        return false;
    }
    constexpr qint64 chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error)
                *error = describe(source, in.errorString());
            out.cancelWriting();
            return false;
        }
        if (out.write(bytes) != bytes.size()) {
            if (error)
                *error = describe(destination, out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    return commit(out, error);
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
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = describe(path, out.errorString());
        return false;
    }
    if (out.write(bytes) != bytes.size()) {
        if (error)
            *error = describe(path, out.errorString());
        out.cancelWriting();
        return false;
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
