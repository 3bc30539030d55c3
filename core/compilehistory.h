#pragma once

#include "core/compileplan.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vbc {

// The file beside the program that keeps the compiles made from it, one line each.
inline constexpr char kHistoryFile[] = "compile-history.txt";

// One compile as the history keeps it: when it ended, the map, a fingerprint of its options, how long
// each tool ran, and how it ended ("copied", "entities updated", "failed hlbsp", "not copied",
// "closed"); after a good one, fingerprints of the map it compiled and of the map it made, as they lie in
// the program folder, so that a later compile can tell they are still those.
struct HistoryEntry
{
    struct ToolTime
    {
        Tool tool;
        qint64 milliseconds;
        bool operator==(const ToolTime&) const = default;
    };

    QDateTime when;
    QString map;
    QString options;
    QList<ToolTime> tools;
    QString result;
    QString source;   // of the map copy it compiled
    QString compiled; // of the ".bsp" it made

    bool operator==(const HistoryEntry&) const = default;
};

// The options of a compile, as the lines the tools are given: the same lines give the same fingerprint,
// an entity update's those of the full compile it stands for.
QString OptionsFingerprint(const CompilePlan& plan);

// A file's bytes, in a few letters; empty where it cannot be read.
QString FileFingerprint(const QString& path);

// The entries of the history file, oldest first; a line that cannot be read is left out.
QList<HistoryEntry> ReadHistory(const QString& path);

// Adds the entry at the end, keeping the most recent kMostEntries; the file is replaced whole or not at
// all.
inline constexpr qsizetype kMostEntries = 500;
bool AppendHistory(const QString& path, const HistoryEntry& entry, QString* error);

// The time the compile of `map` with `options` has left once `tool` has run `elapsed` milliseconds:
// what the tools from it on took in the last compile of the same map and options that was copied, less
// what has passed. Nothing where there was none.
std::optional<qint64> EstimateLeft(const QList<HistoryEntry>& history, const QString& map,
                                   const QString& options, Tool tool, qint64 elapsed);

} // namespace vbc
