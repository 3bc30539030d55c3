#pragma once

#include <QList>

namespace vbc {

class Form1;

// One stepper: the box it changes, the pair whose custom alternative permits it, its two buttons, the step
// and the bounds the number as read must lie strictly inside for each button to act.
struct ValueStepper
{
    const char* field;
    const char* box;
    const char* pair;
    const char* minusButton;
    const char* plusButton;
    double step;
    double lowerBound; // "-" acts while the number is above this
    double upperBound; // "+" acts while the number is below this
    bool decimal;      // the box's "," become "." on every click, before anything else
};

const QList<ValueStepper>& ValueSteppers();

// Wires the fifteen value steppers and the FallOff toggle into the main window, whose controls are found by
// their names.
void InstallValueSteppers(Form1& form);

} // namespace vbc
