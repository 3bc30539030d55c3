#pragma once

namespace vbc {

class Form1;

// Wires the colour dialog openers into the main window, whose controls are found by their names.
void InstallColourDialogs(Form1& form);

} // namespace vbc
