#pragma once

#include "compilesettings.h"

#include <QList>

#include <array>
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

// One switch of the tool lines and the setting that writes it, one struct per kind. The lines are
// composed from these rows alone, in their order; the window reads from the same rows which switch each
// control writes. `option` holds its blanks: " -chart", " -threads ".

// Written when the check box is ticked.
struct FlagSwitch
{
    const char* option;
    bool CompileSettings::*field;
};

// The text of the selected option button, often none.
struct ChoiceSwitch
{
    ChoiceField field;
    QList<const char*> texts; // for each option button
};

// A custom value, written while custom is selected.
struct ValueSwitch
{
    enum class Form {
        Trimmed,    // its outer spaces removed
        Untrimmed,  // as it stands
        Components, // several texts, each trimmed, one space between
    };
    const char* option;
    CustomValue CompileSettings::*field;
    Form form = Form::Trimmed;
};

// A path in quotes, written only for a file that exists.
struct FileSwitch
{
    const char* option;
    QString CompileSettings::*field;
};

// A text as it stands, written when filled in.
struct TextSwitch
{
    const char* option;
    QString CompileSettings::*field;
};

// One switch for each wad in the list.
struct WadIncludeSwitch
{
    const char* option;
};

using ToolSwitch =
    std::variant<FlagSwitch, ChoiceSwitch, ValueSwitch, FileSwitch, TextSwitch, WadIncludeSwitch>;

// What a control of the row writes, without the blanks around it: "-threads", "-cliptype smallest"; for
// a choice, what the button `choiceIndex` writes.
QString SwitchText(const ToolSwitch& row, int choiceIndex = 0);

// The switch alone, as a tool's usage lists it: "-threads". For a choice, that of one button.
QString SwitchWord(const ToolSwitch& row, int choiceIndex = 0);

// The switches of the lines: those shared by all four tools, then each tool's own.
const QList<ToolSwitch>& CommonSwitchTable();
const QList<ToolSwitch>& ToolSwitchTable(Tool tool);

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
