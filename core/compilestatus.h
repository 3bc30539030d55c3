#pragma once

#include "core/toollines.h"

#include <QString>

#include <optional>

namespace vbc {

// What the script of a compile said of itself in its status file (kScriptStatusFile): each tool as it
// started, whether one failed, whether the map was copied, and whether the script came to its end.
struct CompileStatus
{
    bool started = false;
    QList<Tool> tools;        // the tools started, in their order
    std::optional<Tool> tool; // the tool started last
    int toolIndex = 0;        // its place among the tools run, from 1
    int toolCount = 0;
    int percent = -1; // how far the tool running is, where its console saw it say; -1: not known
    std::optional<Tool> failed;
    bool copied = false;
    bool notCopied = false;
    bool ended = false;

    bool operator==(const CompileStatus&) const = default;
};

// The status file is read from its head, this long at most: a file much larger is none a script wrote.
inline constexpr qsizetype kStatusFileHead = 64 * 1024;
// The progress lines one tool's run adds at most, so that the lines the script adds after the tools stay
// within the head.
inline constexpr int kMostProgressLines = 500;
static_assert(4 * kMostProgressLines * qsizetype(sizeof("progress hlcsg 100\r\n")) < kStatusFileHead - 4096);

// The status as the file holds it; only whole lines count, so that a line being written is not read
// half. A file that is missing, or lines that say nothing known, give what is known without them.
CompileStatus ReadCompileStatus(const QString& path);

// The same from the file's text.
CompileStatus ParseCompileStatus(const QString& text);

// Reads how far a tool is from its output as it comes ("(40%: est. time ...)", "40%..."), in pieces of
// any size, and tells each step of at least five percent, or the end, once.
class ToolProgress
{
public:
    // The percentage where the output took a step; -1 where it did not.
    int add(QByteArrayView bytes);

private:
    // The digits that ended the last piece, which a "%" at the start of the next may end: how many (up to
    // one more than a percentage has) and their value.
    int m_tailDigits = 0;
    int m_tailValue = 0;
    int m_said = -1;
};

} // namespace vbc
