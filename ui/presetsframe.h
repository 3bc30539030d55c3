#pragma once

#include "ui/windowparts.h"

#include <QString>

#include <functional>
#include <optional>

namespace vbc {

// What the presets frame asks the user: a name to save under, and whether to go on (replace or delete).
// Tests stand in for the user through the answerers; while one is set, no dialog opens.
struct PresetQuestions
{
    using NameAnswerer = std::function<std::optional<QString>(const QString& suggested)>;
    using YesNoAnswerer = std::function<bool(const QString& question)>;
    static void setAnswerers(NameAnswerer name, YesNoAnswerer yesNo);
};

// Fills the presets list (the presets that come with the program, then those of "presets.ini" beside it)
// and wires "Load", "Save...", "Delete" and a double click on a name.
void InstallPresets(const WindowParts& parts);

} // namespace vbc
