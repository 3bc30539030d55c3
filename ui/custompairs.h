#pragma once

#include "compilesettings.h"
#include "formfields.h"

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

// One Default/Custom pair: element 0 of `group` is the default, element 1 the custom alternative.
struct CustomPair
{
    const char* group;
    CustomValue CompileSettings::*field;
    QList<const char*> boxes;
    QList<const char*> buttons; // "-" before "+" where there are two
    PairKind kind;
    const char* defaultCaption;
    const char* customCaption;
};

const QList<CustomPair>& CustomPairs();
const CustomPair* FindCustomPair(CustomValue CompileSettings::*field);

// Makes the pair's controls usable or not as its kind says; leaves every text as it is.
void ApplyPairState(const FormFields::Pair& pair, bool custom);

// Puts every pair in its default state and lets the user's choice of either button switch it; the
// connections live as long as `context`.
void InstallCustomPairRule(QObject& context, const QList<FormFields::Pair>& pairs);

} // namespace vbc
