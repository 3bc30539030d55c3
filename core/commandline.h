#pragma once

#include <QString>
#include <QStringList>

namespace vbc {

// Splits a command line the way a Windows program reads its arguments: blanks and tabs separate,
// double quotes group (and are removed), and a pair of quotes yields an empty argument.
QStringList SplitWindowsCommandLine(const QString& line);

// A name from the file system as the batch script must carry it to its command: bare when it holds
// only letters, digits and . _ - \ / :, otherwise in double quotes; "%" doubled in every case.
QString ScriptName(const QString& name);

// A name that the script already puts inside quotes: only "%" is doubled.
QString ScriptQuotedText(const QString& name);

// A text as a field of one line of the program's own files, whatever it holds: backslashes, tabs and line
// breaks written as \\, \t, \n and \r; and back.
QString OnOneLine(const QString& text);
QString FromOneLine(QStringView field);

} // namespace vbc
