#pragma once

// Stand-ins for what would open a window or start a program, shared by the tests.
#include "platform/codepage.h"
#include "platform/services.h"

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
    bool running = false; // what scriptRunning() answers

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
    bool scriptRunning(const QString&) override { return running; }
    void closeFinished(const QString& script) override { closed << script; }
    QStringList closed; // the scripts whose waiting console it was asked to close
};

// Records each message and question. A question is answered from `answers`, first to last, and No once
// they are used up; a line of text is answered from `texts`, and cancelled once they are used up.
class RecordingMessages : public MessageSink
{
public:
    QStringList shown;
    QStringList asked; // the questions, and the labels of the texts asked for
    QList<bool> answers;
    QStringList texts;
    QStringList suggested; // what each text asked for offered
    void ShowMessage(const QString& text) override { shown << text; }
    bool askYesNo(const QString& question, const QString& = {}) override
    {
        asked << question;
        return !answers.isEmpty() && answers.takeFirst();
    }
    std::optional<QString> askText(const QString&, const QString& label, const QString& offered) override
    {
        asked << label;
        suggested << offered;
        return texts.isEmpty() ? std::nullopt : std::optional<QString>(texts.takeFirst());
    }
};

// Answers the file dialogs: each showing is recorded, and answered with the next of `answers`; once they
// are used up, the dialog is cancelled.
class RecordingFileDialogs : public FileDialogs
{
public:
    struct Showing
    {
        QString filter;
        QString folder;
    };
    QList<Showing> shown;
    QStringList answers;
    QString askFileToOpen(const QString& filter, const QString& folder) override
    {
        shown << Showing{filter, folder};
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// A temporary program folder with a recording launcher, message sink and file dialogs; the notices given
// are kept in `notices`, and the program's end is counted in `ends`.
struct Fixture
{
    QTemporaryDir dir;
    RecordingLauncher launcher;
    RecordingMessages messages;
    RecordingFileDialogs fileDialogs;
    int ends = 0;
    QList<Notice> notices;
    Services services{QDir::toNativeSeparators(dir.path()),
                      launcher,
                      messages,
                      fileDialogs,
                      [this](const Notice& notice) { notices << notice; },
                      [this] { ++ends; }};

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

// Where the tests find the stand-in program (standin_tool.cpp): on Windows the build places it beside
// them, elsewhere the build names it.
inline QString StandInProgram()
{
#if defined(VBC_STANDIN_TOOL) && !defined(Q_OS_WIN)
    return QStringLiteral(VBC_STANDIN_TOOL);
#else
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/standin_tool.exe");
#endif
}

// A stand-in for one of the four compile tools that behaves as the real tools do (the facts are those
// of the real tools' README, and their source where it was unclear): the stand-in program (see
// standin_tool.cpp) with this set-up appended. Started with no arguments it prints its version line and
// its usage, which lists `listed`, and exits with 1; a Windows build first warns that it has no console
// to open where it has none. A switch of `refused` ends it at once: first line `Unknown option "-x"`,
// then the usage, status 1, no file touched. Without a map (its last argument, ending in ".map") it says
// "No mapfile specified". With a map: hlcsg removes an old "<map>.err", starts "<map>.log" and leaves
// hlbsp its work file "<map>.p0", or with -onlyents updates the existing "<map>.bsp" in place ("ents;");
// hlbsp fails with "Error: Can't open <map>.p0" without that file, else removes it and writes
// "<map>.prt"; hlvis needs the ".prt"; hlvis and hlrad refuse to run while "<map>.err" exists. Errors go
// to the output, the log and "<map>.err". Each tool but hlcsg that succeeds adds "<its name>;" to
// "<map>.bsp". `fault` makes it fail as the real tools were seen to fail (see faultSteps()). Each start
// is recorded in `record`, where one is named: the name it was started by, then each argument in
// brackets. With `detaches`, each start first starts a child that lets go of the tool's output and runs
// on alone, as a program that detaches does. With `ends` it stands in for any program that only records
// its start (see Recorder()), with `runsTheRest` for wine (see WineStandIn()).
struct ToolStandIn
{
    explicit ToolStandIn(QString name, QStringList listedSwitches = {}, QStringList refusedSwitches = {})
        : tool(std::move(name)), listed(std::move(listedSwitches)), refused(std::move(refusedSwitches))
    {
    }

    // How each fault shows: lines said (to the output and the log), lines logged alone, lines failed with
    // (also to "<map>.err"), a pointfile written, an exit status, a crash by a signal, a wait for a line of
    // a file.
    struct Step
    {
        const char* kind; // "say", "log", "fail", "pointfile", "exit", "crash", "gate"
        QByteArray text;
    };

    // Output without measure: `unit` again and again, `bytes` of it (0: without end), on every start
    // ("start"), after the usage ("usage") or where it is given arguments ("arguments"), before all else.
    struct Flood
    {
        QByteArray when;
        qint64 bytes = 0;
        QByteArray unit;
    };

    QString tool;
    QStringList listed;             // the usage's switch words, a default after "=": "-bounce=8"
    QStringList refused;            // switches it answers "Unknown option" to
    QString fault;                  // see faultSteps(); empty for none
    QList<Step> steps;              // what it does with a map before its fault's steps
    QString record;                 // a file to record each start in; none when empty
    QString build = kStandInBuild;  // what its version line says after its name
    QString hangsOn;                // hangs when its first argument is this; "*": whenever started
    QString detaches;               // starts a child that runs on alone for a minute, its id added here
    bool windows = false;           // a Windows build: begins with "MZ", and runs through WineStandIn()
    bool recordsFolder = false;     // the record also gives the folder it ran in: " in <folder>"
    bool checksEmptyFolder = false; // records "not empty" where it is given arguments in a folder that is
    bool noUsage = false;           // prints "Segmentation fault" and nothing else, status 139
    QList<Flood> floods;
    bool waits = false;       // waits after its usage, as for a key
    bool trickles = false;    // prints on after its usage, a line at a time and slowly, without end
    int ends = -1;            // ends with this status once it has recorded its start; -1: it acts a tool
    bool runsTheRest = false; // as wine: runs the program it is given with the arguments after it
    QString stepsOnlyWithMap; // where set, its steps and fault are done only for this map's name
    QString hangsWithMap;     // hangs once it has the map of this name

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

    // The set-up that the stand-in program reads from the end of its own file: lines "key text", as
    // standin_tool.cpp reads them.
    QByteArray setUp() const
    {
        QByteArray lines;
        if (ends < 0) {
            for (const QByteArray& line : usage().split('\n'))
                lines += "usage " + line + '\n';
            lines.chop(QByteArrayLiteral("usage \n").size()); // the usage ended with its line end
        }
        for (const QString& word : refused)
            lines += "refuse " + word.toUtf8() + '\n';
        if (!record.isEmpty())
            lines += "record " + QDir::toNativeSeparators(record).toUtf8() + '\n';
        if (!detaches.isEmpty())
            lines += "detaches " + QDir::toNativeSeparators(detaches).toUtf8() + '\n';
        const QList<std::pair<bool, const char*>> flags{{recordsFolder, "records folder"},
                                                        {checksEmptyFolder, "checks empty folder"},
                                                        {hangsOn == u"*", "hangs"},
                                                        {noUsage, "no usage"},
                                                        {waits, "waits"},
                                                        {trickles, "trickles"},
                                                        {runsTheRest, "runs the rest"}};
        for (const auto& [set, flag] : flags) {
            if (set)
                lines += QByteArray(flag) + '\n';
        }
        if (!hangsOn.isEmpty() && hangsOn != u"*")
            lines += "hangs on " + hangsOn.toUtf8() + '\n';
        if (!stepsOnlyWithMap.isEmpty())
            lines += "steps only with map " + stepsOnlyWithMap.toUtf8() + '\n';
        if (!hangsWithMap.isEmpty())
            lines += "hangs with map " + hangsWithMap.toUtf8() + '\n';
        if (ends >= 0)
            lines += "ends " + QByteArray::number(ends) + '\n';
        for (const Flood& flood : floods) {
            const QByteArray unit = QByteArray(flood.unit).replace("\\", "\\\\").replace("\n", "\\n");
            lines += "flood " + flood.when + ' ' + QByteArray::number(flood.bytes) + ' ' + unit + '\n';
        }
        for (const Step& step : steps + faultSteps(fault))
            lines += QByteArray(step.kind) + ' ' + step.text + '\n';
        return lines + QByteArray::number(lines.size()).rightJustified(8, '0') + "VBCSTAND";
    }

    // The program file: the stand-in program with its set-up. A Windows build elsewhere than on Windows
    // is "MZ" and the set-up alone, which the stand-in wine loads as Wine would load the program.
    QByteArray program() const
    {
#ifndef Q_OS_WIN
        if (windows)
            return "MZ" + setUp();
#endif
        return readAllOf(StandInProgram()) + setUp();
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

// A stand-in for wine, which records its start in `record` where one is named and then runs the
// program it is given; the Windows builds of ToolStandIn it acts itself.
inline ToolStandIn WineStandIn(const QString& record = {})
{
    ToolStandIn wine{QStringLiteral("wine")};
    wine.record = record;
    wine.runsTheRest = true;
    return wine;
}

// A stand-in for any program that only records its start, with the folder it ran in, and ends with
// `exitCode`; a Windows program where `windows`.
inline QByteArray Recorder(const QString& record, int exitCode = 0, bool windows = false)
{
    ToolStandIn recorder{{}};
    recorder.record = record;
    recorder.recordsFolder = true;
    recorder.ends = exitCode;
    recorder.windows = windows;
    return recorder.program();
}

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
// 200 MB of usage lines first, hlbsp dots without end and without a line end, hlvis usage lines without
// end; hlrad lists three switches, so that each other switch of its line is tried, and each try prints
// 200 MB first.
inline void WriteFloodingTools(const Fixture& f)
{
    const QByteArray usageLine = "    -flood #         : floods its asker (default 1)\n";
    const QList<std::pair<ToolStandIn, ToolStandIn::Flood>> tools{
        {ToolStandIn{QStringLiteral("hlcsg")}, {"start", 200000000, usageLine}},
        {ToolStandIn{QStringLiteral("hlbsp")}, {"start", 0, "."}},
        {ToolStandIn{QStringLiteral("hlvis")}, {"start", 0, usageLine}},
        {ToolStandIn{QStringLiteral("hlrad"), {"-extra", "-bounce=8", "-chop"}},
         {"arguments", 200000000, usageLine}}};
    for (auto [tool, flood] : tools) {
        tool.floods << flood;
        makeExecutable(f.writeFile(tool.fileName(), tool.program()));
    }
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

    // Starts the server and waits until it says which display it took, as long as a busy machine takes;
    // false where it ends or says nothing by then.
    bool start(const QString& xvfb = QStringLiteral("Xvfb"))
    {
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(30000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running && clock.elapsed() < 30000)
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

// The lines of a script as the command interpreter reads them; the last is what follows the last CR LF.
inline QStringList ScriptLines(const QString& path)
{
    return DecodeFrom(CodePage::Console, readAll(path)).split(QStringLiteral("\r\n"));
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
