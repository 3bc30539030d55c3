// The whole chain for real: "Compile !" writes the script, the script console runs it with stand-in
// tools, the compiled map lands in the maps folder, and "Run Map" starts a stand-in game on it.
#include "compileaction.h"
#include "files.h"
#include "runmap.h"
#include "testsupport.h"

#include <QProcess>
#include <QTest>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;

namespace {

// Records its name, each argument in brackets and its folder; the space-partition tool also leaves the
// compiled map, named after its last argument, in the current folder.
QByteArray standInTool(const QString& record, bool makesMap)
{
    QByteArray script = "#!/bin/sh\n"
                        "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done;"
                        " printf ' in %s\\n' \"$PWD\"; } >> '" +
                        record.toUtf8() + "'\n";
    if (makesMap)
        script += "for a in \"$@\"; do map=$a; done\nprintf 'compiled %s' \"$map\" > \"${map%.map}.bsp\"\n";
    return script;
}

} // namespace

class TestChain : public QObject
{
    Q_OBJECT
private slots:
    void compileAndRun_data();
    void compileAndRun();
};

void TestChain::compileAndRun_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<bool>("performVis");
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("mapsFolder");
    QTest::addColumn<QString>("toolRecord"); // %P stands for the program folder

    QTest::newRow("start values") << "mymap" << true << ""
                                  << "maps"
                                  << "hlcsg.exe [-estimate] [-wadautodetect] [mymap.map] in %P\n"
                                     "hlbsp.exe [-estimate] [mymap.map] in %P\n"
                                     "hlvis.exe [-estimate] [mymap.map] in %P\n"
                                     "hlrad.exe [-estimate] [mymap.map] in %P\n";
    QTest::newRow("map name with a blank") << "my map" << true << ""
                                           << "cstrike maps"
                                           << "hlcsg.exe [-estimate] [-wadautodetect] [my map.map] in %P\n"
                                              "hlbsp.exe [-estimate] [my map.map] in %P\n"
                                              "hlvis.exe [-estimate] [my map.map] in %P\n"
                                              "hlrad.exe [-estimate] [my map.map] in %P\n";
    QTest::newRow("without vis") << "mymap" << false << ""
                                 << "maps"
                                 << "hlcsg.exe [-estimate] [-wadautodetect] [mymap.map] in %P\n"
                                    "hlbsp.exe [-estimate] [mymap.map] in %P\n"
                                    "hlrad.exe [-estimate] [mymap.map] in %P\n";
    QTest::newRow("folders with blanks and %")
        << "de_50%" << true << "my tools 100%"
        << "maps & more"
        << "hlcsg.exe [-estimate] [-wadautodetect] [de_50%.map] in %P\n"
           "hlbsp.exe [-estimate] [de_50%.map] in %P\n"
           "hlvis.exe [-estimate] [de_50%.map] in %P\n"
           "hlrad.exe [-estimate] [de_50%.map] in %P\n";
}

void TestChain::compileAndRun()
{
    QFETCH(QString, mapName);
    QFETCH(bool, performVis);
    QFETCH(QString, programFolder);
    QFETCH(QString, mapsFolder);
    QFETCH(QString, toolRecord);

    Fixture f;
    if (!programFolder.isEmpty())
        f.services.programFolder = f.makeFolder(programFolder);
    const QString program = f.services.programFolder;
    const QString record = f.path("tools.record");
    for (const char* tool : {"hlcsg.exe", "hlbsp.exe", "hlvis.exe", "hlrad.exe"}) {
        const QString name = QString::fromLatin1(tool);
        const QString file = programFolder.isEmpty() ? name : programFolder + u'/' + name;
        makeExecutable(f.writeFile(file, standInTool(record, name == u"hlbsp.exe")));
    }

    CompileSettings settings;
    settings.MapName = mapName;
    settings.PerformVis = performVis;
    settings.SourceMapPath = f.writeFile("src/" + mapName + ".map", "{ worldspawn }");
    settings.CompiledMapsFolder = f.makeFolder(mapsFolder);
    StartCompile(settings, f.services);
    QCOMPARE(f.messages.shown, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest script = f.launcher.launched.first();
    QCOMPARE(script.kind, LaunchKind::Script);

    // The console as the terminal would start it, but with its input closed, so "pause" goes on.
    QProcess console;
    console.setWorkingDirectory(script.workingFolder);
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.setStandardInputFile(QProcess::nullDevice());
    console.start(QStringLiteral(VBC_CONSOLE), {script.program});
    QVERIFY(console.waitForFinished(30000));
    QCOMPARE(console.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(console.readAll()),
             QStringLiteral("1 File(s) copied\nPress any key to continue . . . \n"));
    QCOMPARE(QString::fromUtf8(vbc::test::readAll(record)),
             toolRecord.replace(QStringLiteral("%P"), QDir(program).canonicalPath()));
    QCOMPARE(vbc::test::readAll(JoinPath(settings.CompiledMapsFolder, mapName + ".bsp")),
             "compiled " + mapName.toUtf8() + ".map");

    // "Run Map" through the system's own launcher, on a stand-in game.
    const QString gameRecord = f.path("game.record");
    settings.GameExecutable = makeExecutable(f.writeFile("game/hl", standInTool(gameRecord, false)));
    Services system{program, SystemLauncher(), f.messages};
    RunMap(settings, system);
    QCOMPARE(f.messages.shown, QStringList());
    const QString expected = QStringLiteral("hl [+map] [%1] [-console] [-dev] [-game] [cstrike] in %2\n")
                                 .arg(mapName, QDir(f.path("game")).canonicalPath());
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(vbc::test::readAll(gameRecord)), expected, 10000);
}

QTEST_GUILESS_MAIN(TestChain)
#include "test_chain.moc"
