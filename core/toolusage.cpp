#include "core/toolusage.h"

#include <QRegularExpression>

#include <algorithm>

namespace vbc {
namespace {

// Fewer switches than this is no usage: a crash report, a "press a key", a Wine complaint.
constexpr qsizetype kFewestSwitches = 3;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "-name": a dash, a letter, then letters, digits and underscores.
bool isSwitchWord(QStringView word)
{
    if (word.size() < 2 || word.front() != u'-' || !isAsciiLetter(word[1]))
        return false;
    return std::all_of(word.begin() + 2, word.end(),
                       [](QChar c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_'; });
}

// Calls `word` with each word of `head`, words being parted by blanks, "|" and ",".
template <typename Word> void forEachWord(QStringView head, Word&& word)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && !head[i].isSpace() && head[i] != u'|' && head[i] != u',')
            continue;
        if (i > start)
            word(head.sliced(start, i - start));
        start = i + 1;
    }
}

} // namespace

void ToolAnswerReader::addOutput(QByteArrayView bytes)
{
    m_lines.add(bytes, [this](QByteArrayView line) { addLine(QString::fromLocal8Bit(line)); });
}

void ToolAnswerReader::endOutput()
{
    m_lines.finish([this](QByteArrayView line) { addLine(QString::fromLocal8Bit(line)); });
}

void ToolAnswerReader::addLine(const QString& line)
{
    static const QRegularExpression defaultValue(QStringLiteral("\\(default(?: is|:)?\\s+([^()]+)\\)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QString text = line.trimmed();
    if (text.isEmpty())
        return;
    if (m_firstLine.isEmpty())
        m_firstLine = text;
    if (m_answerLine.isEmpty() && !text.startsWith(QLatin1String("Warning:")))
        m_answerLine = text; // Wine's builds first warn that they have no console
    if (m_usage.versionLine.isEmpty() && text.contains(m_tool, Qt::CaseInsensitive) &&
        !text.startsWith(u'-') && !text.startsWith(QLatin1String("usage"), Qt::CaseInsensitive))
        m_usage.versionLine = text;
    if (!line.front().isSpace() || !text.startsWith(u'-'))
        return;
    // The switches stand before the description, or are the first word where there is none.
    const qsizetype colon = text.indexOf(QLatin1String(" :"));
    qsizetype headEnd = colon < 0 ? text.indexOf(u' ') : colon;
    if (headEnd < 0)
        headEnd = text.size();
    const QStringView head = QStringView(text).left(headEnd);
    // Most lines give no default: the pattern runs only on those that name one.
    bool defaultRead = false;
    QString given;
    forEachWord(head, [&](QStringView word) {
        if (word.endsWith(u':')) // "-noemitterrange: Don't ..." leaves out the blank
            word.chop(1);
        if (!isSwitchWord(word))
            return;
        if (!defaultRead) {
            defaultRead = true;
            if (text.contains(QLatin1String("(default"), Qt::CaseInsensitive)) {
                const QRegularExpressionMatch match =
                    defaultValue.match(colon < 0 ? QStringView(text) : QStringView(text).sliced(colon));
                if (match.hasMatch())
                    given = match.captured(1).trimmed();
            }
        }
        const QString name = word.toString().toLower();
        m_usage.switches.insert(name);
        if (!given.isEmpty())
            m_usage.defaults.insert(name, given);
        if (!m_usage.lines.contains(name))
            m_usage.lines.insert(name, text.simplified());
    });
}

ToolUsage ToolAnswerReader::usage() const
{
    ToolUsage usage = m_usage;
    if (usage.versionLine.isEmpty())
        usage.versionLine = m_firstLine;
    if (usage.switches.size() < kFewestSwitches) {
        usage.switches.clear();
        usage.defaults.clear();
        usage.lines.clear();
    }
    return usage;
}

bool ToolAnswerReader::refuses(const QString& option) const
{
    return m_answerLine.startsWith(QStringLiteral("Unknown option \"%1\"").arg(option), Qt::CaseInsensitive);
}

} // namespace vbc
