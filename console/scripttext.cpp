/*
 * Turns a raw script line into the pieces the interpreter acts on. Percent references are expanded
 * first, then the leading word is checked against the built-in commands, and the arguments are
 * split word by word, with quotes grouping. None of these functions keeps state between calls.
 */
#include "console/scripttext.h"

#include <QDir>

namespace vbc {

std::optional<QString> expandPercents(const QString& line, int errorLevel)
{
    QString expanded;
    // The loop stops once the result passes kLongestLine, so a huge value cannot make it grow far.
    // The one extra character it may hold is what makes the check below give nullopt.
    for (qsizetype i = 0; i < line.size() && expanded.size() <= kLongestLine; ++i) {
        if (line.at(i) != u'%') {
            expanded += line.at(i);
            continue;
        }
        if (i + 1 < line.size() && line.at(i + 1) == u'%') {
            expanded += u'%';
            ++i;
            continue;
        }
        // With no closing '%', or a name with a blank, only this '%' is kept and scanning resumes
        // at the next character. For example, "50% done" stays as it is.
        const qsizetype close = line.indexOf(u'%', i + 1);
        const QString name = close < 0 ? QString() : line.mid(i + 1, close - i - 1);
        if (name.isEmpty() || name.contains(u' ')) {
            expanded += u'%';
            continue;
        }
        // An environment variable named errorlevel wins over the status. Any other unset name
        // expands to nothing.
        if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
            expanded += qEnvironmentVariable(name.toLocal8Bit().constData()).left(kLongestLine + 1);
        else if (name.compare(u"errorlevel", Qt::CaseInsensitive) == 0)
            expanded += QString::number(errorLevel);
        // This skips to the closing '%', and the loop's increment steps past it.
        i = close;
    }
    if (expanded.size() > kLongestLine)
        return std::nullopt;
    return expanded;
}

QString builtinWord(QStringView line, qsizetype* length)
{
    qsizetype n = 0;
    while (n < line.size() && line.at(n).isLetter())
        ++n;
    const QString word = line.left(n).toString().toLower();
    // The end of the line counts as a blank, so "pause" alone is built in. "echo." is not, because
    // '.' is no blank for echo.
    const QChar next = n < line.size() ? line.at(n) : QChar(u' ');
    const bool blank = next == u' ' || next == u'\t';
    const bool folderStart = next == u'\\' || next == u'/' || next == u'.' || next == u'"';
    *length = n;
    // The alias "chdir" is given back as "cd", and "erase" as "del", so callers match one name
    // only.
    if ((word == u"cd" || word == u"chdir") && (blank || folderStart))
        return QStringLiteral("cd");
    if ((word == u"del" || word == u"erase") && blank)
        return QStringLiteral("del");
    if (word == u"goto" && (blank || next == u':'))
        return word;
    if ((word == u"echo" || word == u"xcopy" || word == u"copy" || word == u"find" || word == u"pause" ||
         word == u"if" || word == u"start" || word == u"title") &&
        blank)
        return word;
    return {};
}

QStringView nextWord(QStringView text, qsizetype* position)
{
    // This skips leading blanks. The slice keeps its quotes, and an unbalanced quote runs to the
    // end of the text. At the end, an empty view is returned and *position is left at the blank
    // after the word.
    qsizetype i = *position;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u' ' || c == u'\t'))
            break;
    }
    *position = i;
    return text.sliced(start, i - start);
}

QString unquoted(QStringView word)
{
    return word.toString().remove(u'"');
}

bool compare(QStringView left, QStringView operation, QStringView right, Qt::CaseSensitivity cs)
{
    if (operation == u"==")
        return left.compare(right, cs) == 0;
    bool leftNumber = false;
    bool rightNumber = false;
    // Base 0 reads "0x1F" as hexadecimal and "010" as octal, so "010 equ 8" is true.
    const qlonglong a = left.toLongLong(&leftNumber, 0);
    const qlonglong b = right.toLongLong(&rightNumber, 0);
    // The (a > b) - (a < b) form gives -1, 0 or 1 without subtracting, so it cannot overflow.
    const int order = leftNumber && rightNumber ? (a > b) - (a < b) : left.compare(right, cs);
    const QString op = operation.toString().toLower();
    if (op == u"equ")
        return order == 0;
    if (op == u"neq")
        return order != 0;
    if (op == u"lss")
        return order < 0;
    if (op == u"leq")
        return order <= 0;
    if (op == u"gtr")
        return order > 0;
    return order >= 0; // geq
}

// The label a line defines, if it is a label line: ":name", the name ending at a blank.
QString labelOf(const QString& line)
{
    // Leading blanks are allowed, and the name is lowered so that labels match without regard to
    // case.
    const QString text = line.trimmed();
    if (!text.startsWith(u':'))
        return {};
    qsizetype position = 1;
    return nextWord(text, &position).toString().toLower();
}

QString fileIn(const QString& folder, const QString& name)
{
    // For example, ":map" with folder "/w" becomes "/w/:map".
    if (QDir::isAbsolutePath(name) && !name.startsWith(u':'))
        return name;
    return folder + QLatin1Char('/') + name;
}

} // namespace vbc
