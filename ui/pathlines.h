#pragma once

#include "core/compilesettings.h"

#include <QList>

namespace vbc {

// A line of the Paths tab: where it stands, its caption, its box and, but for the last line, its "..."
// button; and for a folder, the tag and title of its folder picker. Its line in the paths file is joined
// by the field (PathsFileLines).
struct PathLine
{
    int frame;
    int indent;
    const char* caption;
    const char* box;
    const char* button;
    QString CompileSettings::*field;
    const char* folderTag; // null: not a folder
    const char* folderCaption;
};

const QList<PathLine>& PathLines();

} // namespace vbc
