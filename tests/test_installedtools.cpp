// Asking the compile tools in the program folder which switches they accept, with stand-in tools that
// answer as the real ones do: a usage that need not list every switch they take, and "Unknown option"
// for a switch they do not.
#include "core/installedtools.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;
using vbc::test::ToolStandIn;

namespace {

// A tool whose usage lists every switch of its line but `omitted`, and that refuses `refused`.
ToolStandIn standIn(Tool tool, const QStringList& omitted = {}, const QStringList& refused = {})
{
    QStringList words;
    for (const SwitchSample& sample : SwitchSamples(tool))
        words << sample.word;
    return vbc::test::ListingStandIn(ToolName(tool), words, omitted, refused);
}

// An answer as the asker reads it, in pieces as they come from the tool.
ToolAnswerReader read(const QString& output, const QString& tool)
{
    ToolAnswerReader reader(tool);
    const QByteArray bytes = output.toLocal8Bit();
    for (qsizetype at = 0; at < bytes.size(); at += 5)
        reader.addOutput(QByteArrayView(bytes).sliced(at, qMin(qsizetype(5), bytes.size() - at)));
    reader.endOutput();
    return reader;
}

const QStringList kChecked{"-extra", "-bounce", "-nodiffuse", "-dscale", "-softlight", "-sparse"};

// Whether the process of that id has ended; one that ended and waits to be reaped has.
bool Ended(qint64 id)
{
#ifdef Q_OS_WIN
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(id));
    if (!process)
        return true;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    if (kill(pid_t(id), 0) != 0 && errno == ESRCH)
        return true;
    const QByteArray status = vbc::test::readAll(QStringLiteral("/proc/%1/stat").arg(id));
    return status.mid(status.lastIndexOf(')') + 2, 1) == "Z";
#endif
}

// Ends a process that the test started, which it has just seen running.
void End(qint64 id)
{
#ifdef Q_OS_WIN
    if (const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(id))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
#else
    kill(pid_t(id), SIGKILL);
#endif
}

} // namespace

class TestInstalledTools : public QObject
{
    Q_OBJECT
private slots:
    void parseUsage_data();
    void parseUsage();
    void usageLines();
    void refusesOption_data();
    void refusesOption();
    void answers_data();
    void answers();
    void replacedToolIsAskedAgain();
    void startedProcessesEnd_data();
    void startedProcessesEnd();
};

void TestInstalledTools::parseUsage_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("defaults");
    QTest::newRow("indented switches before their description")
        << "hlrad v3.4 Final linux\n\n-= hlrad Options =-\n\n    -extra          : Improve quality\n"
           "    -bounce #       : Set number of bounces\n    -low | -high    : run at another priority\n"
           "    -ambient r g b  : Set ambient world light (0.0 to 1.0, r g b)\n"
        << "hlrad v3.4 Final linux" << QStringList{"-ambient", "-bounce", "-extra", "-high", "-low"}
        << QStringList{};
    QTest::newRow("CR LF line ends, a usage line naming the tool")
        << "Usage: hlcsg [options] mapfile\r\nhlcsg v1 win32\r\n   -noclip  : a\r\n   -OnlyEnts  : b\r\n"
           "   -tiny #  : c\r\n"
        << "hlcsg v1 win32" << QStringList{"-noclip", "-onlyents", "-tiny"} << QStringList{};
    QTest::newRow("switches in descriptions and unindented lines do not count")
        << "hlvis 2\n-full: not indented\n    -fast   : see -full and -nofixprt\n    -maxdistance # : x\n"
           "    -v      : y\n"
        << "hlvis 2" << QStringList{"-fast", "-maxdistance", "-v"} << QStringList{};
    QTest::newRow("defaults given, and a colon without its blank")
        << "hlrad 5\n    -bounce #   : Set number of bounces (default 8)\n"
           "    -console #  : pop-up console (default is 1)\n    -chop #     : patch size (Default: 64)\n"
           "    -cliptype value : smallest, or legacy (default)\n    -noemitterrange: Don't fix texlights\n"
        << "hlrad 5" << QStringList{"-bounce", "-chop", "-cliptype", "-console", "-noemitterrange"}
        << QStringList{"-bounce=8", "-chop=64", "-console=1"};
    QTest::newRow("too few switches to be a usage")
        << "wine: could not load hlbsp.exe\n    -x : y (default 2)\n"
        << "wine: could not load hlbsp.exe" << QStringList{} << QStringList{};
}

void TestInstalledTools::parseUsage()
{
    QFETCH(QString, output);
    QFETCH(QString, version);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, defaults);
    const QString tool = output.contains(u"hlrad") ? "hlrad" : output.contains(u"hlcsg") ? "hlcsg" : "hlvis";
    const ToolUsage usage = read(output, tool).usage();
    QCOMPARE(usage.versionLine, version);
    QStringList found = usage.switches.values();
    found.sort();
    QCOMPARE(found, switches);
    QStringList given;
    for (auto it = usage.defaults.cbegin(); it != usage.defaults.cend(); ++it)
        given << it.key() + u'=' + it.value();
    given.sort();
    QCOMPARE(given, defaults);
}

// Each switch's line of the usage, for the tooltips: the tool's own words, as some captions are wrong.
void TestInstalledTools::usageLines()
{
    const ToolUsage usage =
        read("hlrad v3.4 VL34 linux\n\n-= hlrad Options =-\n\n"
             "    -texchop #      : Set radiosity patch size for texture light faces\n\n"
             "    -sky #          : Set ambient sunlight contribution in the shade outside\n"
             "    -low | -high    : run program an altered priority level\n"
             "    -console #      : Set to 0 to turn off the pop-up console (default is 1)\n"
             "    -noemitterrange: Don't fix pointy texlights.\n",
             "hlrad")
            .usage();
    QCOMPARE(usage.lines.value("-sky"),
             QStringLiteral("-sky # : Set ambient sunlight contribution in the shade outside"));
    QCOMPARE(usage.lines.value("-texchop"),
             QStringLiteral("-texchop # : Set radiosity patch size for texture light faces"));
    QCOMPARE(usage.lines.value("-high"),
             QStringLiteral("-low | -high : run program an altered priority level"));
    QCOMPARE(usage.lines.value("-low"), usage.lines.value("-high"));
    QCOMPARE(usage.lines.value("-console"),
             QStringLiteral("-console # : Set to 0 to turn off the pop-up console (default is 1)"));
    QCOMPARE(usage.lines.value("-noemitterrange"),
             QStringLiteral("-noemitterrange: Don't fix pointy texlights."));
    QCOMPARE(usage.lines.size(), usage.switches.size());
}

// As the real tools answer when started with one switch and no map.
void TestInstalledTools::refusesOption_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("refuses");
    QTest::newRow("unknown option, then the usage")
        << "Unknown option \"-nodiffuse\"\nhlrad v3.4 VL34 linux\n    -extra : x\n"
        << true;
    QTest::newRow("taken: no map given") << "No mapname specified\nhlrad v3.4 VL34 linux\n" << false;
    QTest::newRow("hlvis runs its version line on") << "Unknown option \"-nodiffuse\"hlvis v3.4 VL34 linux\n"
                                                    << true;
    QTest::newRow("a Windows build first warns of its console")
        << "Warning: Can not open 'CONOUT$'\r\nUnknown option \"-nodiffuse\"\r\n"
        << true;
    QTest::newRow("another switch is not this one") << "Unknown option \"-nodiffuse2\"\n" << false;
    QTest::newRow("a bad value is no refusal of the switch")
        << "Error: expected three color values after '-nodiffuse'\n"
        << false;
    QTest::newRow("nothing at all") << "" << false;
}

void TestInstalledTools::refusesOption()
{
    QFETCH(QString, output);
    QFETCH(bool, refuses);
    QCOMPARE(read(output, QStringLiteral("hlrad")).refuses(QStringLiteral("-nodiffuse")), refuses);
}

void TestInstalledTools::answers_data()
{
    // Each row sets up hlrad; the other three tools list every switch of their lines.
    // "usage", "hangs", "missing", "no usage", "windows", "floods" or "waits"
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QStringList>("omitted");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("tried"); // what each try was started with

    const int read = int(InstalledTools::State::Read);
    QTest::newRow("a usage that lists everything: nothing is tried")
        << "usage" << QStringList{} << QStringList{} << read << QStringList{};
    QTest::newRow("a usage that omits a switch it takes and one it refuses")
        << "usage" << QStringList{"-dscale", "-nodiffuse"} << QStringList{"-nodiffuse"} << read
        << QStringList{"[-nodiffuse]", "[-dscale] [2]"};
    QTest::newRow("sample values, as many as the switch takes")
        << "usage" << QStringList{"-softlight", "-sparse", "-threads", "-dev"}
        << QStringList{"-softlight", "-sparse"} << read
        << QStringList{"[-threads] [1]", "[-dev] [1]", "[-sparse]", "[-softlight] [0] [0] [0] [0]"};
    QTest::newRow("a tool that hangs when a switch is tried takes it, within the limit")
        << "hangs when tried" << QStringList{"-dscale", "-sparse"} << QStringList{} << read
        << QStringList{"[-sparse]", "[-dscale] [2]"};
    // Read up to the most that is read of any tool, then stopped: yes prints "y" lines without end.
    QTest::newRow("a usage followed by output without end is read from its first MB")
        << "floods" << QStringList{"-dscale"} << QStringList{} << read << QStringList{"[-dscale] [2]"};
    QTest::newRow("a usage and then a wait, as for a key, is read at the limit")
        << "waits" << QStringList{"-dscale"} << QStringList{} << read << QStringList{"[-dscale] [2]"};
    QTest::newRow("a usage that prints on slowly without end is read at the limit")
        << "trickles" << QStringList{"-dscale"} << QStringList{} << read << QStringList{"[-dscale] [2]"};
    QTest::newRow("a tool that hangs is stopped at its limit")
        << "hangs" << QStringList{} << QStringList{} << int(InstalledTools::State::Unreadable)
        << QStringList{};
    QTest::newRow("a missing tool") << "missing" << QStringList{} << QStringList{}
                                    << int(InstalledTools::State::NotFound) << QStringList{};
    QTest::newRow("a tool that prints no usage") << "no usage" << QStringList{} << QStringList{}
                                                 << int(InstalledTools::State::Unreadable) << QStringList{};
#ifndef Q_OS_WIN
    QTest::newRow("a Windows tool is asked through wine")
        << "windows" << QStringList{"-nodiffuse", "-softlight", "-sparse"}
        << QStringList{"-nodiffuse", "-sparse"} << read
        << QStringList{"[-nodiffuse]", "[-sparse]", "[-softlight] [0] [0] [0] [0]"};
#endif
}

void TestInstalledTools::answers()
{
    QFETCH(QString, rad);
    QFETCH(QStringList, omitted);
    QFETCH(QStringList, refused);
    QFETCH(int, state);
    QFETCH(QStringList, tried);

    Fixture f;
    for (Tool tool : {Tool::Csg, Tool::Bsp, Tool::Vis})
        makeExecutable(f.writeFile(ToolName(tool) + ".exe", standIn(tool).program()));
    f.makeFolder("bin");
    ToolStandIn hlrad = standIn(Tool::Rad, omitted, refused);
    const QString record = f.path("hlrad.record");
    hlrad.record = record;
    hlrad.recordsFolder = true;
    hlrad.checksEmptyFolder = true; // a try must find an empty folder
    if (rad == u"hangs when tried")
        hlrad.hangsOn = QStringLiteral("-dscale");
    else if (rad == u"hangs")
        hlrad.hangsOn = QStringLiteral("*");
    if (rad == u"floods")
        hlrad.floods << ToolStandIn::Flood{"usage", 0, "y\n"};
    hlrad.waits = rad == u"waits";
    hlrad.trickles = rad == u"trickles";
    hlrad.noUsage = rad == u"no usage";
    hlrad.windows = rad == u"windows";
    // A native build beside no hlrad.exe, where the system runs one.
    const bool native = rad == u"usage" || rad == u"hangs when tried" || rad == u"floods" || rad == u"waits";
    if (rad != u"missing")
        makeExecutable(f.writeFile(hlrad.fileName(native), hlrad.program()));
    makeExecutable(f.writeFile("bin/wine", vbc::test::WineStandIn().program()));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(f.path("bin")) + QDir::listSeparator().toLatin1() + path);

#ifdef Q_OS_WIN
    // Wine's pipes carry a flood at a pace of their own, from seconds to half a minute for its first MB,
    // and under load not even the usage before it within the limit: the row runs on Linux.
    if (rad == u"floods")
        QSKIP("Wine's pipes deliver a flood at a pace of their own; this row runs on Linux");
#endif
    InstalledTools tools(f.services.programFolder);
    // Each start of a tool; a loaded machine can take a second or two for one, and Wine more.
    tools.setTimeLimit(5000);
    tools.ask();
    // A stand-in that hangs, waits or trickles does so for a minute: an asker that waited for it rather
    // than stop it at its limit would still be asking then, however slow the machine.
    QTRY_VERIFY2_WITH_TIMEOUT(!tools.asking(), "a tool that hangs held the asking up past its limit", 45000);
    qputenv("PATH", path);

    QCOMPARE(int(tools.answer(Tool::Rad).state), state);
    for (const QString& option : kChecked)
        QVERIFY2(tools.accepts(Tool::Rad, option) == !refused.contains(option), qPrintable(option));
    if (state == int(InstalledTools::State::Read)) {
        QCOMPARE(tools.answer(Tool::Rad).usage.versionLine, "hlrad " + vbc::test::kStandInBuild);
        QCOMPARE(tools.defaultOf(Tool::Rad, QStringLiteral("-bounce")), QStringLiteral("8"));
    }
    for (Tool other : {Tool::Csg, Tool::Bsp, Tool::Vis}) {
        QCOMPARE(tools.answer(other).state, InstalledTools::State::Read);
        QVERIFY(tools.answer(other).refused.isEmpty());
    }

    // Each switch is tried once, in an empty folder of its own apart from the program folder, which is
    // gone afterwards; the usage is read in the program folder.
    QStringList starts = QString::fromUtf8(vbc::test::readAll(record)).split(u'\n', Qt::SkipEmptyParts);
    if (rad == u"usage" || rad == u"hangs when tried" || rad == u"floods") {
        const QString program = QDir(f.dir.path()).canonicalPath();
        QCOMPARE(starts.takeFirst(), hlrad.fileName(native) + QStringLiteral(" in ") + program);
        QCOMPARE(starts.size(), tried.size());
        QStringList folders;
        for (qsizetype i = 0; i < starts.size(); ++i) {
            const QRegularExpressionMatch start =
                QRegularExpression(QStringLiteral("^hlrad(?:\\.exe)? (.*) in (.*)$")).match(starts[i]);
            QVERIFY2(start.hasMatch(), qPrintable(starts[i]));
            QVERIFY(tried.contains(start.captured(1)));
            folders << start.captured(2);
            QVERIFY(!folders.last().startsWith(program));
#ifdef Q_OS_WIN
            // Wine lets go of a tool's working folder a moment after the tool has ended: the folder may
            // still be there then, empty, to go with the asker's scratch folder.
            QVERIFY2(!QFileInfo::exists(folders.last()) || QDir(folders.last()).isEmpty(),
                     qPrintable(folders.last()));
#else
            QVERIFY2(!QFileInfo::exists(folders.last()), qPrintable(folders.last()));
#endif
        }
        folders.removeDuplicates();
        QCOMPARE(folders.size(), starts.size());
    }
}

// Dropping in a new tool set between two asks: only the changed tool is asked again, and its answer
// follows; what an unchanged tool said is kept.
void TestInstalledTools::replacedToolIsAskedAgain()
{
    Fixture f;
    const QString record = f.path("tools.record");
    for (Tool tool : kTools) {
        ToolStandIn made = standIn(tool, {"-sparse"});
        made.record = record;
        makeExecutable(f.writeFile(ToolName(tool) + ".exe", made.program()));
    }
    InstalledTools tools(f.services.programFolder);
    QSignalSpy answered(&tools, &InstalledTools::answered);
    tools.ask();
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 4, 60000);
    QVERIFY(tools.accepts(Tool::Rad, QStringLiteral("-softlight")));
    QVERIFY(tools.accepts(Tool::Rad, QStringLiteral("-sparse")));
    const QByteArray asked = vbc::test::readAll(record);
    QCOMPARE(asked.count('\n'), 5); // four usages, and -sparse tried once

    tools.ask(); // nothing changed: nothing is asked
    QVERIFY(!tools.asking());
    QCOMPARE(vbc::test::readAll(record), asked);

    makeExecutable(f.writeFile("hlrad.exe", standIn(Tool::Rad, {"-softlight"}, {"-softlight"}).program()));
    answered.clear();
    tools.ask();
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 60000);
    QCOMPARE(answered.first().first().value<Tool>(), Tool::Rad);
    QVERIFY(!tools.accepts(Tool::Rad, QStringLiteral("-softlight")));
    QVERIFY(tools.accepts(Tool::Rad, QStringLiteral("-sparse")));

    QFile::remove(f.path("hlrad.exe"));
    tools.ask();
    QCOMPARE(tools.answer(Tool::Rad).state, InstalledTools::State::NotFound);
    QVERIFY(tools.accepts(Tool::Rad, QStringLiteral("-softlight")));
}

void TestInstalledTools::startedProcessesEnd_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("starts"); // of hlrad, each leaving a child
    QTest::newRow("the usage read, the tool having ended") << "ended" << 1;
    QTest::newRow("a switch tried") << "tried" << 2;
    QTest::newRow("a tool stopped at its limit") << "hangs" << 1;
    QTest::newRow("the window closed while the tool is asked") << "closed" << 1;
}

// Whenever an asking ends, the children a tool started end too, even those that let go of it and would
// run on after it.
void TestInstalledTools::startedProcessesEnd()
{
    QFETCH(QString, when);
    QFETCH(int, starts);
    Fixture f;
    const QString children = f.path("children");
    for (Tool tool : kTools) {
        ToolStandIn made =
            standIn(tool, tool == Tool::Rad && when == u"tried" ? QStringList{"-dscale"} : QStringList{});
        if (tool == Tool::Rad) {
            made.detaches = children;
            made.hangsOn = when == u"hangs" ? QStringLiteral("*") : QString();
            made.waits = when == u"closed";
        }
        makeExecutable(f.writeFile(made.fileName(), made.program()));
    }

    auto tools = std::make_unique<InstalledTools>(f.services.programFolder);
    tools->setTimeLimit(when == u"closed" ? 60000 : 5000);
    tools->ask();
    QTRY_COMPARE_WITH_TIMEOUT(vbc::test::readAll(children).count('\n'), starts, 45000);
    if (when == u"closed")
        tools.reset();
    else
        QTRY_VERIFY_WITH_TIMEOUT(!tools->asking(), 45000);

    // Where the test fails, what is left is its own to end.
    struct Left
    {
        QList<qint64> ids;
        ~Left()
        {
            for (qint64 id : std::as_const(ids)) {
                if (!Ended(id))
                    End(id);
            }
        }
    } left;
    for (const QByteArray& line : vbc::test::readAll(children).split('\n')) {
        if (!line.isEmpty())
            left.ids << line.toLongLong();
    }
    QCOMPARE(left.ids.size(), starts);
    QVERIFY(!left.ids.contains(0));
    const auto allEnded = [&left] {
        left.ids.removeIf(Ended);
        return left.ids.isEmpty();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(allEnded(), "a child of a tool ran on after its asking ended", 30000);
}

QTEST_GUILESS_MAIN(TestInstalledTools)
#include "test_installedtools.moc"
