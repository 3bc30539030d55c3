#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vbc {

// The longest line the interpreter runs, after expansion.
constexpr qsizetype kLongestLine = 8191;

// A batch file reads its line before it looks at anything else: "%%" gives "%", and "%NAME%" gives
// the variable's value, "%errorlevel%" the status of the last program unless a variable has that name.
// A "%" that starts no such pair is kept as it stands. Nothing where the line grows past the longest
// the interpreter runs: the expansion stops there.
std::optional<QString> expandPercents(const QString& line, int errorLevel);

// The leading word of a line, if it names a built-in command: letters up to a character that ends a
// command name. "cd" also ends at a separator or a dot, as in "cd\" and "cd..", "goto" at a colon.
QString builtinWord(QStringView line, qsizetype* length);

// The next blank-separated word from `position` on, double quotes grouping and kept.
QStringView nextWord(QStringView text, qsizetype* position);

QString unquoted(QStringView word);

// The comparison of "if a OP b": "==" compares the texts as written; the other operations compare
// numbers as numbers where both sides are one (decimal, 0x hexadecimal or 0 octal), else texts.
bool compare(QStringView left, QStringView operation, QStringView right, Qt::CaseSensitivity cs);

// The label a line defines, if it is a label line: ":name", the name ending at a blank.
QString labelOf(const QString& line);

// A name from the script as a file in `folder`. Qt would read a name that begins with ":" as one of its
// built-in resources, so a relative name is always joined to the folder first.
QString fileIn(const QString& folder, const QString& name);

} // namespace vbc
