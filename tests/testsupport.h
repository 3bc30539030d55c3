#pragma once

// Stand-ins for what would open a window or start a program, shared by the tests.
#include "services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

class QWidget;

namespace vbc::test {

class RecordingLauncher : public Launcher
{
public:
    QList<LaunchRequest> launched;
    bool fail = false;

    bool LaunchCommand(const LaunchRequest& request, QString* error) override
    {
        if (fail) {
            if (error)
                *error = QStringLiteral("%1 could not be started: refused by the test").arg(request.program);
            return false;
        }
        launched << request;
        return true;
    }
};

class RecordingMessages : public MessageSink
{
public:
    QStringList shown;
    void ShowMessage(const QString& text) override { shown << text; }
};

// A temporary program folder with a recording launcher and message sink.
struct Fixture
{
    QTemporaryDir dir;
    RecordingLauncher launcher;
    RecordingMessages messages;
    Services services{QDir::toNativeSeparators(dir.path()), launcher, messages};

    QString path(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }

    // Table texts write %1 for the temporary folder.
    QString inFolder(QString text) const { return text.replace(QStringLiteral("%1"), dir.path()); }

    QString writeFile(const QString& name, const QByteArray& bytes = "x") const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return file;
    }

    QString makeFolder(const QString& name) const
    {
        QDir().mkpath(dir.filePath(name));
        return path(name);
    }
};

// Makes a written file a program: how the tests put stand-in tools in place.
inline QString makeExecutable(const QString& path)
{
    QFile::setPermissions(path,
                          QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

// What the stand-in tools say of their build, after their name: "hlrad v3.4 test build linux". The
// Windows builds of the real tools say "64-bit" there.
#ifdef Q_OS_WIN
inline const QString kStandInBuild = QStringLiteral("v3.4 test build 64-bit");
#else
inline const QString kStandInBuild = QStringLiteral("v3.4 test build linux");
#endif

// Where the tests find the C++ stand-in program, which the Windows build places beside them.
inline QString StandInProgram()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/standin_tool.exe");
}

// A stand-in for one of the four compile tools that behaves as the real tools do (the facts are those
// of the real tools' README, and their source where it was unclear): on Linux a shell script, on
// Windows the C++ stand-in with this set-up appended (see standin_tool.cpp). Started with no arguments it
// prints its version line and its usage, which lists `listed`, and exits with 1; a Windows build first
// warns that it has no console to open where it has none. A switch of `refused` ends it at once: first
// line `Unknown option "-x"`, then the usage, status 1, no file touched. Without a map (its last
// argument, ending in ".map") it says "No mapfile specified". With a map: hlcsg removes an old
// "<map>.err", starts "<map>.log" and leaves hlbsp its work file "<map>.p0", or with -onlyents updates
// the existing "<map>.bsp" in place ("ents;"); hlbsp fails with "Error: Can't open <map>.p0" without that
// file, else removes it and writes "<map>.prt"; hlvis needs the ".prt"; hlvis and hlrad refuse to run
// while "<map>.err" exists. Errors go to the output, the log and "<map>.err". Each tool but hlcsg that
// succeeds adds "<its name>;" to "<map>.bsp". `fault` makes it fail as the real tools were seen to fail
// (see faultSteps()). Each start is recorded in `record`, where one is named: its own name, then each
// argument in brackets.
struct ToolStandIn
{
    explicit ToolStandIn(QString name, QStringList listedSwitches = {}, QStringList refusedSwitches = {})
        : tool(std::move(name)), listed(std::move(listedSwitches)), refused(std::move(refusedSwitches))
    {
    }

    QString tool;
    QStringList listed;             // the usage's switch words, a default after "=": "-bounce=8"
    QStringList refused;            // switches it answers "Unknown option" to
    QString fault;                  // see faultSteps(); empty for none
    QString record;                 // a file to record each start in; none when empty
    QString build = kStandInBuild;  // what its version line says after its name
    QString hangsOn;                // hangs when its first argument is this; "*": whenever started
    bool windows = false;           // begins with "MZ", and is then started through a stand-in wine
    bool recordsFolder = false;     // the record also gives the folder it ran in: " in <folder>"
    bool checksEmptyFolder = false; // records "not empty" where it is given arguments in a folder that is
    bool noUsage = false;           // prints "Segmentation fault" and nothing else, status 139
    bool floods = false;            // prints "y" lines without end after its usage
    bool waits = false;             // waits after its usage, as for a key
    QByteArray atStart;             // shell lines run first, after the record (not on Windows)

    // How each fault shows: lines said (to the output and the log), lines failed with (also to
    // "<map>.err"), a pointfile written, an exit status, a crash by a signal.
    struct Step
    {
        const char* kind; // "say", "fail", "pointfile", "exit", "crash"
        QByteArray text;
    };
    static QList<Step> faultSteps(const QString& fault)
    {
        const QList<Step> leak{
            {"say", "Warning: === LEAK in hull 0 ==="},
            {"say", "Entity light @ (  40,   8, 200)"},
            {"fail", "Error: "},
            {"fail", "  A LEAK is a hole in the map, where the inside of it is exposed to the"},
            {"fail", "(unwanted) outside region.  The entity listed in the error is just a helpful"},
            {"say", ""},
            {"say", "Leak pointfile generated"},
            {"pointfile", "40 8 200"}};
        if (fault == u"leak")
            return leak;
        if (fault == u"leak, then a crash")
            return leak + QList<Step>{{"crash", "SEGV"}};
        if (fault == u"error alone")
            return {{"fail", "Error: "},
                    {"fail", "  The map holds no entity at all."},
                    {"fail", "It cannot be compiled."},
                    {"exit", "1"}};
        if (fault == u"error, then a crash")
            return {{"fail", "Error: Exceeded MAX_MAP_CLIPNODES"},
                    {"fail", "Description: The map has a problem which must be fixed"},
                    {"fail",
                     "Howto Fix: Check the file http://www.zhlt.info/common-mapping-problems.html for a "
                     "detailed explanation of this problem"},
                    {"crash", "SEGV"}};
        if (fault == u"missing wad")
            return {{"fail", "Error: Could not open wad file /maps/gone.wad"},
                    {"fail", "Error: Could not find WAD file"},
                    {"fail", "Description: The compile tools could not locate a wad file that the map was "
                             "referencing."},
                    {"fail", "Howto Fix: Make sure the wad's listed in the level editor actually all exist"},
                    {"exit", "1"}};
        if (fault == u"too many textures")
            return {{"fail", "Error: Exceeded MAX_MAP_TEXTURES"},
                    {"fail", "Description: The maximum number of textures for a map has been reached"},
                    {"fail", "Howto Fix: self explanitory"},
                    {"exit", "1"}};
        if (fault == u"killed")
            return {{"crash", "KILL"}};
        return {};
    }

    // A text in single quotes for the shell.
    static QByteArray quoted(QByteArray text) { return '\'' + text.replace("'", "'\\''") + '\''; }

    static QByteArray shellLines(const QList<Step>& steps)
    {
        QByteArray lines;
        for (const Step& step : steps) {
            const QByteArray kind = step.kind;
            if (kind == "pointfile")
                lines += "echo " + quoted(step.text) + " > \"$base.pts\"\n";
            else if (kind == "crash")
                lines += "kill -" + step.text + " $$\n";
            else
                lines += kind + ' ' + (kind == "exit" ? step.text : quoted(step.text)) + '\n';
        }
        return lines;
    }

    QByteArray usage() const
    {
        const QByteArray name = tool.toUtf8();
        QByteArray usage = name + ' ' + build.toUtf8() + "\n\n-= " + name + " Options =-\n\n";
        for (const QString& entry : listed) {
            const QByteArray word = entry.section(u'=', 0, 0).toUtf8();
            const QByteArray given = entry.section(u'=', 1).toUtf8();
            usage += "    " + word + QByteArray(qMax(1, 20 - int(word.size())), ' ') + ": does a thing" +
                     (given.isEmpty() ? QByteArray() : " (default " + given + ")") + "\n";
        }
        usage += "    mapfile             : The mapfile to compile\n";
        return usage;
    }

    QByteArray script() const
    {
        QByteArray script = windows ? "MZ=1\n" : "#!/bin/sh\n";
        script += "tool=${0##*/}; tool=${tool%.exe}\n";
        if (!record.isEmpty()) {
            script += "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done;";
            if (recordsFolder)
                script += " printf ' in %s' \"$PWD\";";
            script += " echo; } >> '" + record.toUtf8() + "'\n";
        }
        if (checksEmptyFolder)
            script +=
                "[ $# -eq 0 ] || [ -z \"$(ls -A)\" ] || echo 'not empty' >> '" + record.toUtf8() + "'\n";
        if (hangsOn == u"*")
            script += "exec sleep 30\n";
        else if (!hangsOn.isEmpty())
            script += "[ \"$1\" != " + hangsOn.toUtf8() + " ] || exec sleep 30\n";
        if (noUsage)
            script += "echo 'Segmentation fault'\nexit 139\n";
        script +=
            atStart + "usage() { cat <<'EOF'\n" + usage() +
            "EOF\n}\n"
            "say() { printf '%s\\n' \"$@\"; [ -z \"$base\" ] || printf '%s\\n' \"$@\" >> \"$base.log\"; }\n"
            "fail() { say \"$@\"; printf \"$tool: %s\\n\" \"$@\" >> \"$base.err\"; }\n"
            "[ $# -eq 0 ] && { usage; " +
            (floods  ? "exec yes"
             : waits ? "exec sleep 30"
                     : "exit 1") +
            "; }\n"
            "for a in \"$@\"; do case ' " +
            refused.join(u' ').toUtf8() +
            " ' in *\" $a \"*) echo \"Unknown option \\\"$a\\\"\"; usage; exit 1;; esac; map=$a; done\n"
            "case $map in *.map) ;; *) echo 'No mapfile specified'; usage; exit 1;; esac\n"
            "base=${map%.map}\n"
            "case $tool in\n"
            "hlcsg) rm -f \"$base.err\"; echo \"hlcsg v3.4 test build\" > \"$base.log\"\n"
            "  case \" $* \" in *' -onlyents '*) [ -f \"$base.bsp\" ] || { fail \"Error: Error opening "
            "$base.bsp: No such file or directory\"; exit 1; }; printf 'ents;' >> \"$base.bsp\";;\n"
            "  *) : > \"$base.p0\";; esac;;\n"
            "hlbsp) [ -f \"$base.p0\" ] || { fail \"Error: Can't open $base.p0\"; exit 1; }\n"
            "  rm -f \"$base.p0\" \"$base.bsp\"; : > \"$base.prt\";;\n"
            "hlvis|hlrad) if [ -f \"$base.err\" ]; then say '>> There was a problem compiling the "
            "map.' \">> Check the file $base.log for the cause.\"; exit 1; fi;;\n"
            "esac\n"
            "[ $tool != hlvis ] || [ -f \"$base.prt\" ] || { fail \"Error: Portal file '$base.prt' does "
            "not exist, cannot vis the map\"; exit 1; }\n" +
            shellLines(faultSteps(fault)) + "[ $tool = hlcsg ] || printf '%s;' $tool >> \"$base.bsp\"\n";
        return script;
    }

    // The set-up that the C++ stand-in reads from the end of its own file.
    QByteArray setUp() const
    {
        QByteArray lines;
        for (const QByteArray& line : usage().split('\n'))
            lines += "usage " + line + '\n';
        lines.chop(QByteArrayLiteral("usage \n").size()); // the usage ended with its line end
        for (const QString& word : refused)
            lines += "refuse " + word.toUtf8() + '\n';
        if (!record.isEmpty())
            lines += "record " + QDir::toNativeSeparators(record).toUtf8() + '\n';
        if (recordsFolder)
            lines += "records folder\n";
        if (checksEmptyFolder)
            lines += "checks empty folder\n";
        if (hangsOn == u"*")
            lines += "hangs\n";
        else if (!hangsOn.isEmpty())
            lines += "hangs on " + hangsOn.toUtf8() + '\n';
        if (noUsage)
            lines += "no usage\n";
        if (floods)
            lines += "floods\n";
        if (waits)
            lines += "waits\n";
        for (const Step& step : faultSteps(fault))
            lines += QByteArray(step.kind) + ' ' + step.text + '\n';
        return lines + QByteArray::number(lines.size()).rightJustified(8, '0') + "VBCSTAND";
    }

    // The program file: the script, or on Windows the C++ stand-in with its set-up.
    QByteArray program() const
    {
#ifdef Q_OS_WIN
        return readAllOf(StandInProgram()) + setUp();
#else
        return script();
#endif
    }

    // Where the tests write a tool: "<tool>.exe", or a native build "<tool>" where `native` and
    // the system runs one.
    QString fileName(bool native = false) const
    {
#ifdef Q_OS_WIN
        Q_UNUSED(native);
        return tool + QStringLiteral(".exe");
#else
        return native ? tool : tool + QStringLiteral(".exe");
#endif
    }

private:
    static QByteArray readAllOf(const QString& path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

// A stand-in whose usage lists each of `words` but `omitted`, -bounce with a default of 8, and that
// refuses `refused`.
inline ToolStandIn ListingStandIn(const QString& tool, const QStringList& words,
                                  const QStringList& omitted = {}, const QStringList& refused = {})
{
    ToolStandIn made{tool, {}, refused};
    for (const QString& word : words) {
        if (!omitted.contains(word))
            made.listed << (word == u"-bounce" ? QStringLiteral("-bounce=8") : word);
    }
    return made;
}

// Stand-ins for tools that print without measure when they are asked for their usage: hlcsg prints
// 200 MB of usage lines and ends, hlbsp dots without end and without a line end, hlvis usage lines
// without end; hlrad lists three switches, so that each other switch of its line is tried, and each try
// prints 200 MB.
inline void WriteFloodingTools(const Fixture& f)
{
    const QByteArray usageLine = "'    -flood #         : floods its asker (default 1)'";
    const QByteArray twoHundredMB = "yes " + usageLine + " | head -c 200000000\n";
    makeExecutable(f.writeFile(QStringLiteral("hlcsg.exe"), "#!/bin/sh\n" + twoHundredMB));
    makeExecutable(f.writeFile(QStringLiteral("hlbsp.exe"), "#!/bin/sh\nexec tr '\\0' . < /dev/zero\n"));
    makeExecutable(f.writeFile(QStringLiteral("hlvis.exe"), "#!/bin/sh\nexec yes " + usageLine + "\n"));
    ToolStandIn rad{QStringLiteral("hlrad"), {"-extra", "-bounce=8", "-chop"}};
    rad.atStart = "[ $# -eq 0 ] || { " + twoHundredMB.trimmed() + "; exit 1; }\n";
    makeExecutable(f.writeFile(QStringLiteral("hlrad.exe"), rad.script()));
}

// The resident memory of a process in KiB, or its peak with "VmHWM:"; -1 where it cannot be read.
inline long ResidentKiB(qint64 pid = 0, const char* field = "VmRSS:")
{
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A stand-in for a program that only records its start, as ToolStandIn does with a folder, and ends with
// `exitCode`.
inline QByteArray RecorderScript(const QString& record, int exitCode = 0)
{
    return "#!/bin/sh\n"
           "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; printf ' in %s\\n' "
           "\"$PWD\"; } >> '" +
           record.toUtf8() + "'\nexit " + QByteArray::number(exitCode) + "\n";
}

// The console's run of a script, with its input closed so that "pause" goes on.
struct ConsoleRun
{
    int exitCode = -1;
    QString output;
};

inline ConsoleRun RunConsole(const QString& console, const QString& script, const QString& folder,
                             const QString& path = qEnvironmentVariable("PATH"), int timeout = 30000)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path);
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(folder);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setStandardInputFile(QProcess::nullDevice());
    run.start(console, {script});
    if (!run.waitForFinished(timeout))
        return {-1,
                QStringLiteral("the console did not end in time: ") + QString::fromLocal8Bit(run.readAll())};
    return {run.exitCode(), QString::fromLocal8Bit(run.readAll())};
}

#ifdef Q_OS_WIN
// The Windows command interpreter's run of the script `script`, started as the launcher starts it but
// with its output read and its input closed, so that "pause" goes on.
inline ConsoleRun RunInterpreter(const QString& script, const QString& folder, int timeout = 60000)
{
    QProcess run;
    run.setWorkingDirectory(folder);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setStandardInputFile(QProcess::nullDevice());
    run.setProgram(qEnvironmentVariable("ComSpec", QStringLiteral("cmd.exe")));
    run.setNativeArguments(QStringLiteral("/d /v:off /s /c \"\".\\%1\"\"").arg(QFileInfo(script).fileName()));
    run.start();
    if (!run.waitForFinished(timeout))
        return {-1, QStringLiteral("the interpreter did not end in time: ") +
                        QString::fromLocal8Bit(run.readAll())};
    return {run.exitCode(), QString::fromLocal8Bit(run.readAll())};
}
#endif

// The summary of the console that ran `output`, its times replaced by "T": "(ran hlcsg, T): ok".
inline QString SummaryOf(const QString& output)
{
    const qsizetype start = output.indexOf(QStringLiteral("How each program ended:\n"));
    if (start < 0)
        return {};
    qsizetype end = output.indexOf(QStringLiteral("Press any key"), start);
    QString summary = output.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression time(QStringLiteral(", [0-9.]+ (s|min [0-9]+ s|h [0-9]+ min)\\)"));
    return summary.replace(time, QStringLiteral(", T)"));
}

// An X server on a display number it picks itself, stopped when the test ends, whatever its outcome.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // Starts the server and waits until it says which display it took.
    bool start(const QString& xvfb = QStringLiteral("Xvfb"))
    {
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && clock.elapsed() < 10000)
            m_server.waitForReadyRead(500);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return false;
        m_name = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    QString name() const { return m_name; }

    // Starts the server and makes it the display of the windows this process opens after.
    bool startForThisProcess()
    {
        if (!start())
            return false;
        qputenv("DISPLAY", m_name.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

private:
    QProcess m_server;
    QString m_name;
};

inline QByteArray readAll(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Finds a control by its name below `root`; a missing one fails the test, naming it.
template <typename T = QWidget> T* Find(const QObject& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    if (!found)
        QTest::qFail(
            qPrintable(QStringLiteral("No %1 named \"%2\"").arg(T::staticMetaObject.className(), name)),
            __FILE__, __LINE__);
    return found;
}

} // namespace vbc::test

// Finds a control as Find does and leaves the test function when it is missing.
#define FIND(var, Type, root, name)                                                                          \
    auto* var = vbc::test::Find<Type>(root, name);                                                           \
    if (!var)                                                                                                \
    return
