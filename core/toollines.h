#pragma once

#include "core/compilesettings.h"
#include "core/stepping.h"

#include <QList>

#include <array>
#include <optional>
#include <variant>

namespace vbc {

struct ToolLines
{
    QString CommonSwitches;
    QString CsgLine;
    QString BspLine;
    QString VisLine; // empty when the visibility tool is not run
    QString RadLine; // empty when the lighting tool is not run
};

enum class Tool { Csg, Bsp, Vis, Rad };
inline constexpr std::array<Tool, 4> kTools{Tool::Csg, Tool::Bsp, Tool::Vis, Tool::Rad};

// "hlcsg", "hlbsp", "hlvis" or "hlrad".
QString ToolName(Tool tool);

// A choice field of the record, reached by the element index of its selected button.
struct ChoiceField
{
    int (*get)(const CompileSettings&);
    void (*set)(CompileSettings&, int);
};

template <auto Field> ChoiceField ChoiceOf()
{
    using Enum = std::remove_cvref_t<decltype(std::declval<CompileSettings>().*Field)>;
    return {[](const CompileSettings& s) { return int(s.*Field); },
            [](CompileSettings& s, int index) { s.*Field = Enum(index); }};
}

// One option of the window, one struct per kind: its name (as its caption starts; presets key it by its
// tab and this name), the field it sets, its start value, the switch it writes into the tool lines and,
// for a stepped value, how its buttons step it. The lines are composed from these
// rows alone, in their order; the window reads from the same rows which switch each control writes, and
// the record takes its start values from them. `option` holds its blanks: " -chart", " -threads ".

// Written when the check box is ticked.
struct FlagSwitch
{
    const char* name;
    const char* option;
    bool CompileSettings::*field;
    bool start = false;
};

// The text of the selected option button, often none.
struct ChoiceSwitch
{
    const char* name;
    ChoiceField field;
    QList<const char*> names; // of each option button, as its caption starts
    QList<const char*> texts; // what each option button writes
    int start = 0;            // the button selected at start
};

// A custom value, written while custom is selected. The tools read a number there, or one per box.
struct ValueSwitch
{
    const char* name;
    enum class Form {
        Trimmed,    // its outer spaces removed
        Untrimmed,  // as it stands
        Components, // several texts, each trimmed, one space between
        Kilobytes,  // megabytes in the window, written in the kilobytes the tools read
    };
    const char* option;
    CustomValue CompileSettings::*field;
    QList<const char*> start; // the texts of its boxes at start, one per box
    std::optional<StepRule> step = std::nullopt;
    Form form = Form::Trimmed;
};

// A path in quotes, written only for a file that exists.
struct FileSwitch
{
    const char* name;
    const char* option;
    QString CompileSettings::*field;
    const char* what; // "hull file": how messages name it
};

// A text as it stands, written when filled in.
struct TextSwitch
{
    const char* name;
    const char* option;
    QString CompileSettings::*field;
};

// One switch for each wad in the list.
struct WadIncludeSwitch
{
    const char* name;
    const char* option;
};

using ToolSwitch =
    std::variant<FlagSwitch, ChoiceSwitch, ValueSwitch, FileSwitch, TextSwitch, WadIncludeSwitch>;

// For std::visit on a row: calls the one of `visitors` that takes the row's kind.
template <typename... Visitors> struct Visit : Visitors...
{
    using Visitors::operator()...;
};

// What a control of the row writes, without the blanks around it: "-threads", "-cliptype smallest"; for
// a choice, what the button `choiceIndex` writes.
QString SwitchText(const ToolSwitch& row, int choiceIndex = 0);

// The switch alone, as a tool's usage lists it: "-threads". For a choice, that of one button.
QString SwitchWord(const ToolSwitch& row, int choiceIndex = 0);

// What the row adds to a tool's line for these settings, blanks included; empty for nothing.
QString WrittenText(const ToolSwitch& row, const CompileSettings& settings);

// The switches of the lines: those shared by all four tools, then each tool's own.
const QList<ToolSwitch>& CommonSwitchTable();
const QList<ToolSwitch>& ToolSwitchTable(Tool tool);

// The tables whose switches the script carries: the common one and those of the tools that run.
QList<const QList<ToolSwitch>*> SwitchTablesRun(const CompileSettings& settings);

// How the buttons of a Default/Custom value step it; none for a value that is only typed or picked.
const StepRule* StepRuleOf(CustomValue CompileSettings::*field);

// Whether the tool `program` is not given the switch `word` although the lines carry it: native builds
// show their estimate anyway and reject -estimate.
bool LeftOutFor(const QString& program, QStringView word);

// What one of the four tools gets from its line in the script, for the build that runs it.
struct ToolArguments
{
    QStringList arguments;
    bool estimateLeftOut = false; // see LeftOutFor
    int threadsGiven = 0;         // the processor count given to a native build for "Automatic"; 0: none
};

// Native builds show their estimate anyway and reject -estimate, which is left out for them; and they run
// one thread unless told, where the Windows builds use every processor: without -threads ("Automatic")
// they are given `processors`. Any other program, and a Windows build, gets its arguments as they are.
ToolArguments ArgumentsFor(const QString& scriptName, const QString& program, QStringList arguments,
                           int processors);

// What "Automatic" threads means, for the window to say.
QString AutomaticThreadsNote();

// One start of a tool that tells whether it takes a switch: the switch alone, then the arguments that
// give it, with sample values where it takes any, and no map.
struct SwitchSample
{
    QString word;
    QStringList arguments;
};

// A sample for every switch word that a tool's line can carry, each word once.
QList<SwitchSample> SwitchSamples(Tool tool);

// Whether an optional file switch is written: its text is filled in and names an existing file.
bool WritesFileSwitch(const QString& path);

// The four tool command lines, as the batch script carries them.
ToolLines ComposeToolLines(const CompileSettings& settings);

} // namespace vbc
