/*
 * Finds the first script line holding a letter that the console's code page lacks, and builds the
 * refusal naming that letter and the name around it. FirstLetterOutside finds the letter in each
 * line in turn. nameAround widens the letter's position to the quoted text or word that holds it,
 * and halves the script's doubled percent signs.
 */
#include "core/scriptletters.h"

#include "platform/codepage.h"

namespace vbc {
namespace {

// The name around a position of a script line: the quoted text it stands in, else the word.
QString nameAround(const QString& line, qsizetype at)
{
    // An odd count of quotes before the position puts it inside a quoted text, so the name is cut
    // at quotes rather than at blanks.
    const bool quoted = line.left(at).count(QLatin1Char('"')) % 2 == 1;
    const QChar edge = quoted ? QLatin1Char('"') : QLatin1Char(' ');
    const qsizetype start = line.lastIndexOf(edge, at) + 1;
    qsizetype end = line.indexOf(edge, at);
    if (end < 0)
        end = line.size();
    QString name = line.mid(start, end - start);
    return name.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

} // namespace

QString UnwritableScriptMessage(const QStringList& lines)
{
    for (const QString& line : lines) {
        const QString letter = FirstLetterOutside(CodePage::Console, line);
        if (letter.isEmpty())
            continue;
        return QStringLiteral(
                   "The compile script cannot carry \"%1\": the console's code page has no \"%2\".\n"
                   "Rename it with letters of that code page.")
            .arg(nameAround(line, line.indexOf(letter)), letter);
    }
    return QString();
}

} // namespace vbc
