#pragma once

#include "ui/windowparts.h"

namespace vbc {

// Fills the presets list (the presets that come with the program, then those of "presets.ini" beside it)
// and wires "Load", "Save...", "Delete" and a double click on a name. The name to save under, and whether
// to replace or delete, are asked through the services' messages.
void InstallPresets(const WindowParts& parts);

} // namespace vbc
