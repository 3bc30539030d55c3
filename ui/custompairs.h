#pragma once

#include "core/compilesettings.h"
#include "ui/formfields.h"

#include <QList>

class QObject;

namespace vbc {

// How the value of a Default/Custom pair is changed while custom is selected.
enum class PairKind {
    Typed,   // typing into the box
    Stepped, // its "-" and "+" buttons only
    TypedAndStepped,
    Toggled,   // its one toggle button only
    ColourRow, // its colour dialog only
};

// A Default/Custom pair as the window shows it: the caption line above it, then a row of its option
// buttons (element 0 of `group` the default, element 1 the custom alternative), its boxes, its buttons and
// a unit. What it writes, its start texts and how it steps are in its row of the switch tables, joined by
// the field.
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
    // The caption line. With a description, the name and the description line up in two columns;
    // without, runs of blanks in the caption part it into columns.
    const char* caption;
    const char* description = nullptr;
};

const QList<CustomPair>& CustomPairs();
const CustomPair* FindCustomPair(CustomValue CompileSettings::*field);

// Worked out from the pair's controls and its step rule.
PairKind KindOf(const CustomPair& pair);

// Makes the pair's controls usable or not as its kind says; leaves every text as it is.
void ApplyPairState(const FormFields::Pair& pair, bool custom);

// Puts every pair in its default state and lets the user's choice of either button switch it; the
// connections live as long as `context`.
void InstallCustomPairRule(QObject& context, const QList<FormFields::Pair>& pairs);

} // namespace vbc
