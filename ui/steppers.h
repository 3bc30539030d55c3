#pragma once

namespace vbc {

class Form1;

// Wires the fifteen value steppers and the FallOff toggle into the main window, whose controls are found by their names.
void InstallValueSteppers(Form1& form);

} // namespace vbc
