// The whole chain for real: "Compile !" writes the script, the script console runs it with stand-in
// tools, the compiled map lands in the maps folder, and "Run Map" starts a stand-in game on it.
#include "core/compileaction.h"
#include "core/compilestatus.h"
#include "core/runmap.h"
#include "platform/files.h"
#include "testsupport.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <string_view>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;

namespace {

// The console as the terminal would start it, or on Windows the command interpreter as the launcher
// starts it, but with its input closed, so "pause" goes on.
QString runScript(const LaunchRequest& script, const QString& path = qEnvironmentVariable("PATH"))
{
#ifdef Q_OS_WIN
    // The interpreter is started with the process's own environment, so only the console path
    // below takes a PATH.
    Q_UNUSED(path);
    const vbc::test::ConsoleRun run = vbc::test::RunInterpreter(script.program, script.workingFolder);
#else
    const vbc::test::ConsoleRun run =
        vbc::test::RunConsole(QStringLiteral(VBC_CONSOLE), script.program, script.workingFolder, path);
#endif
    // A non-zero exit gives this prefix and the output instead of the bare output.
    // runMapAfterCompile checks for the prefix; elsewhere the following comparisons fail and show
    // the text.
    if (run.exitCode != 0)
        return QStringLiteral("the console did not end well: ") + run.output;
    return run.output;
}

// How the tools were started: the Windows builds take -estimate, which the script gives each of them
// there, first; the console leaves it out for the native builds, which refuse it, and gives them as many
// threads as there are processors, first. A tool records the name it was started by, which on Windows is
// its file's, with ".exe".
QString started(QString record)
{
    // Matches a tool name at the start of any line, followed by a blank or the line's end. A line
    // such as "hlcsg.exe [-estimate]" from a Windows build, or a "wine [...]" line, is therefore
    // left alone. It is static, so it is compiled once for all rows.
    static const QRegularExpression tool(QStringLiteral("^(hl[a-z]+)( |$)"),
                                         QRegularExpression::MultilineOption);
#ifdef Q_OS_WIN
    // For example "hlbsp [my map.map]" becomes "hlbsp.exe [-estimate] [my map.map]", and a bare
    // "hlbsp" becomes "hlbsp.exe [-estimate]".
    record.replace(tool, QStringLiteral("\\1.exe [-estimate]\\2"));
#else
    // With one processor the record is left as it is. With 8, "hlcsg [-wadautodetect] [x.map]"
    // becomes "hlcsg [-threads] [8] [-wadautodetect] [x.map]".
    if (QThread::idealThreadCount() > 1)
        record.replace(tool, QStringLiteral("\\1 [-threads] [%1]\\2").arg(QThread::idealThreadCount()));
#endif
    return record;
}

#ifndef Q_OS_WIN
// Whether a process runs one of the programs, by their full canonical paths.
bool anyRunning(const QStringList& programs)
{
    // Each running process has a numbered folder here. Other entries have no "exe" link and drop
    // out below, as do processes whose link cannot be read.
    const QDir processes(QStringLiteral("/proc"));
    for (const QString& process : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // symLinkTarget gives the link's absolute target, or an empty string when there is none.
        // The comparison is exact, so callers must pass canonical paths, as runMapAfterCompile
        // does.
        const QString program =
            QFileInfo(processes.filePath(process) + QStringLiteral("/exe")).symLinkTarget();
        if (!program.isEmpty() && programs.contains(program))
            return true;
    }
    return false;
}
#endif

#ifdef Q_OS_WIN
constexpr bool kConsoleSummary = false; // the interpreter's own words are checked by the Windows suite
#else
constexpr bool kConsoleSummary = true;
#endif

} // namespace

class TestChain : public QObject
{
    Q_OBJECT
private slots:
    void compileAndRun_data();
    void compileAndRun();
    void failedCompileKeepsMap_data();
    void failedCompileKeepsMap();
    void runMapAfterCompile_data();
    void runMapAfterCompile();
};

void TestChain::compileAndRun_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<bool>("performVis");
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("mapsFolder");
    // Rows give the record without their own folder; %P is replaced by the canonical program
    // folder before the comparison.
    QTest::addColumn<QString>("toolRecord"); // %P stands for the program folder

    // An empty program folder keeps the fixture's own one, and the tools are written at the
    // fixture's root.
    QTest::newRow("start values") << "mymap" << true << ""
                                  << "maps"
                                  << "hlcsg [-wadautodetect] [mymap.map] in %P\n"
                                     "hlbsp [mymap.map] in %P\n"
                                     "hlvis [mymap.map] in %P\n"
                                     "hlrad [mymap.map] in %P\n";
    // A blank in the map name must still reach each tool as one argument, as the brackets around
    // each argument in the record show.
    QTest::newRow("map name with a blank") << "my map" << true << ""
                                           << "cstrike maps"
                                           << "hlcsg [-wadautodetect] [my map.map] in %P\n"
                                              "hlbsp [my map.map] in %P\n"
                                              "hlvis [my map.map] in %P\n"
                                              "hlrad [my map.map] in %P\n";
    QTest::newRow("map name with a non-ASCII letter") << "karté" << true << ""
                                                      << "maps"
                                                      << "hlcsg [-wadautodetect] [karté.map] in %P\n"
                                                         "hlbsp [karté.map] in %P\n"
                                                         "hlvis [karté.map] in %P\n"
                                                         "hlrad [karté.map] in %P\n";
    QTest::newRow("without vis") << "mymap" << false << ""
                                 << "maps"
                                 << "hlcsg [-wadautodetect] [mymap.map] in %P\n"
                                    "hlbsp [mymap.map] in %P\n"
                                    "hlrad [mymap.map] in %P\n";
    // Percent signs and blanks in the tool folder, the map name and the maps folder must reach the
    // tools as written. A batch script would otherwise expand percent signs.
    QTest::newRow("folders with blanks and %") << "de_50%" << true << "my tools 100%"
                                               << "maps & more"
                                               << "hlcsg [-wadautodetect] [de_50%.map] in %P\n"
                                                  "hlbsp [de_50%.map] in %P\n"
                                                  "hlvis [de_50%.map] in %P\n"
                                                  "hlrad [de_50%.map] in %P\n";
}

void TestChain::compileAndRun()
{
    QFETCH(QString, mapName);
    QFETCH(bool, performVis);
    QFETCH(QString, programFolder);
    QFETCH(QString, mapsFolder);
    QFETCH(QString, toolRecord);

    Fixture f;
    // makeFolder creates the folder, and it replaces the fixture's program folder. The tool files
    // are then written into it below.
    if (!programFolder.isEmpty())
        f.services.programFolder = f.makeFolder(programFolder);
    // Kept for the %P replacement and for the system Services that start the game.
    const QString program = f.services.programFolder;
    const QString record = f.path("tools.record");
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        const QString name = QString::fromLatin1(tool);
        vbc::test::ToolStandIn standIn{name, {}, {"-estimate"}};
        if (!kConsoleSummary)
            standIn.refused.clear(); // the Windows builds take it
        standIn.record = record;
        // This is so that each record line ends in " in <folder>", the form the rows give with %P.
        standIn.recordsFolder = true;
        const QString file = standIn.fileName(true);
        makeExecutable(
            f.writeFile(programFolder.isEmpty() ? file : programFolder + u'/' + file, standIn.program()));
    }

    CompileSettings settings;
    settings.MapName = mapName;
    settings.PerformVis = performVis;
    // The source map is named after the map, for example "src/my map.map"; the tools get its file
    // name in their record.
    settings.SourceMapPath = f.writeFile("src/" + mapName + ".map", "{ worldspawn }");
    settings.CompiledMapsFolder = f.makeFolder(mapsFolder);
    // The fixture launcher does not run the script. It keeps the request in launched, checked
    // next.
    StartCompile(settings, f.services);
    QCOMPARE(f.messages.shown, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest script = f.launcher.launched.first();
    QCOMPARE(script.kind, LaunchKind::Script);

    // The real script runs through the real console with the test's own PATH.
    const QString output = runScript(script);
    // toolRecord is changed in place by replace, then started() adds the platform's switches and
    // file names.
    QCOMPARE(QString::fromUtf8(vbc::test::readAll(record)),
             started(toolRecord.replace(QStringLiteral("%P"), QDir(program).canonicalPath())));
    QCOMPARE(vbc::test::readAll(JoinPath(settings.CompiledMapsFolder, mapName + ".bsp")),
             performVis ? "hlbsp;hlvis;hlrad;" : "hlbsp;hlrad;");
    // On Windows neither the console summary nor the game start is checked here.
    if (!kConsoleSummary)
        return; // the game is started through the Windows launcher by the Windows suite
    QString expectedOutput = QStringLiteral("Native builds of the tools show their estimate anyway and "
                                            "reject -estimate: it is left out for them.\n");
    QString summary = QStringLiteral("How each program ended:\n");
    // The tool is a const char*, so it is compared through string_view; a plain == would compare
    // pointers.
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        if (!performVis && tool == std::string_view("hlvis"))
            continue;
        summary += QStringLiteral("  %1.exe (ran %1, T): ok\n").arg(QLatin1String(tool));
    }
    // This is the copy command's own count line and a blank line before the summary.
    expectedOutput += QStringLiteral("1 File(s) copied\n\n") + summary;
    // The text before "How each" is compared as it stands and the summary through SummaryOf. If
    // the summary is missing, indexOf gives -1, left(-1) returns the whole output, and the
    // comparison fails.
    QCOMPARE(output.left(output.indexOf(QStringLiteral("How each"))) + vbc::test::SummaryOf(output),
             expectedOutput);
    // The console's input is closed, so the closing pause prints its prompt and goes on.
    QVERIFY(output.endsWith(QStringLiteral("\nPress any key to continue . . . \n")));

    // "Run Map" through the system's own launcher, on a stand-in game.
    const QString gameRecord = f.path("game.record");
    settings.GameExecutable = makeExecutable(f.writeFile("game/hl", vbc::test::Recorder(gameRecord)));
    Services system{program, SystemLauncher(), f.messages, f.fileDialogs};
    RunMap(settings, system);
    QCOMPARE(f.messages.shown, QStringList());
    // GameParameters is not set in this test, so the game's switches come from a default
    // CompileSettings. A map name with a blank stays one argument.
    const QString expected = QStringLiteral("hl [+map] [%1] [-console] [-dev] [-game] [cstrike] in %2\n")
                                 .arg(mapName, QDir(f.path("game")).canonicalPath());
    // The game runs apart from the test, so its record is polled for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(vbc::test::readAll(gameRecord)), expected, 10000);
}

void TestChain::failedCompileKeepsMap_data()
{
    QTest::addColumn<QString>("tools");     // "native" or "windows"
    QTest::addColumn<QStringList>("setUp"); // settings, and "<tool> <fault>" or "<tool> refuses <switch>"
    QTest::addColumn<QByteArray>("before"); // the earlier map, in both folders; empty for none
    QTest::addColumn<QByteArray>("after");  // the map in the output folder afterwards
    // How the tools were started; a failed one is asked again for its switches.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("said");    // what the script said of a failure
    QTest::addColumn<QString>("summary"); // the console's summary, %P for the program folder

    // These records carry no folder, because this test leaves recordsFolder unset.
    const QString all = "hlcsg [-wadautodetect] [my map.map]\nhlbsp [my map.map]\nhlvis [my map.map]\n"
                        "hlrad [my map.map]\n";
    const QString csgAndBsp = "hlcsg [-wadautodetect] [my map.map]\nhlbsp [my map.map]\n";
    // What the script says of a failed tool: its name, the cause as it reads it, where the log is.
    const auto failed = [](const char* tool, const QString& cause) {
        return QLatin1String(tool) + ".exe failed.\n" + cause +
               "See its messages above, and the log \"my map.log\" in %P.\n"
               "The map was not copied to \"%P/maps & more\".\n";
    };
    // The pointfile is also put beside the source map (in %S), where map editors look for it.
    const QString leaks = "The map leaks near:\nEntity light @ (  40,   8, 200)\n"
                          "What to do: load the pointfile \"%S/my map.pts\" in the map editor; its line runs "
                          "from that entity out through the hole. Close the hole and compile again.\n";
    // These are the summary's pieces, combined per row below.
    const QString head = "How each program ended:\n";
    const QString csgOk = "  hlcsg.exe (ran hlcsg, T): ok\n";
    const QString bspOk = "  hlbsp.exe (ran hlbsp, T): ok\n";
    const QString visOk = "  hlvis.exe (ran hlvis, T): ok\n";
    const QString leak =
        "      Near: Entity light @ (  40,   8, 200)\n"
        "      What to do: load the pointfile %S/my map.pts in the map editor; its line runs "
        "from that entity out through the hole. Close the hole and compile again.\n";

    // With said empty, the test expects the copy's "1 File(s) copied" line instead of a failure
    // text.
    QTest::newRow("a clean compile copies the new map")
        << "native" << QStringList{} << QByteArray("old;") << QByteArray("hlbsp;hlvis;hlrad;") << all << ""
        << head + csgOk + bspOk + visOk + "  hlrad.exe (ran hlrad, T): ok\n";
    // The first hlcsg line is the compile. The second is the script asking the failed hlcsg again
    // for its switches, without the map.
    QTest::newRow("hlcsg refuses a switch: nothing is copied")
        << "native" << QStringList{"NoClipEconomy", "hlcsg refuses -noclipeconomy"} << QByteArray("old;")
        << QByteArray("old;")
        << "hlcsg [-noclipeconomy] [-wadautodetect] [my map.map]\nhlcsg [-noclipeconomy] [-wadautodetect]\n"
        << failed("hlcsg", "Unknown option \"-noclipeconomy\"\n")
        << head +
               "  hlcsg.exe (ran hlcsg, T): failed with status 1\n"
               "      Unknown option \"-noclipeconomy\"\n"
               "      What to do: This build of the tool does not know that switch: turn the option off (the "
               "window marks it in orange), or use tools that know it.\n";
    // hlbsp ends well but reports a leak, and the map is still not copied: before and after are
    // both "old;".
    QTest::newRow("hlbsp finds a leak and ends well: nothing is copied")
        << "native" << QStringList{"hlbsp leak"} << QByteArray("old;") << QByteArray("old;")
        << csgAndBsp + "hlbsp\n"
        << failed("hlbsp", leaks) << head + csgOk + "  hlbsp.exe (ran hlbsp, T): the map leaks\n" + leak;
    QTest::newRow("hlbsp finds a leak and crashes")
        << "native" << QStringList{"hlbsp leak, then a crash"} << QByteArray("old;") << QByteArray("old;")
        << csgAndBsp + "hlbsp\n"
        << failed("hlbsp", leaks)
        << head + csgOk + "  hlbsp.exe (ran hlbsp, T): the map leaks, then it crashed (signal 11)\n" + leak;
    // The "Error:" line has nothing after it, so the summary shows the line that follows it in the
    // output.
    QTest::newRow("an Error: line alone gives the line after it")
        << "native" << QStringList{"hlrad error alone"} << QByteArray("old;") << QByteArray("old;")
        << all + "hlrad\n"
        << failed("hlrad", "hlrad: Error: \n")
        << head + csgOk + bspOk + visOk +
               "  hlrad.exe (ran hlrad, T): failed with status 1\n"
               "      The map holds no entity at all.\n";
    QTest::newRow("a crash after an error gives the error, with a hint for a web page")
        << "native" << QStringList{"hlbsp error, then a crash"} << QByteArray("old;") << QByteArray("old;")
        << csgAndBsp + "hlbsp\n"
        << failed("hlbsp", "hlbsp: Error: Exceeded MAX_MAP_CLIPNODES\n")
        << head + csgOk +
               "  hlbsp.exe (ran hlbsp, T): stopped by an error, then it crashed (signal 11)\n"
               "      Exceeded MAX_MAP_CLIPNODES\n"
               "      What to do: Too many clip nodes: cover detailed brushwork with simple CLIP brushes and "
               "make the details func_illusionary, or try ClipType \"Simple\" on the CSG tab.\n";
    // Both error lines are shown, with the later "Could not find" line first, and the hint names
    // the program folder.
    QTest::newRow("a missing wad: the title, the path and where the tools looked")
        << "native" << QStringList{"hlcsg missing wad"} << QByteArray("old;") << QByteArray("old;")
        << "hlcsg [-wadautodetect] [my map.map]\nhlcsg [-wadautodetect]\n"
        << failed("hlcsg", "hlcsg: Error: Could not open wad file /maps/gone.wad\nhlcsg: Error: Could not "
                           "find WAD file\n")
        << head + "  hlcsg.exe (ran hlcsg, T): failed with status 1\n"
                  "      Could not find WAD file\n"
                  "      Could not open wad file /maps/gone.wad\n"
                  "      What to do: The tools run in %P and look for a wad named without its folder there. "
                  "Give the wad's full path in the map's wad list (its worldspawn \"wad\" key, set in the "
                  "editor's texture settings), or put the wad in that folder.\n";
    QTest::newRow("a \"self explanitory\" fix gives way to a hint")
        << "native" << QStringList{"hlcsg too many textures"} << QByteArray("old;") << QByteArray("old;")
        << "hlcsg [-wadautodetect] [my map.map]\nhlcsg [-wadautodetect]\n"
        << failed("hlcsg", "hlcsg: Error: Exceeded MAX_MAP_TEXTURES\n")
        << head + "  hlcsg.exe (ran hlcsg, T): failed with status 1\n"
                  "      Exceeded MAX_MAP_TEXTURES\n"
                  "      What to do: The map uses too many different textures or wads: use fewer.\n";
    // The cause is empty, so the script says only that hlrad failed and where its log is.
    QTest::newRow("hlrad stopped by a signal: nothing is copied")
        << "native" << QStringList{"hlrad killed"} << QByteArray("old;") << QByteArray("old;")
        << all + "hlrad\n"
        << failed("hlrad", {})
        << head + csgOk + bspOk + visOk + "  hlrad.exe (ran hlrad, T): was stopped (signal 9)\n";
    // hlcsg updates the earlier map in place; the tools after it have no work files of a full compile.
    QTest::newRow("OnlyEnts updates the earlier map, which is copied")
        << "native" << QStringList{"OnlyEnts"} << QByteArray("old;") << QByteArray("old;ents;")
        << "hlcsg [-onlyents] [-wadautodetect] [my map.map]\nhlbsp [my map.map]\nhlvis [my map.map]\n"
           "hlrad [my map.map]\n"
        << ""
        << head + csgOk +
               "  hlbsp.exe (ran hlbsp, T): failed with status 1\n"
               "      Can't open my map.p0\n"
               "  hlvis.exe (ran hlvis, T): failed with status 1\n"
               "      There was a problem compiling the map.\n"
               "  hlrad.exe (ran hlrad, T): failed with status 1\n"
               "      There was a problem compiling the map.\n"
               "OnlyEnts: hlcsg.exe updated the entities of the map compiled before, in place, and its "
               "result "
               "alone decides the copy.\n"
               "The tools after it fail for want of the work files of a full compile, which leaves that map "
               "as it is: it was copied.\n";
    // Without an earlier map hlcsg fails to open the .bsp, and it is asked again as in any
    // failure.
    QTest::newRow("OnlyEnts without an earlier map: nothing is copied")
        << "native" << QStringList{"OnlyEnts"} << QByteArray() << QByteArray()
        << "hlcsg [-onlyents] [-wadautodetect] [my map.map]\nhlcsg [-onlyents] [-wadautodetect]\n"
        << failed("hlcsg", "hlcsg: Error: Error opening my map.bsp: No such file or directory\n")
        << head +
               "  hlcsg.exe (ran hlcsg, T): failed with status 1\n"
               "      Error opening my map.bsp: No such file or directory\n"
               "      What to do: A file the tool needs could not be opened: check that it exists and can be "
               "read.\n";
    // There is no earlier map here, so "hlbsp;" in the output folder can only come from this
    // compile.
    QTest::newRow("without vis and rad") << "native" << QStringList{"no vis", "no rad"} << QByteArray()
                                         << QByteArray("hlbsp;") << csgAndBsp << "" << head + csgOk + bspOk;
#ifndef Q_OS_WIN
    // Each start leaves two lines, wine's with the full path, then the tool's own. started()
    // changes neither, since "wine" and "hlcsg.exe" do not match its pattern.
    QTest::newRow("Windows tools run through wine and keep -estimate")
        << "windows" << QStringList{} << QByteArray("old;") << QByteArray("hlbsp;hlvis;hlrad;")
        << "wine [%P/hlcsg.exe] [-estimate] [-wadautodetect] [my map.map]\n"
           "hlcsg.exe [-estimate] [-wadautodetect] [my map.map]\n"
           "wine [%P/hlbsp.exe] [-estimate] [my map.map]\nhlbsp.exe [-estimate] [my map.map]\n"
           "wine [%P/hlvis.exe] [-estimate] [my map.map]\nhlvis.exe [-estimate] [my map.map]\n"
           "wine [%P/hlrad.exe] [-estimate] [my map.map]\nhlrad.exe [-estimate] [my map.map]\n"
        << ""
        << head + "  hlcsg.exe (ran hlcsg.exe through wine, T): ok\n"
                  "  hlbsp.exe (ran hlbsp.exe through wine, T): ok\n"
                  "  hlvis.exe (ran hlvis.exe through wine, T): ok\n"
                  "  hlrad.exe (ran hlrad.exe through wine, T): ok\n";
#endif
    // The script finds the folder gone before xcopy could ask whether it names a file or a folder, and
    // wait for an answer that no one gives.
    QTest::newRow("an output folder gone by the time of the copy: not copied, and said so")
        << "native" << QStringList{"output folder removed"} << QByteArray("old;") << QByteArray() << all
        << "The map was not copied to \"%P/maps & more\".\n"
        << head + csgOk + bspOk + visOk + "  hlrad.exe (ran hlrad, T): ok\n";
    // StartCompile refuses this case itself, so only before and after are used.
    QTest::newRow("an output folder that is a file is refused")
        << "native" << QStringList{"folder is a file"} << QByteArray("old;") << QByteArray("old;") << ""
        << ""
        << "";
}

// "Compile !" then the real script through the real console: the player's map in the output folder is
// replaced only by the map of a compile in which every tool succeeded, and the summary tells why not.
void TestChain::failedCompileKeepsMap()
{
    QFETCH(QString, tools);
    QFETCH(QStringList, setUp);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, record);
    QFETCH(QString, said);
    QFETCH(QString, summary);

    Fixture f;
    const QString recordFile = f.path("tools.record");
    const bool windows = tools == u"windows";
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        // Native builds know no -estimate.
        vbc::test::ToolStandIn standIn{QString::fromLatin1(tool), {}, {}};
        // The conditional covers the whole || test: Windows builds, or a Windows host, refuse
        // nothing; native builds elsewhere refuse -estimate.
        standIn.refused = windows || !kConsoleSummary ? QStringList() : QStringList{"-estimate"};
        standIn.record = recordFile;
        standIn.windows = windows;
        // Only items that begin with this tool's name and a blank apply to it, for example "hlbsp
        // leak, then a crash" gives the fault "leak, then a crash". Setting items such as
        // "OnlyEnts" match no tool.
        for (const QString& item : setUp) {
            if (!item.startsWith(standIn.tool + u' '))
                continue;
            const QString what = item.mid(standIn.tool.size() + 1);
            // "refuses <switch>" adds to the refused list; any other text becomes the tool's one
            // fault, and a later item would overwrite it.
            if (what.startsWith(u"refuses "))
                standIn.refused << what.section(u' ', 1);
            else
                standIn.fault = what;
        }
        // The argument picks the file name for the kind of build: true for the native rows, false
        // for the Windows ones.
        makeExecutable(f.writeFile(standIn.fileName(!windows), standIn.program()));
    }
    f.makeFolder("bin");
    makeExecutable(f.writeFile("bin/wine", vbc::test::WineStandIn(recordFile).program()));

    CompileSettings settings;
    settings.MapName = QStringLiteral("my map");
    // Settings come from setUp items that name no tool.
    settings.NoClipEconomy = setUp.contains(u"NoClipEconomy");
    settings.OnlyEnts = setUp.contains(u"OnlyEnts");
    settings.PerformVis = !setUp.contains(u"no vis");
    settings.PerformRad = !setUp.contains(u"no rad");
    settings.SourceMapPath = f.writeFile("src/my map.map", "{ worldspawn }");
    // In that row the output "folder" is written below as a file holding the earlier map, and
    // outputMap points at that file.
    const bool folderIsFile = setUp.contains(u"folder is a file");
    settings.CompiledMapsFolder = folderIsFile ? f.path("maps & more") : f.makeFolder("maps & more");
    const QString outputMap = folderIsFile ? settings.CompiledMapsFolder : f.path("maps & more/my map.bsp");
    if (!before.isEmpty()) {
        // The earlier map lies at the fixture's root too, where an OnlyEnts hlcsg updates it in
        // place.
        f.writeFile("my map.bsp", before);
        f.writeFile(folderIsFile ? "maps & more" : "maps & more/my map.bsp", before);
    }

    StartCompile(settings, f.services);
    // The refusal comes before any script: there is one message, nothing is launched, no exec.bat
    // is written and the file keeps "old;".
    if (folderIsFile) {
        QCOMPARE(f.messages.shown, QStringList{QString::fromLatin1(kNoOutputFolderMessage)});
        QVERIFY(f.launcher.launched.isEmpty());
        QVERIFY(!QFile::exists(f.path("exec.bat")));
        QCOMPARE(vbc::test::readAll(outputMap), after);
        return;
    }
    QCOMPARE(f.messages.shown, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);
    // The folder is removed after the script is written, so the script itself has to find it gone.
    if (setUp.contains(u"output folder removed"))
        QVERIFY(QDir(settings.CompiledMapsFolder).removeRecursively());

    const QString output =
        runScript(f.launcher.launched.first(), f.path("bin") + u':' + qEnvironmentVariable("PATH"));
    const QString program = f.services.programFolder;
    // The record takes the program folder as given, while the summary below takes its canonical
    // path.
    QCOMPARE(QString::fromUtf8(vbc::test::readAll(recordFile)),
             started(record.replace(QStringLiteral("%P"), program)));
    // On a mismatch the console output is printed, showing what the script did.
    QVERIFY2(vbc::test::readAll(outputMap) == after, qPrintable(output));
    // The status file tells the same: the tools, the one that failed, whether the map was copied.
    const CompileStatus status = ReadCompileStatus(JoinPath(program, QStringLiteral("exec.status")));
    QVERIFY(status.started && status.ended);
    // For example OnlyEnts turns "old;" into "old;ents;" and counts as copied. A leak keeps "old;"
    // and a removed folder leaves nothing, so neither counts.
    QCOMPARE(status.copied, after != before && !after.isEmpty());
    QCOMPARE(status.notCopied, !status.copied);
    const qsizetype failedAt = said.indexOf(QStringLiteral(".exe failed."));
    // Every tool name has five letters, so the five characters before ".exe failed." name the
    // tool. For example "hlbsp.exe failed." gives "hlbsp", and no failure gives an empty name.
    QCOMPARE(status.failed ? ToolName(*status.failed) : QString(),
             failedAt < 0 ? QString() : said.mid(failedAt - 5, 5));
    if (!kConsoleSummary)
        return;
    const QString source = f.path("src");
    // Rows that copy the map say nothing of a failure and expect the copy's count line instead.
    const QString words = said.isEmpty() ? QStringLiteral("1 File(s) copied\n") : said;
    QVERIFY2(output.contains(
                 QString(words).replace(QStringLiteral("%P"), program).replace(QStringLiteral("%S"), source)),
             qPrintable(output));
    QCOMPARE(vbc::test::SummaryOf(output), QString(summary)
                                               .replace(QStringLiteral("%P"), QDir(program).canonicalPath())
                                               .replace(QStringLiteral("%S"), source));
    // When the leak text names the pointfile beside the source map, that copy must equal the one
    // in the program folder.
    if (said.contains(QStringLiteral("%S")))
        QCOMPARE(vbc::test::readAll(JoinPath(source, "my map.pts")),
                 vbc::test::readAll(f.path("my map.pts")));
    QVERIFY2(output.endsWith(QStringLiteral("\nPress any key to continue . . . \n")), qPrintable(output));
}

void TestChain::runMapAfterCompile_data()
{
    QTest::addColumn<bool>("box");
    // "windows game" names no tool, so it sets no tool fault and only chooses the game's kind.
    QTest::addColumn<QStringList>("setUp"); // settings, "<tool> <fault>", "windows game"
    QTest::addColumn<bool>("started");      // by the script, after the compile

    // Every row leaves an earlier map in both places, so a failed compile leaves something for
    // "Run Map" to start.
    QTest::newRow("a clean compile starts the game") << true << QStringList{} << true;
    QTest::newRow("box clear: a clean compile starts nothing") << false << QStringList{} << false;
    QTest::newRow("hlcsg fails: nothing") << true << QStringList{"hlcsg missing wad"} << false;
    QTest::newRow("hlrad fails: nothing") << true << QStringList{"hlrad error alone"} << false;
    QTest::newRow("a leak, hlbsp ending well: nothing") << true << QStringList{"hlbsp leak"} << false;
    QTest::newRow("a leak, then a crash: nothing")
        << true << QStringList{"hlbsp leak, then a crash"} << false;
    QTest::newRow("the copy fails: nothing") << true << QStringList{"output folder removed"} << false;
    QTest::newRow("OnlyEnts: hlcsg updated the map, which was copied")
        << true << QStringList{"OnlyEnts"} << true;
    QTest::newRow("a Windows game runs through wine") << true << QStringList{"windows game"} << true;
}

// The script starts the game after a good compile exactly as a press of "Run Map" does: each start
// leaves the same record, the arguments and the folder the game ran in.
void TestChain::runMapAfterCompile()
{
#ifdef Q_OS_WIN
    // These rows need the console, wine and /proc, so they are skipped on Windows.
    QSKIP("the Windows suite runs these rows through the interpreter and the Windows launcher");
#else
    QFETCH(bool, box);
    QFETCH(QStringList, setUp);
    QFETCH(bool, started);

    Fixture f;
    const QString toolRecord = f.path("tools.record");
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        vbc::test::ToolStandIn standIn{QString::fromLatin1(tool), {}, {"-estimate"}};
        standIn.record = toolRecord;
        // Only faults are taken from setUp here; no row makes a tool refuse a switch.
        for (const QString& item : setUp) {
            if (item.startsWith(standIn.tool + u' '))
                standIn.fault = item.mid(standIn.tool.size() + 1);
        }
        makeExecutable(f.writeFile(standIn.fileName(true), standIn.program()));
    }
    const QString gameRecord = f.path("game.record");
    const bool windowsGame = setUp.contains(u"windows game");
    f.makeFolder("bin");
    makeExecutable(f.writeFile("bin/wine", vbc::test::WineStandIn(gameRecord).program()));
    // The window's "Run Map" and the console find the same wine.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", f.path("bin").toLocal8Bit() + ':' + path);
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

    CompileSettings settings;
    settings.MapName = QStringLiteral("my map");
    settings.OnlyEnts = setUp.contains(u"OnlyEnts");
    settings.SourceMapPath = f.writeFile("src/my map.map", "{ worldspawn }");
    settings.CompiledMapsFolder = f.makeFolder("maps & more");
    // A Windows game is an ".exe" that the script and "Run Map" must start through wine.
    settings.GameExecutable = makeExecutable(f.writeFile(windowsGame ? "Half Life/hl.exe" : "Half Life/hl",
                                                         vbc::test::Recorder(gameRecord, 0, windowsGame)));
    // The double blank must not become an empty argument; the expected record shows "-console",
    // "-game" and "cstrike" only.
    settings.GameParameters = QStringLiteral("-console  -game cstrike");
    settings.RunMapAfterCompile = box;
    // The earlier map in both places gives every row a map for the later press of "Run Map".
    f.writeFile("my map.bsp", "old;");
    f.writeFile("maps & more/my map.bsp", "old;");

    StartCompile(settings, f.services);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(f.launcher.launched.size(), 1);
    if (setUp.contains(u"output folder removed"))
        QVERIFY(QDir(settings.CompiledMapsFolder).removeRecursively());
    const QString output = runScript(f.launcher.launched.first(), qEnvironmentVariable("PATH"));
    // The console must end well even when a tool fails or the copy fails.
    QVERIFY2(!output.startsWith(QStringLiteral("the console did not end well")), qPrintable(output));

    // The game runs apart from the console, which may end first: once no game runs, every start of it
    // is recorded.
    const QStringList game{QFileInfo(settings.GameExecutable).canonicalFilePath(),
                           QFileInfo(f.path("bin/wine")).canonicalFilePath()};
    // A Windows game leaves two lines per start, so counts below are multiples of this.
    const int linesPerStart = windowsGame ? 2 : 1; // wine's, then the game's
    const auto recorded = [&gameRecord] {
        return QString::fromUtf8(vbc::test::readAll(gameRecord)).split(u'\n', Qt::SkipEmptyParts);
    };
    // Only once no game runs is its record complete, for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!anyRunning(game), 10000);
    QCOMPARE(recorded().size(), started ? linesPerStart : 0);

    // A press of "Run Map" through the system's launcher, on a map in place, records one start more.
    f.writeFile("maps & more/my map.bsp", "old;");
    Services system{f.services.programFolder, SystemLauncher(), f.messages, f.fileDialogs};
    RunMap(settings, system);
    QCOMPARE(f.messages.shown, QStringList());
    // A press of "Run Map" always starts the game once more, on top of any start by the script.
    const int starts = started ? 2 : 1;
    QTRY_COMPARE_WITH_TIMEOUT(recorded().size(), linesPerStart * starts, 10000);
    // The record is read only after the started game has also ended.
    QTRY_VERIFY_WITH_TIMEOUT(!anyRunning(game), 10000);
    const QStringList lines = recorded();
    QCOMPARE(lines.size(), linesPerStart * starts);
    const QString gameFolder = QDir(f.path("Half Life")).canonicalPath();
    const QString expected = windowsGame
                                 ? QStringLiteral("hl.exe [+map] [my map] [-console] [-game] [cstrike] in %1")
                                 : QStringLiteral("hl [+map] [my map] [-console] [-game] [cstrike] in %1");
    // With a Windows game, wine's lines sit among the game's, so the game's line is looked for
    // rather than matched by position.
    QVERIFY2(lines.contains(expected.arg(gameFolder)), qPrintable(lines.join('\n')));
    // The script's start and the press's start left the same lines, in the same order.
    if (started)
        QCOMPARE(lines.mid(0, linesPerStart), lines.mid(linesPerStart));
#endif
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestChain)
#include "test_chain.moc"
