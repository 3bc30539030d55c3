// The system launcher on POSIX: which terminal, editor or Wine it picks from the PATH and how it hands
// over the command, then one compile through a real xterm on a virtual display of the test's own.
#include "core/compileaction.h"
#include "core/compilefollower.h"
#include "platform/files.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;
using vbc::test::VirtualDisplay;

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// A process that the test started, ended and reaped when the test ends if it is still there.
struct OwnProcess
{
    pid_t pid = 0;
    ~OwnProcess()
    {
        if (pid > 0 && !ended()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // Reaps the process if it has ended.
    bool ended() { return waitpid(pid, nullptr, WNOHANG) == pid || (kill(pid, 0) != 0 && errno == ESRCH); }
};

// Whether a program that the launcher started has ended: the test, as the subreaper of all it starts, is
// the parent of what the launcher leaves running, and one that has ended waits there to be reaped.
bool LaunchedProgramEnded()
{
    siginfo_t ended{};
    return waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != 0;
}

QString run(const QString& program, const QStringList& arguments, const QString& display)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace

class TestTerminal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void launcherPicksFromPath_data();
    void launcherPicksFromPath();
    void compileInRealTerminal();
};

// What the launcher starts outlives the launcher's short-lived helper process; as the subreaper of
// everything it starts, the test can see that each program ended and reap it.
void TestTerminal::initTestCase()
{
    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

void TestTerminal::cleanup()
{
    const auto allReaped = [] {
        pid_t child = 0;
        while ((child = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        return child == -1 && errno == ECHILD;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allReaped(), 10000);
}

void TestTerminal::launcherPicksFromPath_data()
{
    // The record writes %C for the console, %W for the temporary folder.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("windowsGame");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("error");

    const int script = int(LaunchKind::Script);
    const int editor = int(LaunchKind::Editor);
    const int game = int(LaunchKind::Program);
    const QStringList terminals{"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal",
                                "xterm"};

    QTest::newRow("script: x-terminal-emulator comes first")
        << script << terminals << false << "x-terminal-emulator [-e] [%C] [%W/exec.bat] in %W\n"
        << "";
    QTest::newRow("script: gnome-terminal runs after --")
        << script << terminals.mid(1) << false << "gnome-terminal [--] [%C] [%W/exec.bat] in %W\n"
        << "";
    QTest::newRow("script: konsole") << script << terminals.mid(2) << false
                                     << "konsole [-e] [%C] [%W/exec.bat] in %W\n"
                                     << "";
    QTest::newRow("script: xfce4-terminal runs after -x")
        << script << terminals.mid(3) << false << "xfce4-terminal [-x] [%C] [%W/exec.bat] in %W\n"
        << "";
    // xterm alone is given a scrollback, a size and a title: the other terminals keep their own.
    QTest::newRow("script: xterm")
        << script << terminals.mid(4) << false
        << "xterm [-sb] [-sl] [10000] [-geometry] [120x40] [-T] [Compiling my map] "
           "[-e] [%C] [%W/exec.bat] in %W\n"
        << "";
    QTest::newRow("script: no terminal names what to install")
        << script << QStringList{"gedit", "wine"} << false << ""
        << "No terminal window program was found to show the compile. Install one, for example with: apt "
           "install "
           "xterm";
    QTest::newRow("editor: the first one listed, the path whole")
        << editor << QStringList{"kwrite", "gedit", "xdg-open"} << false << "gedit [%W/my notes.txt] in %W\n"
        << "";
    QTest::newRow("editor: the last one listed")
        << editor << QStringList{"featherpad", "xdg-open"} << false << "featherpad [%W/my notes.txt] in %W\n"
        << "";
    QTest::newRow("editor: xdg-open when no editor")
        << editor << QStringList{"xdg-open", "xterm"} << false << "xdg-open [%W/my notes.txt] in %W\n"
        << "";
    QTest::newRow("editor: nothing to open with")
        << editor << QStringList{} << false << ""
        << "No text editor was found. Install one, for example with: apt install mousepad";
    QTest::newRow("game: a native game starts directly")
        << game << QStringList{"wine"} << false << "hl [+map] [my map] [-game] [cstrike] in %W/game\n"
        << "";
    QTest::newRow("game: a Windows game starts through wine")
        << game << QStringList{"wine"} << true
        << "wine [%W/game/hl] [+map] [my map] [-game] [cstrike] in %W/game\n"
           "hl [+map] [my map] [-game] [cstrike] in %W/game\n"
        << "";
    QTest::newRow("game: a Windows game without wine")
        << game << QStringList{"xterm"} << true << ""
        << "%W/game/hl is a Windows program and needs Wine, which was not found: install the package wine.";
}

void TestTerminal::launcherPicksFromPath()
{
    QFETCH(int, kind);
    QFETCH(QStringList, installed);
    QFETCH(bool, windowsGame);
    QFETCH(QString, record);
    QFETCH(QString, error);

    Fixture f;
    const QString folder = QDir(f.dir.path()).canonicalPath();
    const QString recordFile = f.path("record");
    f.makeFolder("bin");
    vbc::test::ToolStandIn wine = vbc::test::WineStandIn(recordFile);
    wine.recordsFolder = true;
    for (const QString& program : installed)
        makeExecutable(f.writeFile("bin/" + program,
                                   program == u"wine" ? wine.program() : vbc::test::Recorder(recordFile)));
    ScopedVariable path("PATH", f.path("bin"));

    LaunchRequest request;
    request.kind = LaunchKind(kind);
    request.workingFolder = folder;
    if (request.kind == LaunchKind::Script) {
        request.program = f.writeFile("exec.bat", "pause\r\n");
        request.title = QStringLiteral("Compiling my map");
    } else if (request.kind == LaunchKind::Editor) {
        request.program = QStringLiteral("notepad");
        request.arguments = {f.writeFile("my notes.txt", "notes")};
    } else {
        request.program = folder + QStringLiteral("/game/hl");
        f.writeFile("game/hl", vbc::test::Recorder(recordFile, 0, windowsGame));
        makeExecutable(request.program);
        request.arguments = QStringList{"+map", "my map", "-game", "cstrike"};
        request.workingFolder = folder + QStringLiteral("/game");
    }

    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("%C"), QCoreApplication::applicationDirPath() + "/velmora-console")
            .replace(QStringLiteral("%W"), folder);
    };
    QString reason;
    const bool started = SystemLauncher().LaunchCommand(request, &reason);
    if (error.isEmpty()) {
        QVERIFY2(started, qPrintable(reason));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(vbc::test::readAll(recordFile)), fill(record), 10000);
    } else {
        QVERIFY(!started);
        QCOMPARE(reason, fill(error));
        QVERIFY(!QFile::exists(recordFile));
    }
}

// "Compile !" through the real launcher: the console runs in an xterm, the map arrives, a key at
// "pause" closes the window, and neither the window nor the terminal's process is left.
void TestTerminal::compileInRealTerminal()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xterm.isEmpty() || xdotool.isEmpty())
        QSKIP("needs Xvfb, xterm and xdotool, which are not all installed: bash scripts/deps --test");

    VirtualDisplay display;
    QVERIFY2(display.start(xvfb), "Xvfb is installed but did not start a display");

    Fixture f;
    const QString record = f.path("tools.record");
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        vbc::test::ToolStandIn standIn{QString::fromLatin1(tool), {}, {"-estimate"}};
        standIn.record = record;
        makeExecutable(f.writeFile(standIn.fileName(), standIn.program()));
    }
    // Only xterm is installed, so the choice of terminal does not depend on the machine.
    f.makeFolder("bin");
    QVERIFY(QFile::link(xterm, f.path("bin/xterm")));
    ScopedVariable path("PATH", f.path("bin"));
    ScopedVariable screen("DISPLAY", display.name());

    CompileSettings settings;
    settings.MapName = QStringLiteral("mymap");
    settings.SourceMapPath = f.writeFile("src/mymap.map", "{ worldspawn }");
    settings.CompiledMapsFolder = f.makeFolder("maps");
    Services services{f.services.programFolder, SystemLauncher(), f.messages, f.fileDialogs};
    const std::optional<CompilePlan> plan = StartCompile(settings, services);
    QCOMPARE(f.messages.shown, QStringList());
    QVERIFY(plan);
    // The window's status line follows it so: by the status file, while the console holds the script.
    const QString script = f.path("exec.bat");
    CompileFollower follower(*plan, [&script] { return SystemLauncher().scriptRunning(script); });
    follower.start();

    // A terminal that ends without running the compile fails the test at once; one that runs it may take
    // as long as a busy machine makes it.
    const QString compiled = f.path("maps/mymap.bsp");
    QTRY_VERIFY_WITH_TIMEOUT(FileExists(compiled) || LaunchedProgramEnded(), 60000);
    QVERIFY2(FileExists(compiled), "the terminal ended without running the compile");
    QCOMPARE(vbc::test::readAll(compiled), QByteArray("hlbsp;hlvis;hlrad;"));

    const QStringList findWindow{"search", "--classname", "xterm"};
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = run(xdotool, findWindow, display.name()).section(u'\n', 0, 0)).isEmpty(), 30000);
    // The window first bears the title the launcher gave it, then the one the script gives it before each
    // tool: the map, the tool and how far the compile is.
    QTRY_COMPARE_WITH_TIMEOUT(run(xdotool, {"getwindowname", window}, display.name()),
                              QStringLiteral("mymap: hlrad (4 of 4)"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!follower.running(), 30000);
    QCOMPARE(StatusText(follower).section(u' ', 0, 1), QStringLiteral("mymap compiled"));
    QVERIFY2(StatusText(follower).endsWith(QStringLiteral(" and copied to ") + settings.CompiledMapsFolder),
             qPrintable(StatusText(follower)));
    OwnProcess terminal;
    terminal.pid = run(xdotool, {"getwindowpid", window}, display.name()).toInt();
    QVERIFY(terminal.pid > 0);

    // The key may come before the console waits at "pause"; Enter is read in either terminal mode.
    bool closed = false;
    for (int attempt = 0; attempt < 20 && !closed; ++attempt) {
        run(xdotool, {"windowfocus", window, "key", "Return"}, display.name());
        closed = QTest::qWaitFor([&] { return run(xdotool, findWindow, display.name()).isEmpty(); }, 1000);
    }
    QVERIFY2(closed, "the terminal window stayed open after a key at pause");
    QTRY_VERIFY_WITH_TIMEOUT(terminal.ended(), 30000);
}

QTEST_GUILESS_MAIN(TestTerminal)
#include "test_terminal.moc"
