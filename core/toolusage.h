#pragma once

#include "core/outputlines.h"

#include <QByteArrayView>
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
    // Each switch's line of the usage, its blanks run together: "-sky # : Set ambient sunlight ...".
    QHash<QString, QString> lines;
};

// Reads what a tool printed when it was asked, one line at a time as it comes, so that the work of a
// long answer is spread over its pieces and no more than its lines is held.
class ToolAnswerReader
{
public:
    explicit ToolAnswerReader(QString toolName) : m_tool(std::move(toolName)) {}

    // The answer's bytes as they come, in the local 8-bit encoding, in pieces of any size; then
    // endOutput() for a last line that no line end closed.
    void addOutput(QByteArrayView bytes);
    void endOutput();

    // The usage read: each switch stands at the start of an indented line, before the " : " that
    // begins its description, as in "    -nodiffuse       : Disable ..." or "    -low | -high : ...".
    // The version line is the first line that names the tool, else the first line of all. A text that
    // lists too few switches to be a usage gives no switches.
    ToolUsage usage() const;

    // Whether a tool, started with `option` and no map, refused it: its first line, a warning of the
    // system's aside, is `Unknown option "<option>"`. Any other answer ("No mapfile specified") means
    // the tool took the switch.
    bool refuses(const QString& option) const;

private:
    void addLine(const QString& line);

    OutputLines m_lines;
    QString m_tool;
    ToolUsage m_usage;
    QString m_firstLine;
    QString m_answerLine; // the first line that is no warning
};

} // namespace vbc
