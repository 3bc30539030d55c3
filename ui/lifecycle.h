#pragma once

namespace vbc {

class Form1;

// Fills the five path boxes from the paths file; called while the main window loads, before it is shown.
void LoadPathsIntoWindow(Form1& form);

// The exit sequence: saves the five path boxes, then shows the credits window, which ends the program.
void RunExitSequence(Form1& form);

} // namespace vbc
