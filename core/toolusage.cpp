#include "toolusage.h"

#include <QRegularExpression>
#include <QStringList>

namespace vbc {
namespace {

// Fewer switches than this is no usage: a crash report, a "press a key", a Wine complaint.
constexpr qsizetype kFewestSwitches = 3;

QStringList linesOf(const QString& output)
{
    return QString(output).replace(u'\r', u'\n').split(u'\n');
}

} // namespace

ToolUsage ParseUsage(const QString& output, const QString& toolName)
{
    static const QRegularExpression switchWord(QStringLiteral("^-[A-Za-z][A-Za-z0-9_]*$"));
    static const QRegularExpression defaultValue(QStringLiteral("\\(default(?: is|:)?\\s+([^()]+)\\)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    ToolUsage usage;
    QString firstLine;
    for (const QString& line : linesOf(output)) {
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
        const QRegularExpressionMatch given = defaultValue.match(colon < 0 ? text : text.mid(colon));
        for (QString word : head.split(QRegularExpression(QStringLiteral("[\\s|,]+")), Qt::SkipEmptyParts)) {
            if (word.endsWith(u':')) // "-noemitterrange: Don't ..." leaves out the blank
                word.chop(1);
            if (!switchWord.match(word).hasMatch())
                continue;
            usage.switches.insert(word.toLower());
            if (given.hasMatch())
                usage.defaults.insert(word.toLower(), given.captured(1).trimmed());
        }
    }
    if (usage.versionLine.isEmpty())
        usage.versionLine = firstLine;
    if (usage.switches.size() < kFewestSwitches) {
        usage.switches.clear();
        usage.defaults.clear();
    }
    return usage;
}

bool RefusesOption(const QString& output, const QString& option)
{
    for (const QString& line : linesOf(output)) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1String("Warning:")))
            continue; // Wine's builds first warn that they have no console
        return text.startsWith(QStringLiteral("Unknown option \"%1\"").arg(option), Qt::CaseInsensitive);
    }
    return false;
}

} // namespace vbc
