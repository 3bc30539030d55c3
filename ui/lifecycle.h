#pragma once

#include "ui/windowparts.h"

#include <functional>

namespace vbc {

// Fills the five path boxes from the paths file; called while the main window loads, before it is shown.
void LoadPathsIntoWindow(const WindowParts& parts);

// The exit sequence: saves the five path boxes, then shows the credits window, which ends the program.
void RunExitSequence(const WindowParts& parts);

// What ending the program does; by default it leaves the event loop at once with code 0. The tests put a
// recorder in its place, since a real end would also stop every later event loop of the test.
void SetProgramEnd(std::function<void()> end);

} // namespace vbc
