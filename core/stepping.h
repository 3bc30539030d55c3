#pragma once

#include "compilesettings.h"

#include <QList>
#include <QString>

#include <optional>

namespace vbc {

// How the buttons of a stepped Default/Custom value change its text. A counter's "-" acts while the number
// as read lies above `lower`, its "+" while it lies below `upper`; nothing is clamped, so a typed number
// off the grid may step past a bound. A toggle's one button swaps "1" and "2".
struct StepRule
{
    const char* name;
    CustomValue CompileSettings::*field;
    double step = 0;
    double lower = 0;
    double upper = 0;
    bool decimal = false; // the text's "," become "." on every click, before anything else
    bool toggle = false;
};

enum class StepDirection { Down, Up };

// The fifteen counters and the FallOff toggle.
const QList<StepRule>& StepRules();
const StepRule* StepRuleOf(CustomValue CompileSettings::*field);

// The text one click leaves in the box, or nothing when the click changes nothing. `custom` tells whether
// the pair's custom alternative is chosen; a toggle ignores the direction. Nothing is remembered between
// clicks: each reads the text afresh.
std::optional<QString> SteppedText(const StepRule& rule, const QString& text, StepDirection direction,
                                   bool custom);

} // namespace vbc
