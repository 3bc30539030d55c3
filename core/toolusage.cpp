#include "toolusage.h"

#include <QRegularExpression>
#include <QStringList>

namespace vbc {
namespace {

// Fewer switches than this is no usage: a crash report, a "press a key", a Wine complaint.
constexpr qsizetype kFewestSwitches = 3;

} // namespace

ToolUsage ParseUsage(const QString& output, const QString& toolName)
{
    static const QRegularExpression switchWord(QStringLiteral("^-[A-Za-z][A-Za-z0-9_]*$"));
    ToolUsage usage;
    QString firstLine;
    const QStringList lines = QString(output).replace(u'\r', u'\n').split(u'\n');
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        if (firstLine.isEmpty())
            firstLine = text;
        if (usage.versionLine.isEmpty() && text.contains(toolName, Qt::CaseInsensitive) &&
            !text.startsWith(u'-') && !text.startsWith(QLatin1String("usage"), Qt::CaseInsensitive))
            usage.versionLine = text;
        if (!line.front().isSpace() || !text.startsWith(u'-'))
            continue;
        const qsizetype colon = text.indexOf(QLatin1String(" :"));
        const QString head = colon < 0 ? text.section(u' ', 0, 0) : text.left(colon);
        for (const QString& word :
             head.split(QRegularExpression(QStringLiteral("[\\s|,]+")), Qt::SkipEmptyParts)) {
            if (switchWord.match(word).hasMatch())
                usage.switches.insert(word.toLower());
        }
    }
    if (usage.versionLine.isEmpty())
        usage.versionLine = firstLine;
    if (usage.switches.size() < kFewestSwitches)
        usage.switches.clear();
    return usage;
}

} // namespace vbc
