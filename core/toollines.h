#pragma once

#include "compilesettings.h"

namespace vbc {

struct ToolLines
{
    QString CommonSwitches;
    QString CsgLine;
    QString BspLine;
    QString VisLine; // empty when the visibility tool is not run
    QString RadLine; // empty when the lighting tool is not run
};

// Whether an optional file switch is written: its text is filled in and names an existing file.
bool WritesFileSwitch(const QString& path);

// The four tool command lines, as the batch script carries them.
ToolLines ComposeToolLines(const CompileSettings& settings);

} // namespace vbc
