/*
 * Decides whether a full compile can be replaced by an entity update, and words the offer. The
 * newest history entry for the map must be a good compile with the same options. The map copy and
 * compiled map must still match their recorded fingerprints, and CompareMaps must find only
 * unbaked entity changes between the copy and the current source. The offer lists the changed
 * entities and how long the last full compile took.
 */
#include "core/entityupdate.h"

#include "core/compilehistory.h"
#include "core/mapfile.h"
#include "platform/files.h"

namespace vbc {
namespace {

// A map source is a few MB at most; one larger is compiled in full.
constexpr qint64 kLargestMap = 64 << 20;

QString roughly(qint64 milliseconds)
{
    // Each unit is rounded to the nearest before the next is derived. 59,600 ms becomes 60 s and
    // then (60+30)/60 = 1, giving "about a minute". 89,600 ms becomes 90 s and then 2 minutes.
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 60)
        return seconds <= 1 ? QStringLiteral("about a second")
                            : QStringLiteral("about %1 seconds").arg(seconds);
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return minutes == 1 ? QStringLiteral("about a minute")
                            : QStringLiteral("about %1 minutes").arg(minutes);
    const qint64 hours = (minutes + 30) / 60;
    return hours == 1 ? QStringLiteral("about an hour") : QStringLiteral("about %1 hours").arg(hours);
}

} // namespace

QString EntityUpdateOffer::question() const
{
    // Left out of the question when no full compile time is known.
    const QString full =
        fullCompileTime ? QStringLiteral(" (%1 last time)").arg(roughly(*fullCompileTime)) : QString();
    // Only the first three are named: with five changed, "a, b, c and 2 more (5 in all)".
    constexpr qsizetype named = 3;
    QString list = changed.mid(0, named).join(QStringLiteral(", "));
    if (changed.size() > named)
        list += QStringLiteral(" and %1 more (%2 in all)").arg(changed.size() - named).arg(changed.size());
    return QStringLiteral(
               "Only entities changed since the last compile (a monster moved, a target renamed...). "
               "Update the entities only (about a second) instead of a full compile%1?\n\nChanged: %2.")
        .arg(full, list);
}

std::optional<EntityUpdateOffer> OfferEntityUpdate(const CompilePlan& plan)
{
    // A plan that already updates an existing map is never offered one.
    if (plan.updatesExistingMap)
        return std::nullopt;
    const QString options = OptionsFingerprint(plan);
    const QList<HistoryEntry> history =
        ReadHistory(JoinPath(plan.programFolder, QString::fromLatin1(kHistoryFile)));
    const auto last = std::find_if(history.crbegin(), history.crend(),
                                   [&plan](const HistoryEntry& e) { return e.map == plan.mapName; });
    // Only the map's newest entry counts. If it failed, used other options or lacks fingerprints,
    // there is no offer, even if an older entry would qualify.
    if (last == history.crend() || (last->result != u"copied" && last->result != u"entities updated") ||
        last->options != options || last->source.isEmpty() || last->compiled.isEmpty())
        return std::nullopt;
    // The map an entity update would change is the one that compile made, and the copy it compiled is
    // the one to compare with: a compile since, a tool set's own run or a hand may have changed either.
    const QString copy = plan.workFile(WorkFile::Map);
    if (FileFingerprint(copy) != last->source ||
        FileFingerprint(plan.workFile(WorkFile::Compiled)) != last->compiled)
        return std::nullopt;
    bool wholeCopy = false;
    bool wholeSource = false;
    // A file over kLargestMap is read only in part, which leaves its flag false and gives no
    // offer.
    const std::optional<QByteArray> before = ReadBytesHead(copy, kLargestMap, &wholeCopy);
    const std::optional<QByteArray> now = ReadBytesHead(plan.sourceMap, kLargestMap, &wholeSource);
    if (!before || !now || !wholeCopy || !wholeSource)
        return std::nullopt;
    const MapChanges changes = CompareMaps(*before, *now);
    // Identical maps, maps that cannot be parsed, and baked changes all give no offer.
    if (!changes.entitiesOnly || changes.changed.isEmpty())
        return std::nullopt;

    EntityUpdateOffer offer;
    offer.changed = changes.changed;
    // The time comes from the newest full compile ("copied") with the same options, which may be
    // older than the entry checked above. It is the sum of that compile's tool times, and stays
    // unset if there is no such compile.
    for (auto e = history.crbegin(); e != history.crend(); ++e) {
        if (e->map == plan.mapName && e->options == options && e->result == u"copied") {
            qint64 total = 0;
            for (const HistoryEntry::ToolTime& time : e->tools)
                total += time.milliseconds;
            offer.fullCompileTime = total;
            break;
        }
    }
    return offer;
}

} // namespace vbc
