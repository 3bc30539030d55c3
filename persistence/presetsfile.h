#pragma once

#include "core/presets.h"
#include "platform/files.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>

namespace vbc {

inline constexpr const char* kPresetsFileName = "presets.ini";

// The most of the presets file that is read: some thousand presets. A larger file is not ours to drop
// the tail of, so that it is only read from, never saved over.
inline constexpr qint64 kPresetsFileReadLimit = qint64(4) << 20;

// A preset as the file keeps it. `unknownLines` are the lines of its section that this version does not
// read (keys of a newer version, lines of no known form, comments), byte for byte as they stand, without
// their line ends, written back after its values. A preset with an empty name holds what the file has
// before its first preset and the sections that cannot be offered (see LoadPresets); it is no preset to
// list.
struct Preset
{
    QString name;
    PresetValues values;
    QByteArrayList unknownLines;
};

struct PresetsFile
{
    QList<Preset> presets;
    QStringList problems;  // one line for each line of the file that is left out
    bool readWhole = true; // false for a file read in part, or not at all: it must not be saved over
    QString readError;     // why the file could not be read; empty where it was read, whole or in part
};

// Reads "presets.ini" from the program folder; no file gives no presets and no problem. The file's
// presets come in its order; a section whose name could not be saved (PresetNameProblem: that of a
// built-in preset, one that holds a character that is not seen) is kept, but not as a preset of its own:
// it goes with the lines before the first section, into a preset with an empty name at the front. A
// section whose name is an earlier one's (SamePresetName) is kept as lines of that earlier preset, after
// it, so that it goes with it when it is deleted and never comes before it. Keys this version does not
// know are read into the values, for ApplyValues to name, and kept among the unknown lines.
PresetsFile LoadPresets(const QString& programFolder);

// Writes the presets in their order as the whole file, replacing the earlier one only once the new one is
// whole (see BeforeStep). Values are written for the keys this version knows; the others stand in the
// unknown lines.
bool SavePresets(const QString& programFolder, const QList<Preset>& presets, QString* error,
                 const BeforeStep& beforeStep = {});

// Gives the preset of that name (SamePresetName) the values, keeping its name as written and its unknown
// lines, or adds it at the end. A name that PresetNameProblem refuses changes nothing.
void PutPreset(QList<Preset>& presets, const QString& name, const PresetValues& values);

// Removes the preset of that name (SamePresetName); false when there is none, or the name is not one of
// the user's.
bool RemovePreset(QList<Preset>& presets, const QString& name);

} // namespace vbc
