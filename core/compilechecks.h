#pragma once

#include "core/compileplan.h"
#include "core/compilesettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vbc {

class InstalledTools;

// The longest line the command interpreter runs, once "%" is expanded.
inline constexpr qsizetype kLongestScriptLine = 8191;

// How a message names the first character of `text` that a line of the compile script cannot carry: a
// double quote ends the quotes around a name, a line break starts another command, and the interpreter
// reads the other control characters in ways of its own (0x1A ends the file). Nothing where none is held.
std::optional<QString> UncarriedCharacter(const QString& text);

// The refusal for the first text of the settings that the compile script cannot carry, that the command
// interpreter would act on, or that is no number where the tool reads one; empty when there is none. Only
// the texts the script would carry count: those of the tools that run, custom values while custom.
QString SettingsRefusal(const CompileSettings& settings, const QString& programFolder);

// The refusal for the first line of the script that the interpreter would not run whole, naming what
// makes it so long; empty when every line fits.
QString LongLineRefusal(const QStringList& scriptLines, const CompileSettings& settings,
                        const CompilePlan& plan);

// The question before a compile whose lines carry switches that the tools in the program folder refused
// when they were asked; empty where nothing they run refused anything.
QString RefusedSwitchQuestion(const CompileSettings& settings, const InstalledTools& tools);

// Whether a leak's pointfile or line file may be copied to `path`: nothing is there, or a file of only
// numbers, such as a pointfile (three a line) or a line file (two points parted by a dash), which an
// earlier leak left. Never a file of the mapper's own.
bool MayReplaceLeakFile(const QString& path);

} // namespace vbc
