#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace vbc {

// What a compile tool says of itself when started with no arguments: the build it is, every switch
// its usage lists, and the defaults that the usage gives ("(default 8)"), by switch.
struct ToolUsage
{
    QString versionLine;
    QSet<QString> switches;
    QHash<QString, QString> defaults;
};

// Reads a tool's usage: each switch stands at the start of an indented line, before the " : " that
// begins its description, as in "    -nodiffuse       : Disable ..." or "    -low | -high : ...". The
// version line is the first line that names the tool, else the first line of all. A text that lists
// too few switches to be a usage gives no switches.
ToolUsage ParseUsage(const QString& output, const QString& toolName);

// Whether a tool, started with `option` and no map, refused it: its first line, a warning of the
// system's aside, is `Unknown option "<option>"`. Any other answer ("No mapfile specified") means the
// tool took the switch.
bool RefusesOption(const QString& output, const QString& option);

} // namespace vbc
