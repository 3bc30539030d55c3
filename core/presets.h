#pragma once

#include "core/compilesettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace vbc {

// A named set of option values: each option's key ("RAD.Bounce") and its value as text, in the order of
// the tabs and their rows. A Default/Custom value has its choice under its key and each box's text under
// "<key>.1", "<key>.2", ...; the wad list one title and one path per wad, "CSG.WadInclude.<n>.Title" and
// "CSG.WadInclude.<n>.Path", numbered from 1.
using PresetValues = QList<std::pair<QString, QString>>;

// Every option of the General tab and the four tool tabs, as the record holds it. The Paths tab, the map
// and its name are no options of a preset.
PresetValues ValuesOf(const CompileSettings& settings);

// Sets the options the values name and leaves every other field as it is; a value that names the wad list
// replaces the list whole. Gives one line for each value left out: a key that names no option, or a value
// the option cannot take.
QStringList ApplyValues(const PresetValues& values, CompileSettings& settings);

// Whether ValuesOf gives the key for some record: the keys this version reads.
bool IsOptionKey(const QString& key);

// The presets that come with the program, in the order they are offered; they cannot be replaced or
// deleted.
const QList<std::pair<QString, PresetValues>>& BuiltInPresets();

// Whether the name is that of a built-in preset, its case and the blanks around it aside: so named, a
// preset of the user's would be mistaken for it.
bool IsBuiltInPreset(const QString& name);

// Whether two names are one preset's: they differ at most by the blanks around them, which a list does
// not show.
bool SamePresetName(const QString& a, const QString& b);

// A key, value or line of the presets file as a message shows it: on one line, and not too long to read.
QString ShownInMessage(const QString& text);

// Lines for a message: the first few, then how many more there are, so that the message stays readable
// however many there are.
QString FirstLinesOf(const QStringList& lines);

// What keeps a preset from being saved under the name: a sentence for a message of its own, or a reason
// to give within one ("a preset needs a name"); empty when nothing does. A name must show on one line,
// and show all it holds between the blanks around it: a character that is not seen (a zero-width space,
// a direction mark) or a control character would let two names that look the same stand side by side.
enum class Wording { Sentence, Reason };
QString PresetNameProblem(const QString& name, Wording wording = Wording::Sentence);

} // namespace vbc
