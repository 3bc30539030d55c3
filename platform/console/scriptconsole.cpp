#include "scriptconsole.h"

#include "commandline.h"
#include "files.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace vbc {
namespace {

void write(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void say(const QString& text)
{
    write(stdout, text + QLatin1Char('\n'));
}

void complain(const QString& text)
{
    write(stderr, text + QLatin1Char('\n'));
}

QString currentFolder()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

// A name from the script as a file: a relative one stays relative to the current folder, including one
// that starts with ":", which Qt would otherwise read as a built-in resource.
QString asFile(const QString& name)
{
    return name.startsWith(u':') ? QDir::currentPath() + QLatin1Char('/') + name : name;
}

// Waits for one key. A terminal is switched out of line mode for the read, so that any key counts, not
// only Enter; input that is not a terminal gives its next byte, and at its end nothing is waited for.
void readOneKey()
{
    char key = 0;
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

// The leading word of a line, if it names a built-in command: letters up to a character that ends a
// command name. "cd" also ends at a separator or a dot, as in "cd\" and "cd..".
QString builtinWord(const QString& line, qsizetype* length)
{
    qsizetype n = 0;
    while (n < line.size() && line.at(n).isLetter())
        ++n;
    const QString word = line.left(n).toLower();
    const QChar next = n < line.size() ? line.at(n) : QChar(u' ');
    const bool blank = next == u' ' || next == u'\t';
    const bool folderStart = next == u'\\' || next == u'/' || next == u'.' || next == u'"';
    *length = n;
    if ((word == u"cd" || word == u"chdir") && (blank || folderStart))
        return QStringLiteral("cd");
    if ((word == u"echo" || word == u"xcopy" || word == u"pause") && blank)
        return word;
    return {};
}

} // namespace

void ScriptConsole::RunLine(const QString& scriptLine)
{
    // A batch file reads "%%" as "%" before it looks at anything else, quotes included.
    QString line = scriptLine;
    line.replace(QStringLiteral("%%"), QStringLiteral("%"));

    line = line.trimmed();
    bool echoLine = m_echo;
    if (line.startsWith(u'@')) {
        echoLine = false;
        line = line.mid(1).trimmed();
    }
    if (line.isEmpty())
        return;
    if (echoLine) {
        say(QString());
        say(currentFolder() + QLatin1Char('>') + line);
    }

    qsizetype length = 0;
    const QString word = builtinWord(line, &length);
    const QString rest = line.mid(length);
    if (word == u"cd")
        changeFolder(rest);
    else if (word == u"echo")
        echo(rest);
    else if (word == u"xcopy")
        copyFile(rest);
    else if (word == u"pause")
        pause();
    else
        runProgram(line);
}

void ScriptConsole::changeFolder(const QString& argument)
{
    QString folder = argument.trimmed();
    if (folder.size() >= 2 && folder.startsWith(u'"') && folder.endsWith(u'"'))
        folder = folder.mid(1, folder.size() - 2);
    else
        folder.remove(u'"');

    if (folder.isEmpty()) {
        say(currentFolder());
        return;
    }
    if (folder == u"\\")
        folder = QDir::rootPath();
    folder = asFile(folder);
    if (!QFileInfo(folder).isDir() || !QDir::setCurrent(folder))
        complain(QStringLiteral("The system cannot find the path specified."));
}

void ScriptConsole::echo(const QString& argument)
{
    const QString text = argument.mid(1);
    const QString setting = text.trimmed().toLower();
    if (setting == u"off" || setting == u"on")
        m_echo = setting == u"on";
    else if (setting.isEmpty())
        say(m_echo ? QStringLiteral("ECHO is on.") : QStringLiteral("ECHO is off."));
    else
        say(text);
}

// The script copies one file into one folder. Switches are the words "/" + a letter; /Q keeps the copy
// from naming the file, and an existing file is always replaced, as the script's /Y asks.
void ScriptConsole::copyFile(const QString& arguments)
{
    static const QRegularExpression switchWord(QStringLiteral("^/[A-Za-z]$"));
    QStringList names;
    bool quiet = false;
    for (const QString& argument : SplitWindowsCommandLine(arguments)) {
        if (switchWord.match(argument).hasMatch())
            quiet = quiet || argument.compare(u"/q", Qt::CaseInsensitive) == 0;
        else
            names << argument;
    }
    const auto copied = [](int count) { say(QStringLiteral("%1 File(s) copied").arg(count)); };

    if (names.size() != 2) {
        complain(QStringLiteral("Invalid number of parameters"));
        copied(0);
        return;
    }
    const QString source = asFile(names.at(0));
    const QFileInfo destination(asFile(names.at(1)));
    if (!FileExists(source)) {
        complain(QStringLiteral("File not found - ") + names.at(0));
        copied(0);
        return;
    }
    if (!destination.exists()) {
        complain(QStringLiteral("Invalid path"));
        copied(0);
        return;
    }
    const QString target = destination.isDir() ? destination.filePath() + u'/' + QFileInfo(source).fileName()
                                               : destination.filePath();
    if (QFileInfo(source) == QFileInfo(target)) {
        complain(QStringLiteral("File cannot be copied onto itself"));
        copied(0);
        return;
    }
    QString error;
    if (!CopyFile(source, target, &error)) {
        complain(error);
        copied(0);
        return;
    }
    if (!quiet)
        say(names.at(0));
    copied(1);
}

void ScriptConsole::pause()
{
    write(stdout, QStringLiteral("Press any key to continue . . . "));
    readOneKey();
    say(QString());
}

// The program is looked up in the current folder only, as the script starts its tools by bare name
// there: "X.exe" itself, else a native build "X" beside it. A Windows program runs through Wine.
void ScriptConsole::runProgram(const QString& line)
{
    QStringList arguments = SplitWindowsCommandLine(line);
    if (arguments.isEmpty())
        return;
    const QString name = arguments.takeFirst();
    const QDir here = QDir::current();
    const QString file = asFile(name);

    QString program;
    if (QFileInfo(here.absoluteFilePath(file)).isFile())
        program = here.absoluteFilePath(file);
    else if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) &&
             QFileInfo(here.absoluteFilePath(file.chopped(4))).isFile())
        program = here.absoluteFilePath(file.chopped(4));
    if (program.isEmpty()) {
        complain(
            QStringLiteral("'%1' is not recognized as an internal or external command, operable program or "
                           "batch file.")
                .arg(name));
        return;
    }

    if (IsWindowsProgram(program)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) {
            complain(NeedsWineText(QLatin1Char('\'') + name + QLatin1Char('\'')));
            return;
        }
        arguments.prepend(program);
        program = wine;
    }

    // The tool writes straight to this console, so its output shows as it comes.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) {
        complain(QStringLiteral("'%1' could not be run: %2").arg(name, process.errorString()));
        return;
    }
    process.waitForFinished(-1);
}

} // namespace vbc
