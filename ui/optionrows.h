#pragma once

#include "core/compilesettings.h"
#include "core/optiontabs.h"
#include "core/toollines.h"

#include <QList>

#include <variant>

namespace vbc {

// Where an option's controls stand on the main window: its tab, the page of that tab (the RAD tab has
// two) and the column of the page.
struct Place
{
    Tab tab;
    int page = 0;
    int column = 0;

    bool operator==(const Place&) const = default;
};

// A check box, its caption its whole line.
struct CheckRow
{
    bool CompileSettings::*field;
    const char* name;
    const char* caption;
};

// A caption line, then a strip of option buttons, each with its caption. With a description, the caption
// and the description line up in two columns; without, runs of blanks in the caption part it into
// columns (see CaptionParts).
struct ChoiceRow
{
    ChoiceField field;
    const char* group;
    QList<const char*> captions;
    const char* caption;
    const char* description = nullptr;
};

// A Default/Custom pair: the caption line above it, then a row of its option buttons (element 0 of `group`
// the default, element 1 the custom alternative), its boxes, its buttons and a unit. What it writes, its
// start texts and how it steps are in its row of the switch tables, joined by the field.
struct CustomPair
{
    CustomValue CompileSettings::*field;
    const char* group;
    QList<const char*> boxes;
    QList<const char*> buttons; // "-" before "+" where there are two
    bool alsoTyped;             // a stepped value whose box takes typing too
    const char* defaultCaption;
    const char* customCaption;
    const char* unit; // after the row, or null
    const char* caption;
    const char* description = nullptr;
};

// A caption line, then a file's box with its "..." picker and its "E" editor button.
struct FileRow
{
    QString CompileSettings::*field;
    const char* box;
    const char* picker;
    const char* editor;
    const char* caption;
};

// A caption line, then a label and a box for a text.
struct TextRow
{
    QString CompileSettings::*field;
    const char* box;
    const char* label;
    int width;
    const char* caption;
};

// One option of the window as the window shows it: its place and its controls, with their names and
// captions. What it writes, and its start value, are in its row of the switch tables (core/toollines),
// joined by the field; within a place, the rows stand one under the other in the order of the table.
struct OptionRow
{
    Place place;
    std::variant<CheckRow, ChoiceRow, CustomPair, FileRow, TextRow> controls;
};

const QList<OptionRow>& OptionRows();

// The Default/Custom pairs among the rows, in their order.
QList<const CustomPair*> CustomPairs();
const CustomPair* FindCustomPair(CustomValue CompileSettings::*field);

} // namespace vbc
