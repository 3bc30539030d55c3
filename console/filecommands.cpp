// The interpreter's commands on files: xcopy, copy, del and find.
#include "console/interpreter.h"

#include "console/scripttext.h"
#include "core/commandline.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <utility>

namespace vbc {
namespace {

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
QString readAnswer(const StandardHandles& handles)
{
    QByteArray answer;
    char c = 0;
    while (handles.read(&c, 1) == 1 && c != '\n')
        answer += c;
    return QString::fromLocal8Bit(answer).trimmed();
}

// Hands on each line that `read` gives, without its end: a line ends at LF, and the CRs before it go too.
void forEachLine(const std::function<qint64(char*, qint64)>& read,
                 const std::function<void(const QByteArray&)>& take)
{
    const auto line = [&take](QByteArray bytes) {
        while (bytes.endsWith('\r'))
            bytes.chop(1);
        take(bytes);
    };
    QByteArray pending;
    char buffer[65536];
    for (qint64 n = 0; (n = read(buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, n);
        qsizetype start = 0;
        for (qsizetype end = 0; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
            line(pending.sliced(start, end - start));
        pending.remove(0, start);
    }
    if (!pending.isEmpty())
        line(pending);
}

} // namespace

// The script copies one file into one folder. Switches are the words "/" + a letter; /Q keeps the copy
// from naming the file, and an existing file in the folder is always replaced, as the script's /Y asks.
// A target that is a file is refused: it would be overwritten by a map meant for a folder.
void ScriptInterpreter::copyFile(QStringView arguments)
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
        complain(error);
        say(QStringLiteral("0 File(s) copied"));
        m_errorLevel = 4;
    } else {
        if (!quiet)
            say(source);
        say(QStringLiteral("1 File(s) copied"));
        m_errorLevel = 0;
    }
    m_host.copyEnded(error);
}

// "copy [/y] source destination": one file, to a file or into a folder, replacing what is there.
void ScriptInterpreter::copyOne(QStringView arguments)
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
    }
}

// "del [/p] [/f] [/s] [/q] [/a[[:]attributes]] names...", the switches in any case and anywhere on the
// line, several in one word ("/q/f"), as the interpreter's del takes them: never as names. /p asks
// before each file, /f deletes read-only files too, /s also deletes the name in every folder below the
// name's folder, /q only quiets a question asked of wildcards, which this console does not expand; /a
// selects by attributes, of which only read-only (r, -r) means something here. A name not found, and a
// read-only file without /f, are reported, and leave the status of success: 0.
void ScriptInterpreter::deleteFiles(QStringView arguments)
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
                m_handles.write(1, (shown + QStringLiteral(", Delete (Y/N)? ")).toLocal8Bit());
                if (readAnswer(m_handles).compare(u"y", Qt::CaseInsensitive) != 0)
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
void ScriptInterpreter::findText(QStringView arguments)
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
    const auto search = [&](const std::function<qint64(char*, qint64)>& read, const QString& name) {
        qint64 count = 0;
        if (!name.isEmpty() && !countOnly)
            say(QStringLiteral("\n---------- ") + name.toUpper());
        qint64 number = 0;
        forEachLine(read, [&](const QByteArray& bytes) {
            ++number;
            const QString line = QString::fromLocal8Bit(bytes);
            if (line.contains(*text, cs) == invert)
                return;
            ++count;
            if (!countOnly)
                say(numbered ? QStringLiteral("[%1]%2").arg(number).arg(line) : line);
        });
        if (countOnly)
            say(name.isEmpty() ? QString::number(count)
                               : QStringLiteral("\n---------- %1: %2").arg(name.toUpper()).arg(count));
        found = found || count > 0;
    };
    if (names.isEmpty())
        search([this](char* data, qint64 size) { return m_handles.read(data, size); }, {});
    for (const QString& name : std::as_const(names)) {
        QFile in(fileHere(name));
        if (QFileInfo(in.fileName()).isFile() && in.open(QIODevice::ReadOnly)) {
            search([&in](char* data, qint64 size) { return qMax<qint64>(in.read(data, size), 0); }, name);
        } else {
            complain(QStringLiteral("File not found - ") + name.toUpper());
            missing = true;
        }
    }
    m_errorLevel = missing ? 2 : found ? 0 : 1;
}

} // namespace vbc
