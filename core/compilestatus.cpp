#include "core/compilestatus.h"

#include "platform/files.h"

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
            status = CompileStatus{};
            status.started = true;
        } else if (first == u"tool" && words.size() == 4) {
            status.toolIndex = words.at(1).toInt();
            status.toolCount = words.at(2).toInt();
            status.tool = toolNamed(words.at(3));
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

int ToolProgress::add(QByteArrayView bytes)
{
    int step = -1;
    for (const char c : bytes) {
        if (c >= '0' && c <= '9') {
            m_digits += c;
            continue;
        }
        if (c == '%' && !m_digits.isEmpty() && m_digits.size() <= 3) {
            const int percent = m_digits.toInt();
            if (percent <= 100 &&
                (percent >= m_said + 5 || (percent == 100 && m_said < 100) || percent < m_said)) {
                m_said = percent;
                step = percent;
            }
        }
        m_digits.clear();
    }
    return step;
}

CompileStatus ReadCompileStatus(const QString& path)
{
    // A status is a few lines: a file much larger is read from its head only.
    const std::optional<QByteArray> bytes = ReadBytesHead(path, 64 * 1024);
    return bytes ? ParseCompileStatus(QString::fromUtf8(*bytes)) : CompileStatus{};
}

} // namespace vbc
