#pragma once

#include <QSet>
#include <QString>

namespace vbc {

// What a compile tool says of itself when started with no arguments: the build it is, and every switch
// its usage lists.
struct ToolUsage
{
    QString versionLine;
    QSet<QString> switches;
};

// Reads a tool's usage: each switch stands at the start of an indented line, before the " : " that
// begins its description, as in "    -nodiffuse       : Disable ..." or "    -low | -high : ...". The
// version line is the first line that names the tool, else the first line of all. A text that lists
// too few switches to be a usage gives no switches.
ToolUsage ParseUsage(const QString& output, const QString& toolName);

} // namespace vbc
