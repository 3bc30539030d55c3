#pragma once

#include "core/compilesettings.h"
#include "ui/formfields.h"
#include "ui/optionrows.h"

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

// Worked out from the pair's controls and its step rule.
PairKind KindOf(const CustomPair& pair);

// Makes the pair's controls usable or not as its kind says; leaves every text as it is.
void ApplyPairState(const FormFields::Pair& pair, bool custom);

// Puts every pair in its default state and lets the user's choice of either button switch it; the
// connections live as long as `context`.
void InstallCustomPairRule(QObject& context, const QList<FormFields::Pair>& pairs);

} // namespace vbc
