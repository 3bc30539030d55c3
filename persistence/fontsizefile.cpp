#include "persistence/fontsizefile.h"

#include "platform/files.h"

#include <QStringList>

namespace vbc {

namespace {

// More than a few keys are faces and screens long gone.
constexpr int kKeptKeys = 8;
constexpr qint64 kReadLimit = 64 * 1024;

QString sizeFile(const QString& programFolder)
{
    return JoinPath(programFolder, QString::fromLatin1(kFontSizeFileName));
}

// The lines of the file, each "key <tab> size <tab> width"; a key may hold tabs of its own.
QStringList fileLines(const QString& programFolder)
{
    const std::optional<QByteArray> bytes = ReadBytesHead(sizeFile(programFolder), kReadLimit);
    return bytes ? SplitLines(QString::fromUtf8(*bytes), false) : QStringList();
}

std::optional<std::pair<QString, KeptSize>> parse(const QString& line)
{
    const qsizetype widthAt = line.lastIndexOf(u'\t');
    const qsizetype sizeAt = widthAt > 0 ? line.lastIndexOf(u'\t', widthAt - 1) : -1;
    if (sizeAt < 0)
        return std::nullopt;
    bool sizeRead = false;
    bool widthRead = false;
    const int size = line.mid(sizeAt + 1, widthAt - sizeAt - 1).toInt(&sizeRead);
    const double width = line.mid(widthAt + 1).toDouble(&widthRead);
    if (!sizeRead || !widthRead || size <= 0)
        return std::nullopt;
    return std::pair{line.left(sizeAt), KeptSize{size, width}};
}

} // namespace

std::optional<KeptSize> LoadKeptSize(const QString& programFolder, const QString& key)
{
    for (const QString& line : fileLines(programFolder)) {
        const auto kept = parse(line);
        if (kept && kept->first == key)
            return kept->second;
    }
    return std::nullopt;
}

bool SaveKeptSize(const QString& programFolder, const QString& key, const KeptSize& size, QString* error)
{
    QStringList lines{
        QStringLiteral("%1\t%2\t%3").arg(key).arg(size.pixelSize).arg(size.sampleWidth, 0, 'g', 17)};
    for (const QString& line : fileLines(programFolder)) {
        const auto kept = parse(line);
        if (kept && kept->first != key && lines.size() < kKeptKeys)
            lines << line;
    }
    // Lost to a crash, it costs a start the trial of the sizes: no need to wait for the disk.
    return WriteFileBytes(sizeFile(programFolder), (lines.join(u'\n') + u'\n').toUtf8(), error, Sync::Lazily);
}

} // namespace vbc
