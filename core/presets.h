#pragma once

#include "compilesettings.h"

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

// A key, value or line of the presets file as a message shows it: on one line, and not too long to read.
QString ShownInMessage(const QString& text);

// What keeps a preset from being saved under the name, for a message; empty when nothing does.
QString PresetNameProblem(const QString& name);

} // namespace vbc
