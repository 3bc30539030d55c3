#include "console/interpreter.h"

#include "console/consoleio.h"
#include "console/scripttext.h"
#include "core/commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>
#include <utility>

namespace vbc {
namespace {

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

} // namespace

ScriptInterpreter::ScriptInterpreter(ConsoleIo& console, ScriptHost& host, const QString& folder,
                                     std::function<void()> whenDone)
    : m_console(console), m_host(host), m_handles(console), m_folder(QFileInfo(folder).canonicalFilePath()),
      m_whenDone(std::move(whenDone))
{
    if (m_folder.isEmpty())
        m_folder = QDir::cleanPath(folder);
}

int ScriptInterpreter::run(const QStringList& lines)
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
    // A process ends with 8 bits of status: one the interpreter gives beyond them (9009 for a command it
    // cannot run) still tells of a failure.
    return m_errorLevel >= 0 && m_errorLevel <= 255 ? m_errorLevel : 255;
}

ScriptInterpreter::Flow ScriptInterpreter::runLine(const QString& scriptLine)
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
        say(shownFolder() + QLatin1Char('>') + line.toString());
    }
    return runCommand(line);
}

// Each "if" whose condition holds hands on the rest of the line, which is run in its place: nesting
// costs neither a copy of the line nor a call per level.
ScriptInterpreter::Flow ScriptInterpreter::runCommand(QStringView line)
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
ScriptInterpreter::Flow ScriptInterpreter::runRedirected(QStringView line)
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
    StandardHandles redirected = m_handles;
    if (const QString refusal = redirected.redirect(*redirections, m_folder); !refusal.isEmpty()) {
        redirected.complain(refusal); // where the handles it could open already point
        m_errorLevel = 1;
        return Flow::Next;
    }
    std::swap(m_handles, redirected);
    m_outputToFile = std::any_of(redirections->cbegin(), redirections->cend(),
                                 [](const Redirection& r) { return r.handle == 1; });
    // Blanks left before the removed names stay, as "echo a >x" writes "a " with the interpreter.
    qsizetype start = 0;
    while (start < command.size() && (command.at(start) == u' ' || command.at(start) == u'\t'))
        ++start;
    const Flow flow = runSimple(QStringView(command).sliced(start));
    m_outputToFile = false;
    std::swap(m_handles, redirected);
    return flow;
}

// A command without conditions or redirections: a built-in one, else a program.
ScriptInterpreter::Flow ScriptInterpreter::runSimple(QStringView line)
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
    else if (word == u"title")
        m_console.setTitle(rest.trimmed().toString());
    else
        runProgram(line.toString());
    return Flow::Next;
}

// "goto label" or "goto :label"; a "goto" without a label ends the script, as it does the interpreter's.
ScriptInterpreter::Flow ScriptInterpreter::jump(QStringView argument)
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
std::optional<QStringView> ScriptInterpreter::condition(QStringView arguments)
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

void ScriptInterpreter::changeFolder(QStringView argument)
{
    QString folder = argument.trimmed().toString();
    if (folder.size() >= 2 && folder.startsWith(u'"') && folder.endsWith(u'"'))
        folder = folder.mid(1, folder.size() - 2);
    else
        folder.remove(u'"');

    if (folder.isEmpty()) {
        say(shownFolder());
        return;
    }
    if (folder == u"\\")
        folder = QDir::rootPath();
    // The folder as the system names it once it is the current one: its links followed.
    const QFileInfo named(fileHere(folder));
    const bool changed = named.isDir() && access(QFile::encodeName(named.filePath()).constData(), X_OK) == 0;
    if (changed)
        m_folder = named.canonicalFilePath();
    else
        complain(QStringLiteral("The system cannot find the path specified."));
    m_errorLevel = changed ? 0 : 1;
}

void ScriptInterpreter::echo(QStringView argument)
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

void ScriptInterpreter::pause()
{
    done();
    m_handles.write(1, "Press any key to continue . . . ");
    m_handles.waitForKey();
    say(QString());
}

// Only the form the compile script writes, which starts the game after a good compile:
// start "" /min /d "<folder>" "<program>" <arguments>. The game is started as the window's "Run Map"
// starts it, through the same launcher, and not waited for.
void ScriptInterpreter::startGame(QStringView arguments)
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
    if (!m_host.startProgram(request, &error)) {
        complain(error);
        m_errorLevel = 9009;
        return;
    }
    m_errorLevel = 0;
}

void ScriptInterpreter::runProgram(const QString& line)
{
    QStringList arguments = SplitWindowsCommandLine(line);
    if (arguments.isEmpty())
        return;
    const QString name = arguments.takeFirst();
    const std::optional<int> status =
        m_host.runProgram({name, arguments, m_folder, m_outputToFile}, m_handles);
    if (!status) {
        complain(
            QStringLiteral("'%1' is not recognized as an internal or external command, operable program or "
                           "batch file.")
                .arg(name));
    }
    m_errorLevel = status.value_or(9009); // what the interpreter gives for a command it cannot run
}

void ScriptInterpreter::done()
{
    if (!std::exchange(m_done, true) && m_whenDone)
        m_whenDone();
    for (const QString& line : m_host.summary())
        say(line);
}

QString ScriptInterpreter::fileHere(const QString& name) const
{
    return fileIn(m_folder, name);
}

QString ScriptInterpreter::shownFolder() const
{
    return QDir::toNativeSeparators(m_folder);
}

} // namespace vbc
