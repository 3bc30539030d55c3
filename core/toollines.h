#pragma once

#include "compilesettings.h"

#include <QList>

#include <array>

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

// One switch of the tool lines and the setting that writes it. The lines are composed from these rows
// alone, in their order; the window reads from the same rows which switch each control writes.
struct ToolSwitch
{
    enum class Kind {
        Flag,        // written when the check box is ticked
        Choice,      // the text of the selected option button, often none
        Trimmed,     // a custom value, its outer spaces removed
        Untrimmed,   // a custom value as it stands
        Components,  // a custom value of several texts, each trimmed, one space between
        File,        // a path in quotes, written only for a file that exists
        Text,        // a text as it stands, written when filled in
        WadIncludes, // one switch for each wad in the list
    };
    Kind kind;
    const char* option; // with its blanks: " -chart", " -threads "; unused for a choice
    bool CompileSettings::*flag = nullptr;
    CustomValue CompileSettings::*value = nullptr;
    QString CompileSettings::*text = nullptr;
    ChoiceField choice{};
    QList<const char*> choices{}; // a choice's text for each option button

    // The switch alone, as a tool's usage lists it: "-threads". For a choice, that of one button.
    QString switchWord(int choiceIndex = 0) const;
};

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
