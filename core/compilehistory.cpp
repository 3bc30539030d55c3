/*
 * Keeps the history file as tab-separated lines, one per compile: `lineOf` writes them and
 * `entryOf` reads them, dropping any line it cannot parse whole. `AppendHistory` rewrites the file
 * from what `ReadHistory` returns plus the new entry, so unreadable lines are gone after the next
 * write. The fingerprints are SHA-256 hashes cut to a hex prefix, and `EstimateLeft` searches the
 * entries newest first.
 */
#include "core/compilehistory.h"

#include "core/commandline.h"
#include "platform/files.h"

#include <QCryptographicHash>
#include <QFile>

namespace vbc {
namespace {

QString lineOf(const HistoryEntry& entry)
{
    // The order is time, map, options, the tool times, `source` and `compiled` where known, then
    // `result`, which must be last because `entryOf` looks for it there.
    QStringList fields{entry.when.toUTC().toString(Qt::ISODateWithMs), OnOneLine(entry.map), entry.options};
    for (const HistoryEntry::ToolTime& time : entry.tools)
        fields << QStringLiteral("%1=%2").arg(ToolName(time.tool)).arg(time.milliseconds);
    if (!entry.source.isEmpty())
        fields << QStringLiteral("source=") + entry.source;
    if (!entry.compiled.isEmpty())
        fields << QStringLiteral("compiled=") + entry.compiled;
    fields << QStringLiteral("result=") + OnOneLine(entry.result);
    return fields.join(u'\t');
}

std::optional<HistoryEntry> entryOf(const QString& line)
{
    const QStringList fields = line.split(u'\t');
    // At least time, map, options and result are needed, with `result=` last.
    if (fields.size() < 4 || !fields.constLast().startsWith(QLatin1String("result=")))
        return std::nullopt;
    HistoryEntry entry;
    entry.when = QDateTime::fromString(fields.at(0), Qt::ISODateWithMs);
    entry.map = FromOneLine(fields.at(1));
    entry.options = fields.at(2);
    if (!entry.when.isValid() || entry.map.isEmpty() || entry.options.isEmpty())
        return std::nullopt;
    // The middle fields are `source`, `compiled` or "tool=ms". An unknown tool name, a non-number
    // or a negative time, such as "hlvis=abc", drops the whole line.
    for (const QString& field : fields.mid(3, fields.size() - 4)) {
        const QString name = field.section(u'=', 0, 0);
        if (name == u"source" || name == u"compiled") {
            (name == u"source" ? entry.source : entry.compiled) = field.section(u'=', 1);
            continue;
        }
        bool number = false;
        const qint64 milliseconds = field.section(u'=', 1).toLongLong(&number);
        const auto tool =
            std::find_if(kTools.begin(), kTools.end(), [&name](Tool t) { return ToolName(t) == name; });
        if (!number || milliseconds < 0 || tool == kTools.end())
            return std::nullopt;
        entry.tools.append({*tool, milliseconds});
    }
    // Skips the 7 characters of "result=".
    entry.result = FromOneLine(QStringView(fields.constLast()).sliced(7));
    return entry;
}

} // namespace

QString OptionsFingerprint(const CompilePlan& plan)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (QString line : plan.toolLines)
        hash.addData((line.remove(QStringLiteral(" -onlyents")) + u'\n').toUtf8());
    // The first 16 hex digits, that is 64 bits of the hash.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString FileFingerprint(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Empty where the file cannot be opened or read through.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex().left(32));
}

QList<HistoryEntry> ReadHistory(const QString& path)
{
    // 500 lines are some 100 KB; more than this is no history of this program's.
    const std::optional<QByteArray> bytes = ReadBytesHead(path, 4 << 20);
    QList<HistoryEntry> entries;
    if (!bytes)
        return entries;
    for (const QString& line : SplitLines(QString::fromUtf8(*bytes), false)) {
        if (std::optional<HistoryEntry> entry = entryOf(line))
            entries << *entry;
    }
    return entries;
}

bool AppendHistory(const QString& path, const HistoryEntry& entry, QString* error)
{
    QList<HistoryEntry> entries = ReadHistory(path);
    entries << entry;
    // Keeps the newest: 500 entries read plus 1 gives 501, and the oldest is dropped.
    if (entries.size() > kMostEntries)
        entries.remove(0, entries.size() - kMostEntries);
    QByteArray bytes;
    for (const HistoryEntry& kept : std::as_const(entries))
        bytes += lineOf(kept).toUtf8() + "\r\n";
    return WriteFileBytes(path, bytes, error);
}

std::optional<qint64> EstimateLeft(const QList<HistoryEntry>& history, const QString& map,
                                   const QString& options, Tool tool, qint64 elapsed)
{
    // Newest first, since the file holds the oldest first. Only results of exactly "copied" count,
    // not "entities updated".
    for (auto entry = history.crbegin(); entry != history.crend(); ++entry) {
        if (entry->map != map || entry->options != options || entry->result != u"copied")
            continue;
        const auto from =
            std::find_if(entry->tools.cbegin(), entry->tools.cend(),
                         [tool](const HistoryEntry::ToolTime& time) { return time.tool == tool; });
        // Where the latest matching compile did not run this tool, there is no estimate, even if
        // an older compile ran it.
        if (from == entry->tools.cend())
            return std::nullopt;
        qint64 left = 0;
        for (auto time = from; time != entry->tools.cend(); ++time)
            left += time->milliseconds;
        // The tool's own past time and those after it, less the time passed, never below 0. With
        // hlbsp 20000, hlvis 60000 and hlrad 90000, hlvis at 15000 ms gives 135000 ms.
        return std::max<qint64>(0, left - elapsed);
    }
    return std::nullopt;
}

} // namespace vbc
