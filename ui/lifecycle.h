#pragma once

#include "ui/windowparts.h"

namespace vbc {

// Fills the five path boxes from the paths file; called while the main window loads, before it is shown.
void LoadPathsIntoWindow(const WindowParts& parts);

// The exit sequence: saves the five path boxes, then shows the credits window, which ends the program
// through the services.
void RunExitSequence(const WindowParts& parts);

} // namespace vbc
