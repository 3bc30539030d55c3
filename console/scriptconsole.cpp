#include "scriptconsole.h"

#include "commandline.h"
#include "files.h"
#include "services.h"
#include "toolfailure.h"
#include "toollines.h"
#include "toolrun.h"
#include "windowsprogram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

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

// A file that the Windows command interpreter would see as read-only: its owner may not write it.
bool isReadOnly(const QString& path)
{
    return !(QFileInfo(path).permissions() & QFile::WriteOwner);
}

// The files named `name` in the folders below `folder`, each folder's own before those of its folders,
// in the order of their names.
QStringList filesBelow(const QString& folder, const QString& name)
{
    QStringList found;
    const QDir dir(folder);
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        const QFileInfo file(dir.filePath(sub) + QLatin1Char('/') + name);
        if (file.isFile())
            found << file.filePath();
        found << filesBelow(dir.filePath(sub), name);
    }
    return found;
}

// Reads a line of input, as typed up to Enter; empty at the end of the input.
QString readAnswer()
{
    QByteArray answer;
    char c = 0;
    for (ssize_t n = 0; (n = read(STDIN_FILENO, &c, 1)) != 0 && c != '\n';) {
        if (n > 0)
            answer += c;
        else if (errno != EINTR)
            break;
    }
    return QString::fromLocal8Bit(answer).trimmed();
}

// A name from the script as a file in the current folder. Qt would read a name that begins with ":" as
// one of its built-in resources, so a relative name is always joined to the folder first.
QString fileHere(const QString& name)
{
    if (QDir::isAbsolutePath(name) && !name.startsWith(u':'))
        return name;
    return QDir::currentPath() + QLatin1Char('/') + name;
}

// Whether a name of "if exist" names something: a file or folder, or, where its last part holds * or ?,
// something in its folder that the pattern matches; "folder\*" matches the folder's own "." entry, so that
// it tells a folder from a file.
bool exists(const QString& name)
{
    const QFileInfo named(name);
    const QString pattern = named.fileName();
    if (!pattern.contains(u'*') && !pattern.contains(u'?'))
        return named.exists();
    if (!QFileInfo(named.path()).isDir())
        return false;
    if (pattern == u"*" || pattern == u"*.*")
        return true;
    return !QDir(named.path()).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty();
}

// The longest line the interpreter runs, after expansion.
constexpr qsizetype kLongestLine = 8191;

// A batch file reads its line before it looks at anything else: "%%" gives "%", and "%NAME%" gives
// the variable's value, "%errorlevel%" the status of the last program unless a variable has that name.
// A "%" that starts no such pair is kept as it stands. Nothing where the line grows past the longest
// the interpreter runs: the expansion stops there.
std::optional<QString> expandPercents(const QString& line, int errorLevel)
{
    QString expanded;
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
        const qsizetype close = line.indexOf(u'%', i + 1);
        const QString name = close < 0 ? QString() : line.mid(i + 1, close - i - 1);
        if (name.isEmpty() || name.contains(u' ')) {
            expanded += u'%';
            continue;
        }
        if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
            expanded += qEnvironmentVariable(name.toLocal8Bit().constData()).left(kLongestLine + 1);
        else if (name.compare(u"errorlevel", Qt::CaseInsensitive) == 0)
            expanded += QString::number(errorLevel);
        i = close;
    }
    if (expanded.size() > kLongestLine)
        return std::nullopt;
    return expanded;
}

// The leading word of a line, if it names a built-in command: letters up to a character that ends a
// command name. "cd" also ends at a separator or a dot, as in "cd\" and "cd..", "goto" at a colon.
QString builtinWord(QStringView line, qsizetype* length)
{
    qsizetype n = 0;
    while (n < line.size() && line.at(n).isLetter())
        ++n;
    const QString word = line.left(n).toString().toLower();
    const QChar next = n < line.size() ? line.at(n) : QChar(u' ');
    const bool blank = next == u' ' || next == u'\t';
    const bool folderStart = next == u'\\' || next == u'/' || next == u'.' || next == u'"';
    *length = n;
    if ((word == u"cd" || word == u"chdir") && (blank || folderStart))
        return QStringLiteral("cd");
    if ((word == u"del" || word == u"erase") && blank)
        return QStringLiteral("del");
    if (word == u"goto" && (blank || next == u':'))
        return word;
    if ((word == u"echo" || word == u"xcopy" || word == u"copy" || word == u"find" || word == u"pause" ||
         word == u"if" || word == u"start") &&
        blank)
        return word;
    return {};
}

// The next blank-separated word from `position` on, double quotes grouping and kept.
QStringView nextWord(QStringView text, qsizetype* position)
{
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

// The comparison of "if a OP b": "==" compares the texts as written; the other operations compare
// numbers as numbers where both sides are one (decimal, 0x hexadecimal or 0 octal), else texts.
bool compare(QStringView left, QStringView operation, QStringView right, Qt::CaseSensitivity cs)
{
    if (operation == u"==")
        return left.compare(right, cs) == 0;
    bool leftNumber = false;
    bool rightNumber = false;
    const qlonglong a = left.toLongLong(&leftNumber, 0);
    const qlonglong b = right.toLongLong(&rightNumber, 0);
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
    const QString text = line.trimmed();
    if (!text.startsWith(u':'))
        return {};
    qsizetype position = 1;
    return nextWord(text, &position).toString().toLower();
}

// How long a program ran, as a mapper reads it.
QString duration(qint64 milliseconds)
{
    if (milliseconds < 60000)
        return QString::number(double(milliseconds) / 1000, 'f', 1) + QStringLiteral(" s");
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

// How a signal ended a program: a fault of its own, or a stop from outside.
QString signalEnd(int signal)
{
    const bool crash =
        signal == SIGSEGV || signal == SIGABRT || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    return (crash ? QStringLiteral("crashed (signal %1)") : QStringLiteral("was stopped (signal %1)"))
        .arg(signal);
}

// The size of a file, 0 where there is none.
qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// Reads what a log gained past `from`, or the whole log where it was started afresh, in pieces.
void readLogSince(const QString& path, qint64 from, ToolFailureReader& reader)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return;
    if (log.size() >= from)
        log.seek(from);
    char buffer[65536];
    for (qint64 n = 0; (n = log.read(buffer, sizeof buffer)) > 0;)
        reader.addOutput(QByteArrayView(buffer, n));
    reader.endOutput();
}

// One redirection of a command: "[n]<name", "[n]>name", "[n]>>name" or "[n]>&m", n being the handle.
struct Redirection
{
    int handle = 1;
    QString file;
    bool append = false;
    int sameAs = -1; // the handle whose file it takes, for ">&m"
};

// Takes the redirections out of a command, outside double quotes, as the interpreter does before it
// runs it: a digit right before the operator names the handle. Nothing where an operator has no name.
std::optional<QList<Redirection>> takeRedirections(QString& command)
{
    QList<Redirection> found;
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (c == u'"')
            quoted = !quoted;
        if (quoted || (c != u'<' && c != u'>'))
            continue;
        Redirection redirection;
        redirection.handle = c == u'<' ? 0 : 1;
        qsizetype start = i;
        if (i > 0 && command.at(i - 1) >= u'0' && command.at(i - 1) <= u'9')
            redirection.handle = command.at(--start).digitValue();
        qsizetype end = i + 1;
        redirection.append = c == u'>' && end < command.size() && command.at(end) == u'>';
        end += redirection.append ? 1 : 0;
        while (end < command.size() && (command.at(end) == u' ' || command.at(end) == u'\t'))
            ++end;
        if (c == u'>' && end + 1 < command.size() && command.at(end) == u'&' &&
            command.at(end + 1).isDigit()) {
            redirection.sameAs = command.at(end + 1).digitValue();
            end += 2;
        } else {
            // The name ends at a blank or at the next operator, outside its quotes.
            for (bool inName = false; end < command.size(); ++end) {
                const QChar n = command.at(end);
                if (n == u'"')
                    inName = !inName;
                else if (!inName && QStringView(u" \t<>|&").contains(n))
                    break;
                redirection.file += n;
            }
            redirection.file.remove(u'"');
            if (redirection.file.isEmpty())
                return std::nullopt;
        }
        command.remove(start, end - start);
        i = start - 1;
        found << redirection;
    }
    return found;
}

// "nul", the interpreter's device that takes all and gives nothing, in any case and with its colon.
bool isNullDevice(const QString& name)
{
    return name.compare(u"nul", Qt::CaseInsensitive) == 0 || name.compare(u"nul:", Qt::CaseInsensitive) == 0;
}

// Points the console's own input, output and error at the files of a command's redirections, in their
// order, and back when it goes out of scope.
class Redirected
{
public:
    Redirected() = default;
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;
    ~Redirected()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int handle = 0; handle < 3; ++handle) {
            if (m_saved[handle] >= 0) {
                dup2(m_saved[handle], handle);
                close(m_saved[handle]);
            }
        }
    }

    // The interpreter's words where a file cannot be opened; empty where all were.
    QString apply(const QList<Redirection>& redirections)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (const Redirection& r : redirections) {
            int source = r.sameAs;
            if (r.sameAs < 0) {
                const int flags =
                    r.handle == 0 ? O_RDONLY : O_WRONLY | O_CREAT | (r.append ? O_APPEND : O_TRUNC);
                const QString name = isNullDevice(r.file) ? QStringLiteral("/dev/null") : fileHere(r.file);
                source = open(QFile::encodeName(name).constData(), flags | O_CLOEXEC, 0666);
                if (source < 0) {
                    if (errno != ENOENT)
                        return QStringLiteral("Access is denied.");
                    return r.handle == 0 ? QStringLiteral("The system cannot find the file specified.")
                                         : QStringLiteral("The system cannot find the path specified.");
                }
            }
            if (r.handle < 3) {
                if (m_saved[r.handle] < 0)
                    m_saved[r.handle] = fcntl(r.handle, F_DUPFD_CLOEXEC, 3);
                dup2(source, r.handle);
            }
            if (r.sameAs < 0)
                close(source);
        }
        return {};
    }

private:
    int m_saved[3] = {-1, -1, -1};
};

} // namespace

int ScriptConsole::run(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Flow flow = runLine(lines.at(i));
        if (flow == Flow::End)
            break;
        if (flow != Flow::Jump)
            continue;
        if (m_label == u"eof")
            break;
        // The search starts below the "goto" and goes round from the top, as the interpreter's does.
        qsizetype target = -1;
        for (qsizetype n = 1; n <= lines.size() && target < 0; ++n) {
            const qsizetype at = (i + n) % lines.size();
            if (labelOf(lines.at(at)) == m_label)
                target = at;
        }
        if (target < 0) {
            complain(QStringLiteral("The system cannot find the batch label specified - ") + m_label);
            m_errorLevel = 1;
            break;
        }
        i = target;
    }
    done();
    showSummary();
    // A process ends with 8 bits of status: one the interpreter gives beyond them (9009 for a command it
    // cannot run) still tells of a failure.
    return m_errorLevel >= 0 && m_errorLevel <= 255 ? m_errorLevel : 255;
}

ScriptConsole::Flow ScriptConsole::runLine(const QString& scriptLine)
{
    const std::optional<QString> expanded = expandPercents(scriptLine, m_errorLevel);
    if (!expanded) {
        complain(QStringLiteral("The input line is too long."));
        m_errorLevel = 1;
        return Flow::End;
    }
    QStringView line = QStringView(*expanded).trimmed();
    bool echoLine = m_echo;
    if (line.startsWith(u'@')) {
        echoLine = false;
        line = line.sliced(1).trimmed();
    }
    if (line.isEmpty() || line.startsWith(u':'))
        return Flow::Next;
    if (echoLine) {
        say(QString());
        say(currentFolder() + QLatin1Char('>') + line.toString());
    }
    return runCommand(line);
}

// Each "if" whose condition holds hands on the rest of the line, which is run in its place: nesting
// costs neither a copy of the line nor a call per level.
ScriptConsole::Flow ScriptConsole::runCommand(QStringView line)
{
    for (;;) {
        qsizetype length = 0;
        if (builtinWord(line, &length) != u"if")
            return runRedirected(line);
        const std::optional<QStringView> command = condition(line.sliced(length));
        if (!command)
            return Flow::End;
        if (command->isEmpty())
            return Flow::Next;
        line = *command;
    }
}

// A command's redirections apply to it alone, once the conditions before it hold.
ScriptConsole::Flow ScriptConsole::runRedirected(QStringView line)
{
    QString command = line.toString();
    const std::optional<QList<Redirection>> redirections = takeRedirections(command);
    if (!redirections) { // an error of syntax, which ends the script
        complain(QStringLiteral("The syntax of the command is incorrect."));
        m_errorLevel = 1;
        return Flow::End;
    }
    if (redirections->isEmpty())
        return runSimple(line);
    Redirected redirected;
    if (const QString refusal = redirected.apply(*redirections); !refusal.isEmpty()) {
        complain(refusal);
        m_errorLevel = 1;
        return Flow::Next;
    }
    m_outputToFile = std::any_of(redirections->cbegin(), redirections->cend(),
                                 [](const Redirection& r) { return r.handle == 1; });
    // Blanks left before the removed names stay, as "echo a >x" writes "a " with the interpreter.
    qsizetype start = 0;
    while (start < command.size() && (command.at(start) == u' ' || command.at(start) == u'\t'))
        ++start;
    const Flow flow = runSimple(QStringView(command).sliced(start));
    m_outputToFile = false;
    return flow;
}

// A command without conditions or redirections: a built-in one, else a program.
ScriptConsole::Flow ScriptConsole::runSimple(QStringView line)
{
    qsizetype length = 0;
    const QString word = builtinWord(line, &length);
    const QStringView rest = line.sliced(length);
    if (word == u"cd")
        changeFolder(rest);
    else if (word == u"echo")
        echo(rest);
    else if (word == u"goto")
        return jump(rest);
    else if (word == u"del")
        deleteFiles(rest);
    else if (word == u"xcopy")
        copyFile(rest);
    else if (word == u"copy")
        copyOne(rest);
    else if (word == u"find")
        findText(rest);
    else if (word == u"pause")
        pause();
    else if (word == u"start")
        startGame(rest);
    else
        runProgram(line.toString());
    return Flow::Next;
}

// "goto label" or "goto :label"; a "goto" without a label ends the script, as it does the interpreter's.
ScriptConsole::Flow ScriptConsole::jump(QStringView argument)
{
    qsizetype position = 0;
    m_label = nextWord(argument.toString().replace(u':', u' '), &position).toString().toLower();
    if (!m_label.isEmpty())
        return Flow::Jump;
    complain(QStringLiteral("No batch label specified to GOTO command."));
    m_errorLevel = 1;
    return Flow::End;
}

// "if [/i] [not] exist NAME command", "if [not] errorlevel N command" and "if [/i] [not] A OP B command",
// OP being == or one of equ, neq, lss, leq, gtr, geq. Gives the command to run, empty where the
// condition does not hold; nothing after an error of syntax, which ends the script.
std::optional<QStringView> ScriptConsole::condition(QStringView arguments)
{
    qsizetype position = 0;
    QStringView word = nextWord(arguments, &position);
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
    if (word.compare(u"/i", Qt::CaseInsensitive) == 0) {
        cs = Qt::CaseInsensitive;
        word = nextWord(arguments, &position);
    }
    bool negate = false;
    if (word.compare(u"not", Qt::CaseInsensitive) == 0) {
        negate = true;
        word = nextWord(arguments, &position);
    }

    bool holds = false;
    if (word.compare(u"exist", Qt::CaseInsensitive) == 0) {
        holds = exists(fileHere(unquoted(nextWord(arguments, &position))));
    } else if (word.compare(u"errorlevel", Qt::CaseInsensitive) == 0) {
        holds = m_errorLevel >= nextWord(arguments, &position).toInt();
    } else {
        static const QStringList operations{"equ", "neq", "lss", "leq", "gtr", "geq"};
        QStringView left = word;
        QStringView operation;
        QStringView right;
        if (const qsizetype equals = word.indexOf(u"=="); equals >= 0) {
            left = word.left(equals);
            operation = u"==";
            right = word.sliced(equals + 2);
            if (right.isEmpty())
                right = nextWord(arguments, &position);
        } else {
            operation = nextWord(arguments, &position);
            if (operation.startsWith(u"==")) {
                right = operation.sliced(2);
                operation = u"==";
            }
            if (right.isEmpty())
                right = nextWord(arguments, &position);
        }
        if (operation != u"==" && !operations.contains(operation.toString().toLower())) {
            complain(QStringLiteral("%1 was unexpected at this time.").arg(operation));
            return std::nullopt;
        }
        holds = compare(left, operation, right, cs);
    }

    if (holds == negate)
        return QStringView();
    return arguments.sliced(position).trimmed();
}

void ScriptConsole::changeFolder(QStringView argument)
{
    QString folder = argument.trimmed().toString();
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
    folder = fileHere(folder);
    const bool changed = QFileInfo(folder).isDir() && QDir::setCurrent(folder);
    if (!changed)
        complain(QStringLiteral("The system cannot find the path specified."));
    m_errorLevel = changed ? 0 : 1;
}

void ScriptConsole::echo(QStringView argument)
{
    const QString text = argument.mid(1).toString(); // after the blank that ends the word
    const QString setting = text.trimmed().toLower();
    if (setting == u"off" || setting == u"on")
        m_echo = setting == u"on";
    else if (setting.isEmpty())
        say(m_echo ? QStringLiteral("ECHO is on.") : QStringLiteral("ECHO is off."));
    else
        say(text);
}

// The script copies one file into one folder. Switches are the words "/" + a letter; /Q keeps the copy
// from naming the file, and an existing file in the folder is always replaced, as the script's /Y asks.
// A target that is a file is refused: it would be overwritten by a map meant for a folder.
void ScriptConsole::copyFile(QStringView arguments)
{
    static const QRegularExpression switchWord(QStringLiteral("^/[A-Za-z]$"));
    QStringList names;
    bool quiet = false;
    for (const QString& argument : SplitWindowsCommandLine(arguments.toString())) {
        if (switchWord.match(argument).hasMatch())
            quiet = quiet || argument.compare(u"/q", Qt::CaseInsensitive) == 0;
        else
            names << argument;
    }

    const QString source = names.value(0);
    const QFileInfo destination(fileHere(names.value(1)));
    const QString target = destination.filePath() + QLatin1Char('/') + QFileInfo(fileHere(source)).fileName();
    QString error;
    if (names.size() != 2)
        error = QStringLiteral("Invalid number of parameters");
    else if (!FileExists(fileHere(source)))
        error = QStringLiteral("File not found - ") + source;
    else if (!destination.exists())
        error = QStringLiteral("Invalid path");
    else if (!destination.isDir())
        error = QStringLiteral("%1 is a file, not a folder: nothing was copied.").arg(names.at(1));
    else if (QFileInfo(fileHere(source)) == QFileInfo(target))
        error = QStringLiteral("File cannot be copied onto itself");
    else if (!CopyFile(fileHere(source), target, &error) && error.isEmpty())
        error = QStringLiteral("%1 could not be copied").arg(source);
    if (!error.isEmpty()) {
        copyFailed(error);
        return;
    }
    if (!quiet)
        say(source);
    say(QStringLiteral("1 File(s) copied"));
    m_errorLevel = 0;
    m_copiedAfter = m_tools.size();
}

// xcopy's own words and status; the summary names the failed copy beside the programs.
void ScriptConsole::copyFailed(const QString& why)
{
    complain(why);
    say(QStringLiteral("0 File(s) copied"));
    m_errorLevel = 4;
    m_tools << ToolReport{QStringLiteral("xcopy"),
                          {},
                          QStringLiteral("failed with status 4, nothing was copied"),
                          false,
                          false,
                          {why},
                          {}};
}

// "copy [/y] source destination": one file, to a file or into a folder, replacing what is there. The
// script copies a leak's pointfile beside the source map so; the summary then names that copy.
void ScriptConsole::copyOne(QStringView arguments)
{
    // A switch is "/" and a letter (/y, /-y, /b): on this system a name may begin with "/" too.
    static const QRegularExpression switchWord(QStringLiteral("^/-?[A-Za-z]$"));
    QStringList names;
    for (const QString& argument : SplitWindowsCommandLine(arguments.toString())) {
        if (!switchWord.match(argument).hasMatch())
            names << argument;
    }
    const auto failed = [this](const QString& why) {
        complain(why);
        say(QStringLiteral("        0 file(s) copied."));
        m_errorLevel = 1;
    };
    if (names.size() != 2) {
        failed(QStringLiteral("The syntax of the command is incorrect."));
        return;
    }
    const QString source = fileHere(names.at(0));
    QString target = fileHere(names.at(1));
    if (QFileInfo(target).isDir())
        target += QLatin1Char('/') + QFileInfo(source).fileName();
    QString error;
    if (!FileExists(source))
        failed(QStringLiteral("The system cannot find the file specified."));
    else if (QFileInfo(target).exists() && QFileInfo(source) == QFileInfo(target))
        failed(QStringLiteral("The file cannot be copied onto itself."));
    else if (!CopyFile(source, target, &error))
        failed(error.isEmpty() ? QStringLiteral("Access is denied.") : error);
    else {
        say(QStringLiteral("        1 file(s) copied."));
        m_errorLevel = 0;
        m_copies.insert(QFileInfo(source).absoluteFilePath(),
                        QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()));
    }
}

// "del [/p] [/f] [/s] [/q] [/a[[:]attributes]] names...", the switches in any case and anywhere on the
// line, several in one word ("/q/f"), as the interpreter's del takes them: never as names. /p asks
// before each file, /f deletes read-only files too, /s also deletes the name in every folder below the
// name's folder, /q only quiets a question asked of wildcards, which this console does not expand; /a
// selects by attributes, of which only read-only (r, -r) means something here. A name not found, and a
// read-only file without /f, are reported, and leave the status of success: 0.
void ScriptConsole::deleteFiles(QStringView arguments)
{
    bool ask = false;
    bool force = false;
    bool below = false;
    std::optional<bool> readOnly; // what /a selects: read-only files, or files that are not
    QStringList names;
    for (const QString& argument : SplitWindowsCommandLine(arguments.toString())) {
        if (!argument.startsWith(u'/')) {
            names << argument;
            continue;
        }
        for (const QStringView given : QStringView(argument).sliced(1).split(u'/')) {
            static const QRegularExpression attributes(QStringLiteral("^a:?(-?[rhsail])*$"),
                                                       QRegularExpression::CaseInsensitiveOption);
            const QChar letter = given.isEmpty() ? QChar() : given.front().toLower();
            if (given.size() == 1 && QStringView(u"pfsq").contains(letter)) {
                ask = ask || letter == u'p';
                force = force || letter == u'f';
                below = below || letter == u's';
            } else if (attributes.match(given).hasMatch()) {
                const qsizetype r = given.indexOf(u'r', 1, Qt::CaseInsensitive);
                if (r >= 0)
                    readOnly = given.at(r - 1) != u'-';
            } else {
                complain(QStringLiteral("Invalid switch - \"%1\".").arg(given));
                m_errorLevel = 1;
                return;
            }
        }
    }
    if (names.isEmpty()) {
        complain(QStringLiteral("The syntax of the command is incorrect."));
        m_errorLevel = 1;
        return;
    }

    for (const QString& name : std::as_const(names)) {
        const QFileInfo named(fileHere(name));
        QStringList files;
        if (named.isFile())
            files << named.filePath();
        if (below)
            files << filesBelow(named.path(), named.fileName());
        if (readOnly)
            files.removeIf([&](const QString& file) { return isReadOnly(file) != *readOnly; });
        if (files.isEmpty()) {
            complain(QStringLiteral("Could Not Find ") + QDir::toNativeSeparators(named.filePath()));
            continue;
        }
        for (const QString& path : std::as_const(files)) {
            const QString shown = QDir::toNativeSeparators(path);
            if (ask) {
                write(stdout, shown + QStringLiteral(", Delete (Y/N)? "));
                if (readAnswer().compare(u"y", Qt::CaseInsensitive) != 0)
                    continue;
            }
            QFile file(path);
            if (isReadOnly(path) && !force)
                complain(shown + QStringLiteral("\nAccess is denied."));
            else if (!file.remove())
                complain(QStringLiteral("%1: %2").arg(shown, file.errorString()));
            else if (below)
                say(QStringLiteral("Deleted file - ") + shown);
        }
    }
    m_errorLevel = 0;
}

// "find [/v] [/c] [/n] [/i] "text" [names]": the lines of the named files, or of the input where no
// name is given, that hold the text (/v: that do not), in any case with /i; /n numbers them, /c only
// counts them. A file's lines come under its name in capitals. Status 0 where a line was found, 1 where
// none was, 2 for a name not found or a wrong command.
void ScriptConsole::findText(QStringView arguments)
{
    bool invert = false;
    bool countOnly = false;
    bool numbered = false;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
    std::optional<QString> text;
    QStringList names;
    qsizetype position = 0;
    for (QStringView word = nextWord(arguments, &position); !word.isEmpty();
         word = nextWord(arguments, &position)) {
        const QString lower = word.toString().toLower();
        if (lower == u"/v" || lower == u"/c" || lower == u"/n" || lower == u"/i") {
            invert = invert || lower == u"/v";
            countOnly = countOnly || lower == u"/c";
            numbered = numbered || lower == u"/n";
            cs = lower == u"/i" ? Qt::CaseInsensitive : cs;
        } else if (lower == u"/off" || lower == u"/offline") {
            continue;
        } else if (!text && word.size() >= 2 && word.startsWith(u'"') && word.endsWith(u'"')) {
            text = word.sliced(1, word.size() - 2).toString();
        } else if (text && !word.startsWith(u'/')) {
            names << unquoted(word);
        } else {
            complain(QStringLiteral("FIND: Parameter format not correct"));
            m_errorLevel = 2;
            return;
        }
    }
    if (!text) {
        complain(QStringLiteral("FIND: Parameter format not correct"));
        m_errorLevel = 2;
        return;
    }

    bool found = false;
    bool missing = false;
    const auto search = [&](QFile& in, const QString& name) {
        qint64 count = 0;
        if (!name.isEmpty() && !countOnly)
            say(QStringLiteral("\n---------- ") + name.toUpper());
        for (qint64 number = 1; !in.atEnd(); ++number) {
            QByteArray bytes = in.readLine();
            while (bytes.endsWith('\n') || bytes.endsWith('\r'))
                bytes.chop(1);
            const QString line = QString::fromLocal8Bit(bytes);
            if (line.contains(*text, cs) == invert)
                continue;
            ++count;
            if (!countOnly)
                say(numbered ? QStringLiteral("[%1]%2").arg(number).arg(line) : line);
        }
        if (countOnly)
            say(name.isEmpty() ? QString::number(count)
                               : QStringLiteral("\n---------- %1: %2").arg(name.toUpper()).arg(count));
        found = found || count > 0;
    };
    if (names.isEmpty()) {
        QFile in;
        if (in.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            search(in, {});
    }
    for (const QString& name : std::as_const(names)) {
        QFile in(fileHere(name));
        if (QFileInfo(in.fileName()).isFile() && in.open(QIODevice::ReadOnly)) {
            search(in, name);
        } else {
            complain(QStringLiteral("File not found - ") + name.toUpper());
            missing = true;
        }
    }
    m_errorLevel = missing ? 2 : found ? 0 : 1;
}

ScriptConsole::ScriptConsole(std::function<void()> whenDone) : m_whenDone(std::move(whenDone)) {}

void ScriptConsole::done()
{
    if (m_whenDone)
        std::exchange(m_whenDone, nullptr)();
}

void ScriptConsole::pause()
{
    done();
    showSummary();
    write(stdout, QStringLiteral("Press any key to continue . . . "));
    readOneKey();
    say(QString());
}

// Only the form the compile script writes, which starts the game after a good compile:
// start "" /min /d "<folder>" "<program>" <arguments>. The game is started as the window's "Run Map"
// starts it, through the same launcher, and not waited for.
void ScriptConsole::startGame(QStringView arguments)
{
    const auto quoted = [](QStringView word) {
        return word.size() >= 2 && word.startsWith(u'"') && word.endsWith(u'"') && word.count(u'"') == 2;
    };
    qsizetype position = 0;
    const QStringView title = nextWord(arguments, &position);
    const QStringView minimised = nextWord(arguments, &position);
    const QStringView folderSwitch = nextWord(arguments, &position);
    const QStringView folder = nextWord(arguments, &position);
    const QStringView program = nextWord(arguments, &position);
    if (title != u"\"\"" || minimised.compare(u"/min", Qt::CaseInsensitive) != 0 ||
        folderSwitch.compare(u"/d", Qt::CaseInsensitive) != 0 || !quoted(folder) || !quoted(program) ||
        program.size() == 2) {
        complain(QStringLiteral("The syntax of the command is incorrect."));
        m_errorLevel = 1;
        return;
    }

    LaunchRequest request;
    request.kind = LaunchKind::Program;
    request.program = unquoted(program);
    request.nativeArguments = arguments.sliced(position).trimmed().toString();
    request.arguments = SplitWindowsCommandLine(request.nativeArguments);
    request.style = WindowStyle::MinimisedWithFocus;
    request.workingFolder = unquoted(folder);
    QString error;
    if (!SystemLauncher().LaunchCommand(request, &error)) {
        complain(error);
        m_errorLevel = 9009;
        return;
    }
    m_errorLevel = 0;
}

// The program is looked up in the current folder only, as the script starts its tools by bare name
// there: "X.exe" itself, else a native build "X" beside it. A Windows program runs through Wine.
void ScriptConsole::runProgram(const QString& line)
{
    QStringList arguments = SplitWindowsCommandLine(line);
    if (arguments.isEmpty())
        return;
    const QString name = arguments.takeFirst();
    ToolReport report{name, {}, {}, false, false, {}, {}};
    const auto keep = [this](const ToolReport& ended) {
        if (!m_outputToFile)
            m_tools << ended;
    };
    m_errorLevel = 9009; // what the interpreter gives for a command it cannot run

    QString program = FindScriptProgram(QDir::currentPath(), name);
    if (program.isEmpty()) {
        complain(
            QStringLiteral("'%1' is not recognized as an internal or external command, operable program or "
                           "batch file.")
                .arg(name));
        report.outcome = QStringLiteral("not found");
        keep(report);
        return;
    }
    const ToolArguments given = ArgumentsFor(name, program, arguments, QThread::idealThreadCount());
    arguments = given.arguments;
    if (given.estimateLeftOut && !m_estimateNoted) {
        say(QStringLiteral(
            "Native builds of the tools show their estimate anyway and reject -estimate: it is "
            "left out for them."));
        m_estimateNoted = true;
    }
    report.updatesEntities = arguments.contains(QStringLiteral("-onlyents"), Qt::CaseInsensitive);
    const QString file = QFileInfo(program).fileName();
    if (!HowToStart(program, arguments)) {
        complain(NeedsWineText(QLatin1Char('\'') + name + QLatin1Char('\'')));
        report.outcome = QStringLiteral("could not be started without Wine");
        keep(report);
        return;
    }
    const bool throughWine = QFileInfo(program).fileName() != file;

    // Where the program writes its log, its error file and a leak's pointfile: beside the map it is given.
    QString mapBase;
    for (const QString& argument : std::as_const(arguments)) {
        if (argument.endsWith(QStringLiteral(".map"), Qt::CaseInsensitive))
            mapBase = fileHere(argument.chopped(4));
    }
    const QString logFile = mapBase + QStringLiteral(".log");
    const qint64 logStart = mapBase.isEmpty() ? 0 : sizeOf(logFile);

    // The tool writes straight to this console, so its output shows as it comes; its words on what went
    // wrong are picked out of it line by line.
    ToolFailureReader reader;
    QElapsedTimer clock;
    clock.start();
    const ToolEnd end = RunInTerminal(program, arguments, [&](QByteArrayView bytes) {
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        reader.addOutput(bytes);
    });
    reader.endOutput();
    report.ran =
        QStringLiteral("ran %1%2, %3")
            .arg(file, throughWine ? QStringLiteral(" through wine") : QString(), duration(clock.elapsed()));

    const bool errorFile = !mapBase.isEmpty() && QFileInfo(mapBase + QStringLiteral(".err")).isFile();
    const QString ownEnd =
        reader.leaks() ? QStringLiteral("the map leaks") : QStringLiteral("stopped by an error");
    switch (end.kind) {
    case ToolEnd::Kind::NotStarted:
        complain(QStringLiteral("'%1' could not be run: %2").arg(name, end.reason));
        report.ran.clear();
        report.outcome = QStringLiteral("could not be started: ") + end.reason;
        break;
    case ToolEnd::Kind::Signalled:
        m_errorLevel = 128 + end.code;
        // A tool that dies after printing its own error failed for that error.
        report.outcome = reader.hasCause() ? ownEnd + QStringLiteral(", then it ") + signalEnd(end.code)
                                           : signalEnd(end.code);
        break;
    case ToolEnd::Kind::Exited:
        m_errorLevel = end.code;
        report.ok = end.code == 0 && !errorFile;
        if (report.ok)
            report.outcome = QStringLiteral("ok");
        else if (end.code != 0 && !reader.leaks())
            report.outcome = QStringLiteral("failed with status %1").arg(end.code);
        else
            report.outcome = ownEnd;
        break;
    }
    if (!report.ok) {
        const QString pointfile = mapBase.isEmpty() ? QString() : mapBase + QStringLiteral(".pts");
        if (QFileInfo(pointfile).isFile())
            report.pointfile = QDir::toNativeSeparators(pointfile);
        report.cause = reader.causeLines(report.pointfile, currentFolder());
        if (report.cause.isEmpty() && !mapBase.isEmpty()) {
            // Said only in the log, where a tool's output went elsewhere.
            ToolFailureReader logReader;
            readLogSince(logFile, logStart, logReader);
            report.cause = logReader.causeLines({}, currentFolder());
        }
    }
    keep(report);
}

void ScriptConsole::showSummary()
{
    if (m_summaryShown || m_tools.isEmpty())
        return;
    m_summaryShown = true;

    // An entity update keeps the map of the compile before, and only hlcsg's result decides its copy: the
    // tools after it have no work files of a full compile and fail, which is no fault of the map.
    const auto update = std::find_if(m_tools.cbegin(), m_tools.cend(),
                                     [](const ToolReport& tool) { return tool.updatesEntities && tool.ok; });
    const qsizetype updated = update - m_tools.cbegin();
    const bool updateCopied =
        update != m_tools.cend() && m_copiedAfter > updated &&
        std::any_of(update, m_tools.cend(), [](const ToolReport& tool) { return !tool.ok; });

    say(QString());
    say(QStringLiteral("How each program ended:"));
    for (qsizetype i = 0; i < m_tools.size(); ++i) {
        const ToolReport& tool = m_tools.at(i);
        const QString ran = tool.ran.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tool.ran);
        say(QStringLiteral("  %1%2: %3").arg(tool.name, ran, tool.outcome));
        // After an entity update the tool's own words suffice; there is nothing to mend.
        QStringList cause = updateCopied && i > updated ? tool.cause.mid(0, 1) : tool.cause;
        // The pointfile to load is the one the script put beside the map, where the editor looks.
        const QString copy = tool.pointfile.isEmpty()
                                 ? QString()
                                 : m_copies.value(QFileInfo(tool.pointfile).absoluteFilePath());
        if (!copy.isEmpty())
            cause.replaceInStrings(LeakAdvice(tool.pointfile), LeakAdvice(copy));
        for (const QString& line : cause)
            say(QStringLiteral("      ") + line);
    }
    if (updateCopied) {
        say(QStringLiteral("OnlyEnts: %1 updated the entities of the map compiled before, in place, and its "
                           "result alone decides the copy.")
                .arg(update->name));
        say(QStringLiteral("The tools after it fail for want of the work files of a full compile, which "
                           "leaves that map as it is: it was copied."));
    }
}

} // namespace vbc
