/*
 * Converts text between the forms that scripts and one-line fields need. A Windows command line is
 * split into its arguments, a name is escaped for writing into a script, and text with line breaks
 * is escaped onto one line and read back.
 */
#include "core/commandline.h"

#include <algorithm>

namespace vbc {

QStringList SplitWindowsCommandLine(const QString& line)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (const QChar c : line) {
        // Quotes only toggle grouping and are dropped, with no backslash escape. Since a quote
        // opens an argument, `a "" b` gives "a", "" and "b".
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

namespace {

bool isPlainNameCharacter(QChar c)
{
    // Any other character, such as a blank or '&', makes ScriptName quote the whole name.
    static const QString punctuation = QStringLiteral("._-\\/:");
    return c.isLetterOrNumber() || punctuation.contains(c);
}

} // namespace

QString ScriptQuotedText(const QString& name)
{
    QString text = name;
    // Doubling '%' lets expandPercents give back the single '%' when the script runs.
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return text;
}

QString OnOneLine(const QString& text)
{
    QString field = text;
    // Backslashes are doubled first, so the backslashes added for tab and line breaks are not
    // doubled again.
    return field.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

QString FromOneLine(QStringView field)
{
    QString text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A lone backslash at the end is kept. An unknown escape yields its next character, so
        // "\\\\" reads back as one backslash.
        if (field[i] != u'\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const QChar next = field[++i];
        text += next == u't'   ? QChar(u'\t')
                : next == u'n' ? QChar(u'\n')
                : next == u'r' ? QChar(u'\r')
                               : next;
    }
    return text;
}

QString ScriptName(const QString& name)
{
    // An empty name is not plain, so it is written as a pair of quotes.
    const bool plain = !name.isEmpty() && std::all_of(name.begin(), name.end(), isPlainNameCharacter);
    const QString text = ScriptQuotedText(name);
    return plain ? text : QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace vbc
