#pragma once

namespace vbc {

class Form1;

// Wires the file pickers, the wad list, the folder picker and the E buttons into the main window, whose controls are found by their names.
void InstallPickers(Form1& form);

} // namespace vbc
