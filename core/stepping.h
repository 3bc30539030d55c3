#pragma once

#include <QString>

#include <optional>

namespace vbc {

// How the buttons of a stepped Default/Custom value change its text. A counter's "-" acts while the number
// as read lies above `lower`, its "+" while it lies below `upper`; nothing is clamped, so a typed number
// off the grid may step past a bound. A toggle's one button swaps "1" and "2".
struct StepRule
{
    double step = 0;
    double lower = 0;
    double upper = 0;
    bool decimal = false; // the text's "," become "." on every click, before anything else
    bool toggle = false;
};

constexpr StepRule Counter(double step, double lower, double upper)
{
    return {step, lower, upper, false, false};
}

constexpr StepRule DecimalCounter(double step, double lower, double upper)
{
    return {step, lower, upper, true, false};
}

constexpr StepRule Toggle()
{
    return {0, 0, 0, false, true};
}

enum class StepDirection { Down, Up };

// The text one click leaves in the box, or nothing when the click changes nothing. `custom` tells whether
// the pair's custom alternative is chosen; a toggle ignores the direction. Nothing is remembered between
// clicks: each reads the text afresh.
std::optional<QString> SteppedText(const StepRule& rule, const QString& text, StepDirection direction,
                                   bool custom);

} // namespace vbc
