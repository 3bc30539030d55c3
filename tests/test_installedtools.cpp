// Asking the compile tools in the program folder which switches they accept, with stand-in tools that
// print a usage as the real ones do and exit with status 1.
#include "installedtools.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;

namespace {

// A tool's usage as the real tools print it when started with no arguments.
QByteArray usageTool(const QString& tool, const QStringList& switches)
{
    QByteArray script = "#!/bin/sh\necho '" + tool.toUtf8() +
                        " v5.0 (test build) linux'\necho\necho 'Usage: " + tool.toUtf8() +
                        " [options] mapfile'\necho\n";
    for (const QString& option : switches)
        script += "echo '    " + option.toUtf8() + " #          : does something'\n";
    script += "echo '    -low | -high   : run program an altered priority level'\nexit 1\n";
    return script;
}

const QStringList kRadSwitches{"-extra", "-bounce", "-nodiffuse", "-softlight", "-sparse", "-chop"};

} // namespace

class TestInstalledTools : public QObject
{
    Q_OBJECT
private slots:
    void parseUsage_data();
    void parseUsage();
    void answers_data();
    void answers();
    void replacedToolIsAskedAgain();
};

void TestInstalledTools::parseUsage_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("indented switches before their description")
        << "hlrad v3.4 Final linux\n\n-= hlrad Options =-\n\n    -extra          : Improve quality\n"
           "    -bounce #       : Set number of bounces\n    -low | -high    : run at another priority\n"
           "    -ambient r g b  : Set ambient world light (0.0 to 1.0, r g b)\n"
        << "hlrad v3.4 Final linux" << QStringList{"-ambient", "-bounce", "-extra", "-high", "-low"};
    QTest::newRow("CR LF line ends, a usage line naming the tool")
        << "Usage: hlcsg [options] mapfile\r\nhlcsg v1 win32\r\n   -noclip  : a\r\n   -OnlyEnts  : b\r\n"
           "   -tiny #  : c\r\n"
        << "hlcsg v1 win32" << QStringList{"-noclip", "-onlyents", "-tiny"};
    QTest::newRow("switches in descriptions and unindented lines do not count")
        << "hlvis 2\n-full: not indented\n    -fast   : see -full and -nofixprt\n    -maxdistance # : x\n"
           "    -v      : y\n"
        << "hlvis 2" << QStringList{"-fast", "-maxdistance", "-v"};
    QTest::newRow("too few switches to be a usage") << "wine: could not load hlbsp.exe\n    -x : y\n"
                                                    << "wine: could not load hlbsp.exe" << QStringList{};
}

void TestInstalledTools::parseUsage()
{
    QFETCH(QString, output);
    QFETCH(QString, version);
    QFETCH(QStringList, switches);
    const QString tool = output.contains(u"hlrad") ? "hlrad" : output.contains(u"hlcsg") ? "hlcsg" : "hlvis";
    const ToolUsage usage = ParseUsage(output, tool);
    QCOMPARE(usage.versionLine, version);
    QStringList found = usage.switches.values();
    found.sort();
    QCOMPARE(found, switches);
}

void TestInstalledTools::answers_data()
{
    // Each row sets up hlrad; the other three tools answer with a plain usage.
    QTest::addColumn<QString>("rad"); // "usage", "hangs", "missing", "no usage" or "windows"
    QTest::addColumn<QStringList>("radSwitches");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("rejected");

    QTest::newRow("knows everything")
        << "usage" << kRadSwitches << int(InstalledTools::State::Read) << QStringList{};
    QTest::newRow("without -softlight and -nodiffuse")
        << "usage" << QStringList{"-extra", "-bounce", "-sparse", "-chop"} << int(InstalledTools::State::Read)
        << QStringList{"-softlight", "-nodiffuse"};
    QTest::newRow("a tool that hangs is stopped at its limit")
        << "hangs" << kRadSwitches << int(InstalledTools::State::Unreadable) << QStringList{};
    QTest::newRow("a missing tool") << "missing" << kRadSwitches << int(InstalledTools::State::NotFound)
                                    << QStringList{};
    QTest::newRow("a tool that prints no usage")
        << "no usage" << kRadSwitches << int(InstalledTools::State::Unreadable) << QStringList{};
    QTest::newRow("a Windows tool is asked through wine")
        << "windows" << QStringList{"-extra", "-bounce", "-chop"} << int(InstalledTools::State::Read)
        << QStringList{"-nodiffuse", "-softlight", "-sparse"};
}

void TestInstalledTools::answers()
{
    QFETCH(QString, rad);
    QFETCH(QStringList, radSwitches);
    QFETCH(int, state);
    QFETCH(QStringList, rejected);

    Fixture f;
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis"})
        makeExecutable(f.writeFile(QString::fromLatin1(tool) + ".exe", usageTool(tool, {"-a", "-b", "-c"})));
    f.makeFolder("bin");
    const QByteArray usage = usageTool("hlrad", radSwitches);
    if (rad == u"usage")
        makeExecutable(f.writeFile("hlrad", usage)); // a native build beside no hlrad.exe
    else if (rad == u"hangs")
        makeExecutable(f.writeFile("hlrad.exe", "#!/bin/sh\nexec sleep 30\n"));
    else if (rad == u"no usage")
        makeExecutable(f.writeFile("hlrad.exe", "#!/bin/sh\necho 'Segmentation fault'\nexit 139\n"));
    else if (rad == u"windows")
        f.writeFile("hlrad.exe", "MZ=1\n" + usage.mid(usage.indexOf('\n') + 1));
    makeExecutable(f.writeFile("bin/wine", "#!/bin/sh\nexec sh \"$@\"\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(f.path("bin")) + ':' + path);

    InstalledTools tools(f.services.programFolder);
    tools.setTimeLimit(1000);
    QElapsedTimer clock;
    clock.start();
    tools.ask();
    QTRY_VERIFY_WITH_TIMEOUT(!tools.asking(), 10000);
    qputenv("PATH", path);
    QVERIFY2(clock.elapsed() < 5000, "a tool that hangs holds nothing up past its limit");

    QCOMPARE(int(tools.answer(Tool::Rad).state), state);
    for (const QString& option : kRadSwitches)
        QCOMPARE(tools.accepts(Tool::Rad, option), !rejected.contains(option));
    if (state == int(InstalledTools::State::Read))
        QCOMPARE(tools.answer(Tool::Rad).usage.versionLine, QStringLiteral("hlrad v5.0 (test build) linux"));
    for (Tool other : {Tool::Csg, Tool::Bsp, Tool::Vis}) {
        QCOMPARE(tools.answer(other).state, InstalledTools::State::Read);
        QVERIFY(!tools.accepts(other, QStringLiteral("-sparse")));
    }
}

// Dropping in a new tool set between two asks: only the changed tool is asked again, and its answer follows.
void TestInstalledTools::replacedToolIsAskedAgain()
{
    Fixture f;
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"})
        makeExecutable(f.writeFile(QString::fromLatin1(tool) + ".exe", usageTool(tool, kRadSwitches)));
    InstalledTools tools(f.services.programFolder);
    QSignalSpy answered(&tools, &InstalledTools::answered);
    tools.ask();
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 4, 10000);
    QVERIFY(tools.accepts(Tool::Rad, QStringLiteral("-softlight")));

    tools.ask(); // nothing changed: nothing is asked
    QVERIFY(!tools.asking());

    makeExecutable(f.writeFile("hlrad.exe", usageTool("hlrad", {"-extra", "-bounce", "-chop", "-sparse2"})));
    answered.clear();
    tools.ask();
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
    QCOMPARE(answered.first().first().value<Tool>(), Tool::Rad);
    QVERIFY(!tools.accepts(Tool::Rad, QStringLiteral("-softlight")));

    QFile::remove(f.path("hlrad.exe"));
    tools.ask();
    QCOMPARE(tools.answer(Tool::Rad).state, InstalledTools::State::NotFound);
    QVERIFY(tools.accepts(Tool::Rad, QStringLiteral("-softlight")));
}

QTEST_GUILESS_MAIN(TestInstalledTools)
#include "test_installedtools.moc"
