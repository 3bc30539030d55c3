/*
 * Reads what a compile's script reports about itself, and how far a running tool has got.
 * ParseCompileStatus goes through the status file's lines in order, so later lines override
 * earlier ones. ToolProgress is fed a tool's output piece by piece and keeps the digits that ended
 * one piece for a "%" at the start of the next.
 */
#include "core/compilestatus.h"

#include "platform/files.h"

#include <cstring>

namespace vbc {
namespace {

std::optional<Tool> toolNamed(QStringView name)
{
    for (Tool tool : kTools) {
        if (name == ToolName(tool))
            return tool;
    }
    return std::nullopt;
}

} // namespace

CompileStatus ParseCompileStatus(const QString& text)
{
    CompileStatus status;
    for (const QString& line : SplitLines(text, false)) {
        const QStringList words = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        const QString first = words.value(0);
        if (first == u"started") {
            // A later "started" line drops everything before it, so the status describes only the
            // latest run.
            status = CompileStatus{};
            status.started = true;
        } else if (first == u"tool" && words.size() == 4) {
            status.toolIndex = words.at(1).toInt();
            status.toolCount = words.at(2).toInt();
            status.tool = toolNamed(words.at(3));
            // The new tool's progress is unknown until a progress line names it.
            status.percent = -1;
            if (status.tool)
                status.tools << *status.tool;
        } else if (first == u"progress" && words.size() == 3 && status.tool &&
                   toolNamed(words.at(1)) == status.tool) {
            status.percent = words.at(2).toInt();
        } else if (first == u"failed" && words.size() == 2 && !status.failed) {
            status.failed = toolNamed(words.at(1));
        } else if (first == u"copied") {
            status.copied = true;
        } else if (first == u"notcopied") {
            status.notCopied = true;
        } else if (first == u"ended") {
            status.ended = true;
        }
    }
    return status;
}

// Output runs to hundreds of megabytes: only the "%" marks are looked for, and the digits before each.
int ToolProgress::add(QByteArrayView bytes)
{
    constexpr int kTooMany = 4; // digits: more than a percentage has
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    // The run of digits that ends at `to`, no further back than `from`; at the piece's start it goes
    // on from the digits that ended the piece before.
    const auto digitsBefore = [&](const char* from, const char* to, int* value) {
        const char* first = to;
        while (first > from && first[-1] >= '0' && first[-1] <= '9' && to - first < kTooMany)
            --first;
        int count = int(to - first);
        int sum = 0;
        // Digits that reach back to the piece's start continue the digits carried over from the
        // piece before: if one piece ends in "4" and the next begins "0%", count is 1+1 and sum
        // goes from 4 to 40.
        if (first == begin && count < kTooMany) {
            count += m_tailDigits;
            sum = m_tailValue;
        }
        // Four or more digits are no percentage, and a tail this long keeps any digits that follow
        // it too long as well.
        if (count >= kTooMany)
            return kTooMany;
        for (const char* c = first; c < to; ++c)
            sum = sum * 10 + (*c - '0');
        *value = sum;
        return count;
    };

    int step = -1;
    const char* from = begin;
    while (const auto* mark = static_cast<const char*>(std::memchr(from, '%', std::size_t(end - from)))) {
        int percent = 0;
        const int digits = digitsBefore(from, mark, &percent);
        // A step is a rise of at least five over the last reported value, the first 100, or any
        // fall. With m_said at 40, 43 is skipped, 45 is reported, and 10 is reported. From the
        // starting -1, 0 to 3 are skipped and 4 is the first value reported.
        if (digits > 0 && digits < kTooMany && percent <= 100 &&
            (percent >= m_said + 5 || (percent == 100 && m_said < 100) || percent < m_said)) {
            m_said = percent;
            step = percent;
        }
        from = mark + 1;
    }
    // The digits that end this piece wait for a "%" that may open the next piece.
    m_tailDigits = digitsBefore(from, end, &m_tailValue);
    // Only the last step within a piece is returned.
    return step;
}

CompileStatus ReadCompileStatus(const QString& path)
{
    // A missing or unreadable file gives an empty status.
    const std::optional<QByteArray> bytes = ReadBytesHead(path, kStatusFileHead);
    return bytes ? ParseCompileStatus(QString::fromUtf8(*bytes)) : CompileStatus{};
}

} // namespace vbc
