#pragma once

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vbc {

// A Windows executable begins with the two bytes "MZ"; anything else is left to the system to run.
inline bool IsWindowsProgram(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

// One argument as a Windows command line carries it, by the rules that CommandLineToArgvW and the C
// runtime read back: bare where it holds no blank, tab or quote, else in quotes with its backslashes
// and quotes escaped, or in quotes in any case where `always`. An empty argument is a pair of quotes.
inline QString QuoteWindowsArgument(const QString& argument, bool always = false)
{
    if (!always && !argument.isEmpty() && !argument.contains(QLatin1Char(' ')) &&
        !argument.contains(QLatin1Char('\t')) && !argument.contains(QLatin1Char('"')))
        return argument;
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

// What to tell the user when a Windows program is to be run and no `wine` is installed.
inline QString NeedsWineText(const QString& program)
{
    return QStringLiteral("%1 is a Windows program and needs Wine, which was not found: install the package "
                          "wine.")
        .arg(program);
}

// A program that the compile script starts by bare name, looked up in `folder` only: "X.exe" itself,
// else a native build "X" beside it. Empty where neither is there.
inline QString FindScriptProgram(const QString& folder, const QString& name)
{
    // Joined as text: Qt would take a name that begins with ":" for one of its resources.
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo(path).isFile())
        return path;
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && QFileInfo(path.chopped(4)).isFile())
        return path.chopped(4);
    return {};
}

// How this system starts a program: elsewhere than on Windows, a Windows program runs through `wine`.
// False where that cannot be, `wine` being missing.
inline bool HowToStart(QString& program, QStringList& arguments)
{
#ifdef Q_OS_WIN
    Q_UNUSED(program);
    Q_UNUSED(arguments);
    return true;
#else
    if (!IsWindowsProgram(program))
        return true;
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty())
        return false;
    arguments.prepend(program);
    program = wine;
    return true;
#endif
}

} // namespace vbc
