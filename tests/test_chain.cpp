// The whole chain for real: "Compile !" writes the script, the script console runs it with stand-in
// tools, the compiled map lands in the maps folder, and "Run Map" starts a stand-in game on it.
#include "compileaction.h"
#include "files.h"
#include "runmap.h"
#include "testsupport.h"

#include <QProcess>
#include <QTest>

#include <string_view>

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

// The console as the terminal would start it, but with its input closed, so "pause" goes on.
QString runScript(const LaunchRequest& script, const QString& path = qEnvironmentVariable("PATH"))
{
    QProcess console;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path);
    console.setProcessEnvironment(environment);
    console.setWorkingDirectory(script.workingFolder);
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.setStandardInputFile(QProcess::nullDevice());
    console.start(QStringLiteral(VBC_CONSOLE), {script.program});
    if (!console.waitForFinished(30000) || console.exitCode() != 0)
        return QStringLiteral("the console did not end well: ") + QString::fromLocal8Bit(console.readAll());
    return QString::fromLocal8Bit(console.readAll());
}

// A stand-in for one of the real tools, as they behave: a switch it does not know ends it with its usage
// and status 1, touching no file; hlcsg starts by removing an old "<map>.err" and, with -onlyents, needs
// the map of the earlier compile; an error goes into "<map>.err" and "<map>.log" (hlbsp exits with 0 on a
// leak); hlvis and hlrad refuse to run after an error. Each tool that works adds its name to the map.
// `rejects` lists its unknown switches, `fault` is "leak" or "killed" where it should fail.
QByteArray realisticTool(const QString& record, const QString& rejects, const QString& fault, bool windows)
{
    QByteArray script = windows ? "MZ=1\n" : "#!/bin/sh\n";
    script +=
        "tool=${0##*/}; tool=${tool%.exe}\n"
        "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } >> '" +
        record.toUtf8() +
        "'\n"
        "for a in \"$@\"; do case ' " +
        rejects.toUtf8() +
        " ' in *\" $a \"*) echo \"Unknown option \\\"$a\\\"\"; echo \"Usage: $tool [options] mapfile\"; "
        "echo \"    -chart           : display bsp statitics\"; exit 1;; esac; map=$a; done\n"
        "base=${map%.map}\n"
        "fail() { echo \"Error: $1\" >> \"$base.log\"; echo \"Error: $1\" > \"$base.err\"; echo \"Error: "
        "$1\"; }\n"
        "case $tool in\n"
        "hlcsg) rm -f \"$base.err\"; echo \"hlcsg v1.0\" > \"$base.log\"\n"
        "  case \" $* \" in *' -onlyents '*) [ -f \"$base.bsp\" ] || { fail 'no map to update'; exit 1; }; "
        "printf 'ents;' >> \"$base.bsp\";; esac;;\n"
        "hlvis|hlrad) if [ -f \"$base.err\" ]; then echo \">> There was a problem compiling the map. Check "
        "the file $base.log\"; exit 1; fi;;\n"
        "esac\n";
    if (fault == u"leak")
        script += "fail 'LEAK in hull 0'; exit 0\n";
    else if (fault == u"killed")
        script += "kill -9 $$\n";
    script += "[ $tool = hlcsg ] || printf '%s;' $tool >> \"$base.bsp\"\n";
    return script;
}

} // namespace

class TestChain : public QObject
{
    Q_OBJECT
private slots:
    void compileAndRun_data();
    void compileAndRun();
    void failedCompileKeepsMap_data();
    void failedCompileKeepsMap();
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
                                  << "hlcsg.exe [-wadautodetect] [mymap.map] in %P\n"
                                     "hlbsp.exe [mymap.map] in %P\n"
                                     "hlvis.exe [mymap.map] in %P\n"
                                     "hlrad.exe [mymap.map] in %P\n";
    QTest::newRow("map name with a blank") << "my map" << true << ""
                                           << "cstrike maps"
                                           << "hlcsg.exe [-wadautodetect] [my map.map] in %P\n"
                                              "hlbsp.exe [my map.map] in %P\n"
                                              "hlvis.exe [my map.map] in %P\n"
                                              "hlrad.exe [my map.map] in %P\n";
    QTest::newRow("map name with a non-ASCII letter") << "karté" << true << ""
                                                      << "maps"
                                                      << "hlcsg.exe [-wadautodetect] [karté.map] in %P\n"
                                                         "hlbsp.exe [karté.map] in %P\n"
                                                         "hlvis.exe [karté.map] in %P\n"
                                                         "hlrad.exe [karté.map] in %P\n";
    QTest::newRow("without vis") << "mymap" << false << ""
                                 << "maps"
                                 << "hlcsg.exe [-wadautodetect] [mymap.map] in %P\n"
                                    "hlbsp.exe [mymap.map] in %P\n"
                                    "hlrad.exe [mymap.map] in %P\n";
    QTest::newRow("folders with blanks and %") << "de_50%" << true << "my tools 100%"
                                               << "maps & more"
                                               << "hlcsg.exe [-wadautodetect] [de_50%.map] in %P\n"
                                                  "hlbsp.exe [de_50%.map] in %P\n"
                                                  "hlvis.exe [de_50%.map] in %P\n"
                                                  "hlrad.exe [de_50%.map] in %P\n";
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

    const QString output = runScript(script);
    QString expectedOutput = QStringLiteral("Native builds of the tools show their estimate anyway and "
                                            "reject -estimate: it is left out for them.\n");
    QString summary;
    for (const char* tool : {"hlcsg.exe", "hlbsp.exe", "hlvis.exe", "hlrad.exe"}) {
        if (!performVis && tool == std::string_view("hlvis.exe"))
            continue;
        summary += QStringLiteral("  %1: ok\n").arg(QLatin1String(tool));
    }
    expectedOutput += QStringLiteral("1 File(s) copied\n\nHow each program ended:\n") + summary +
                      QStringLiteral("Press any key to continue . . . \n");
    QCOMPARE(output, expectedOutput);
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

void TestChain::failedCompileKeepsMap_data()
{
    QTest::addColumn<QString>("tools");     // "native" or "windows"
    QTest::addColumn<QStringList>("setUp"); // settings and faults, see below
    QTest::addColumn<QByteArray>("before"); // the earlier map, in both folders; empty for none
    QTest::addColumn<QByteArray>("after");  // the map in the output folder afterwards
    QTest::addColumn<QString>("record");    // how the tools were started
    QTest::addColumn<QString>("summary");   // the console's last words before the pause

    const QString notCopied = "The map was not copied to";
    QTest::newRow("a clean compile copies the new map")
        << "native" << QStringList{} << QByteArray("old;") << QByteArray("hlbsp;hlvis;hlrad;")
        << "hlcsg.exe [-wadautodetect] [my map.map]\nhlbsp.exe [my map.map]\nhlvis.exe [my map.map]\n"
           "hlrad.exe [my map.map]\n"
        << "  hlcsg.exe: ok\n  hlbsp.exe: ok\n  hlvis.exe: ok\n  hlrad.exe: ok\n";
    QTest::newRow("hlcsg rejects a switch: nothing is copied")
        << "native" << QStringList{"NoClipEconomy", "hlcsg rejects -noclipeconomy"} << QByteArray("old;")
        << QByteArray("old;") << "hlcsg.exe [-noclipeconomy] [-wadautodetect] [my map.map]\n"
        << "hlcsg.exe failed.\n|" + notCopied +
               "|  hlcsg.exe: failed with status 1 - Unknown option "
               "\"-noclipeconomy\"\n";
    QTest::newRow("hlbsp leaks: nothing is copied")
        << "native" << QStringList{"hlbsp leak"} << QByteArray("old;") << QByteArray("old;")
        << "hlcsg.exe [-wadautodetect] [my map.map]\nhlbsp.exe [my map.map]\n"
        << "hlbsp.exe failed.\n|" + notCopied +
               "|  hlcsg.exe: ok\n  hlbsp.exe: stopped by an error - Error: LEAK in hull 0\n";
    QTest::newRow("hlrad killed by a signal: nothing is copied")
        << "native" << QStringList{"hlrad killed"} << QByteArray("old;") << QByteArray("old;")
        << "hlcsg.exe [-wadautodetect] [my map.map]\nhlbsp.exe [my map.map]\nhlvis.exe [my map.map]\n"
           "hlrad.exe [my map.map]\n"
        << "hlrad.exe failed.\n|" + notCopied + "|  hlvis.exe: ok\n  hlrad.exe: stopped by signal 9\n";
    QTest::newRow("OnlyEnts updates the earlier map, which is copied")
        << "native" << QStringList{"OnlyEnts"} << QByteArray("old;")
        << QByteArray("old;ents;hlbsp;hlvis;hlrad;")
        << "hlcsg.exe [-onlyents] [-wadautodetect] [my map.map]\nhlbsp.exe [my map.map]\n"
           "hlvis.exe [my map.map]\nhlrad.exe [my map.map]\n"
        << "  hlrad.exe: ok\n";
    QTest::newRow("without vis and rad")
        << "native" << QStringList{"no vis", "no rad"} << QByteArray() << QByteArray("hlbsp;")
        << "hlcsg.exe [-wadautodetect] [my map.map]\nhlbsp.exe [my map.map]\n"
        << "  hlcsg.exe: ok\n  hlbsp.exe: ok\nPress";
    QTest::newRow("Windows tools run through wine and keep -estimate")
        << "windows" << QStringList{} << QByteArray("old;") << QByteArray("hlbsp;hlvis;hlrad;")
        << "wine hlcsg.exe [-estimate] [-wadautodetect] [my map.map]\nwine hlbsp.exe [-estimate] [my "
           "map.map]\n"
           "wine hlvis.exe [-estimate] [my map.map]\nwine hlrad.exe [-estimate] [my map.map]\n"
        << "  hlrad.exe: ok\n";
    QTest::newRow("an output folder that is a file is refused")
        << "native" << QStringList{"folder is a file"} << QByteArray("old;") << QByteArray("old;") << ""
        << "";
}

// "Compile !" then the real script through the real console: the player's map in the output folder is
// replaced only by the map of a compile in which every tool succeeded.
void TestChain::failedCompileKeepsMap()
{
    QFETCH(QString, tools);
    QFETCH(QStringList, setUp);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, record);
    QFETCH(QString, summary);

    Fixture f;
    const QString recordFile = f.path("tools.record");
    const bool windows = tools == u"windows";
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        const QString name = QString::fromLatin1(tool);
        // Native builds know no -estimate.
        QString rejects = windows ? QString() : QStringLiteral("-estimate");
        QString fault;
        for (const QString& item : setUp) {
            if (item.startsWith(name + u' '))
                (item.contains(u"rejects") ? rejects : fault) += u' ' + item.section(u' ', -1);
        }
        makeExecutable(
            f.writeFile(name + ".exe", realisticTool(recordFile, rejects, fault.trimmed(), windows)));
    }
    f.makeFolder("bin");
    makeExecutable(f.writeFile("bin/wine", "#!/bin/sh\nprintf 'wine ' >> '" + recordFile.toUtf8() +
                                               "'\nexec sh \"$@\"\n"));

    CompileSettings settings;
    settings.MapName = QStringLiteral("my map");
    settings.NoClipEconomy = setUp.contains(u"NoClipEconomy");
    settings.OnlyEnts = setUp.contains(u"OnlyEnts");
    settings.PerformVis = !setUp.contains(u"no vis");
    settings.PerformRad = !setUp.contains(u"no rad");
    settings.SourceMapPath = f.writeFile("src/my map.map", "{ worldspawn }");
    const bool folderIsFile = setUp.contains(u"folder is a file");
    settings.CompiledMapsFolder = folderIsFile ? f.path("maps & more") : f.makeFolder("maps & more");
    const QString outputMap = folderIsFile ? settings.CompiledMapsFolder : f.path("maps & more/my map.bsp");
    if (!before.isEmpty()) {
        f.writeFile("my map.bsp", before);
        f.writeFile(folderIsFile ? "maps & more" : "maps & more/my map.bsp", before);
    }

    StartCompile(settings, f.services);
    if (folderIsFile) {
        QCOMPARE(f.messages.shown, QStringList{QString::fromLatin1(kNoOutputFolderMessage)});
        QVERIFY(f.launcher.launched.isEmpty());
        QVERIFY(!QFile::exists(f.path("exec.bat")));
        QCOMPARE(vbc::test::readAll(outputMap), after);
        return;
    }
    QCOMPARE(f.messages.shown, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);

    const QString output =
        runScript(f.launcher.launched.first(), f.path("bin") + u':' + qEnvironmentVariable("PATH"));
    for (const QString& part : summary.split(u'|'))
        QVERIFY2(output.contains(part), qPrintable(output));
    QVERIFY2(output.endsWith(QStringLiteral("Press any key to continue . . . \n")), qPrintable(output));
    QCOMPARE(QString::fromUtf8(vbc::test::readAll(recordFile)), record);
    QCOMPARE(vbc::test::readAll(outputMap), after);
}

QTEST_GUILESS_MAIN(TestChain)
#include "test_chain.moc"
