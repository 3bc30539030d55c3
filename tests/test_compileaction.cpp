/*
 * Tests how a press of "Compile !" turns CompileSettings into a copied map, a batch script, a plan
 * file and one launched console, and when it refuses or asks first instead. Each test builds a
 * Fixture that stands in for the program folder, the message boxes and the launcher and records
 * what they were given. It fills settings with the helper compilable, then calls StartCompile or
 * the lower steps it is built from (PlanCompile, BatchScriptLines, WriteBatchScript,
 * ReadPlanFile). Most tests are data-driven: a _data slot adds rows that its twin reads with
 * QFETCH. The shared check verifyRanOrRefused holds the rule that a press either runs silently
 * once or shows one refusal and leaves nothing behind.
 */
#include "core/commandline.h"
#include "core/compileaction.h"
#include "core/compilehistory.h"
#include "core/toollines.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "testsupport.h"

#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vbc;
using vbc::test::Fixture;

namespace {

// A record ready to compile: the map at `mapFile` in the program folder, and a maps folder.
CompileSettings compilable(const Fixture& f, const QString& mapFile, const QByteArray& map = "x")
{
    CompileSettings s;
    // completeBaseName drops only the last extension: "src/de_x.map" gives "de_x", while "a.b.map"
    // would give "a.b".
    s.MapName = QFileInfo(mapFile).completeBaseName();
    // The map is really written, so the source-map precondition passes; the path writeFile returns
    // becomes SourceMapPath.
    s.SourceMapPath = f.writeFile(mapFile, map);
    // The maps folder exists as a real folder, so the output-folder precondition passes too.
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    return s;
}

// After a press of "Compile !": with no refusal the compile ran; else the refusal was the one message,
// and nothing was copied, written or started.
void verifyRanOrRefused(const Fixture& f, const QString& refusal)
{
    // An empty refusal means the row expects the compile to run.
    if (refusal.isEmpty()) {
        // QVERIFY2 prints every shown message on failure, so an unexpected refusal reads plainly
        // in the test log.
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
        QCOMPARE(f.launcher.launched.size(), 1);
        return;
    }
    // Exactly one message, equal to the refusal: no second message and no question may follow it.
    QCOMPARE(f.messages.shown, QStringList{refusal});
    QVERIFY(f.launcher.launched.isEmpty());
    // Only files are listed, not folders, so the folders made for the source map and maps do not
    // count. An empty list means no map copy, script or plan file was left in the program folder.
    QCOMPARE(QDir(f.services.programFolder).entryList(QDir::Files), QStringList());
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// its twin of the same name.
class TestCompileAction : public QObject
{
    Q_OBJECT
private slots:
    void scriptExamples_data();
    void scriptExamples();
    void compilePreconditions_data();
    void compilePreconditions();
    void compileRuns();
    void compileKeepsMapPickedFromProgramFolder();
    void compileFailures_data();
    void compileFailures();
    void compileRefusesNamesScriptCannotCarry_data();
    void compileRefusesNamesScriptCannotCarry();
    void compileRefusesInterpretedCharacters_data();
    void compileRefusesInterpretedCharacters();
    void compileRefusesTexts_data();
    void compileRefusesTexts();
    void lettersOfNoConsoleCodePage_data();
    void lettersOfNoConsoleCodePage();
    void compileAsksFirst_data();
    void compileAsksFirst();
    void pointfileBesideTheMap_data();
    void pointfileBesideTheMap();
    void planBesideTheScript();
    void entityUpdateOffered_data();
    void entityUpdateOffered();
};

// The worked examples, with the lines that keep a failed compile from reaching the copy and a failed
// copy from passing for success: the ten lines stay in their order, the tests and the lines that report
// a failure stand between them.
void TestCompileAction::scriptExamples_data()
{
    // Whether the hlvis block is written; without it the tool count %N drops from 4 to 3.
    QTest::addColumn<bool>("performVis");
    // Sets updatesExistingMap in the plan, which gives the only-entities shape of the script.
    QTest::addColumn<bool>("onlyEnts");
    QTest::addColumn<bool>("besideMap");      // the pointfile is also put beside the source map, in C:\maps
    QTest::addColumn<QByteArray>("expected"); // %P stands for the program folder
    // The script says where it is in a status file: started, and ended before it waits for a key.
    const QByteArray start = "@echo off\r\n"
                             "cd\\\r\n"
                             "cd %P\r\n"
                             "echo started>exec.status\r\n"
                             "if exist mymap.err del mymap.err\r\n";
    // Appears in the three full-compile rows only; the only-entities row leaves it out.
    const QByteArray removeMap = "if exist mymap.bsp del mymap.bsp\r\n";
    // Before each tool the status file is told which it is, of how many (%N).
    const QByteArray csgAndBsp = "title mymap: hlcsg (1 of %N)\r\n"
                                 ">>exec.status echo tool 1 %N hlcsg\r\n"
                                 "hlcsg.exe -estimate -wadautodetect mymap.map\r\n"
                                 "if %errorlevel% neq 0 goto hlcsg\r\n"
                                 "if exist mymap.err goto hlcsg\r\n"
                                 "title mymap: hlbsp (2 of %N)\r\n"
                                 ">>exec.status echo tool 2 %N hlbsp\r\n"
                                 "hlbsp.exe -estimate mymap.map\r\n"
                                 "if %errorlevel% neq 0 goto hlbsp\r\n"
                                 "if exist mymap.err goto hlbsp\r\n";
    // Each tool block jumps to its failure label on either sign: a nonzero errorlevel, or an error
    // file left behind. With performVis false the block becomes a bare CR LF and %N is 3, so
    // hlrad's title reads "(3 of 3)"; with it, hlvis reads "(3 of 4)" and hlrad "(4 of 4)".
    const QByteArray vis = "title mymap: hlvis (3 of %N)\r\n"
                           ">>exec.status echo tool 3 %N hlvis\r\n"
                           "hlvis.exe -estimate mymap.map\r\n"
                           "if %errorlevel% neq 0 goto hlvis\r\n"
                           "if exist mymap.err goto hlvis\r\n";
    // The copy, once the folder is found there, and the lines of hlcsg's failure that come first after it.
    const QByteArray copyThenCsgFailed =
        "if not exist \"C:\\Games\\Half-Life\\cstrike\\maps%S*\" goto notcopied\r\n"
        "xcopy mymap.bsp \"C:\\Games\\Half-Life\\cstrike\\maps\" /Y /Q\r\n"
        "if %errorlevel% neq 0 goto notcopied\r\n"
        ">>exec.status echo copied\r\n"
        "goto copied\r\n"
        ":hlcsg\r\n"
        ">>exec.status echo failed hlcsg\r\n"
        "echo hlcsg.exe failed.\r\n";
    // hlrad is always the last tool, so %N serves as both its number and the total. The copy test
    // looks for any entry inside the maps folder through "maps%S*"; %S becomes the native
    // separator when the test runs.
    const QByteArray radAndCopy = "title mymap: hlrad (%N of %N)\r\n"
                                  ">>exec.status echo tool %N %N hlrad\r\n"
                                  "hlrad.exe -estimate mymap.map\r\n"
                                  "if %errorlevel% neq 0 goto hlrad\r\n"
                                  "if exist mymap.err goto hlrad\r\n" +
                                  copyThenCsgFailed +
                                  "hlcsg.exe -estimate -wadautodetect >mymap.out 2>&1\r\n"
                                  "goto cause\r\n"
                                  ":hlbsp\r\n"
                                  ">>exec.status echo failed hlbsp\r\n"
                                  "echo hlbsp.exe failed.\r\n"
                                  "hlbsp.exe -estimate >mymap.out 2>&1\r\n"
                                  "goto cause\r\n";
    // Present only where hlvis runs, so every "goto hlvis" has its label and no label is left
    // without one.
    const QByteArray visFailed = ":hlvis\r\n"
                                 ">>exec.status echo failed hlvis\r\n"
                                 "echo hlvis.exe failed.\r\n"
                                 "hlvis.exe -estimate >mymap.out 2>&1\r\n"
                                 "goto cause\r\n";
    // A failed tool is asked again for its switches alone: a switch it rejects is named, else a leak
    // with its pointfile, else the "Error:" lines of the error file.
    const QByteArray cause =
        ":cause\r\n"
        "find \"Unknown option\" <mymap.out\r\n"
        "if not errorlevel 1 goto failed\r\n"
        "if not exist mymap.err goto failed\r\n"
        "if exist mymap.pts goto leak\r\n"
        "find \"Error:\" <mymap.err\r\n"
        "goto failed\r\n"
        ":leak\r\n"
        "echo The map leaks near:\r\n"
        "find \"Entity \" <mymap.log\r\n"
        "%L"
        "echo What to do: load the pointfile %P%Smymap.pts in the map editor; its line runs "
        "from that entity out through the hole. Close the hole and compile again.\r\n";
    // Where the source map's folder takes them, a leak's files go there too, and that pointfile is the one
    // to load; where the copy fails, the one of the program folder.
    const QByteArray besideMap =
        "if exist mymap.lin copy /y mymap.lin \"C:\\maps\\mymap.lin\" >nul\r\n"
        "copy /y mymap.pts \"C:\\maps\\mymap.pts\" >nul\r\n"
        "if errorlevel 1 goto pointfile\r\n"
        "echo What to do: load the pointfile C:\\maps\\mymap.pts in the map editor; its "
        "line runs from that entity out through the hole. Close the hole and compile "
        "again.\r\n"
        "goto failed\r\n"
        ":pointfile\r\n";
    // The labels fall through into each other. A failed hlbsp writes "failed hlbsp", passes :cause
    // and goto failed, then :notcopied writes "notcopied" and :copied writes "ended" before the
    // pause. A good copy jumps straight to :copied. The only-entities row takes end from ":cause"
    // on, leaving out hlrad's failure lines, as only hlcsg has a failure branch there.
    const QByteArray end = ":hlrad\r\n"
                           ">>exec.status echo failed hlrad\r\n"
                           "echo hlrad.exe failed.\r\n"
                           "hlrad.exe -estimate >mymap.out 2>&1\r\n" +
                           cause +
                           ":failed\r\n"
                           "echo See its messages above, and the log mymap.log in %P.\r\n"
                           ":notcopied\r\n"
                           ">>exec.status echo notcopied\r\n"
                           "echo The map was not copied to \"C:\\Games\\Half-Life\\cstrike\\maps\".\r\n"
                           ":copied\r\n"
                           ">>exec.status echo ended\r\n"
                           "cd\\\r\n"
                           "pause\r\n";
    // Every block in order: start, bsp removal, hlcsg and hlbsp, hlvis, hlrad with the copy, then
    // the failure branches and the end.
    QTest::newRow("all tools") << true << false << false
                               << start + removeMap + csgAndBsp + vis + radAndCopy + visFailed + end;
    // The vis block and the :hlvis branch are both gone; a single empty line stands where hlvis's
    // block was.
    QTest::newRow("without vis: its line stays, empty")
        << false << false << false << start + removeMap + csgAndBsp + "\r\n" + radAndCopy + end;
    // end is const, so a copy gets %L replaced. The other rows have %L removed in scriptExamples.
    // On a failed copy beside the map, "goto pointfile" lands just before the program folder's
    // "What to do" line.
    QTest::newRow("a leak's files beside the map")
        << true << false << true
        << start + removeMap + csgAndBsp + vis + radAndCopy + visFailed +
               QByteArray(end).replace("%L", besideMap);
    // OnlyEnts updates the map of the earlier compile, which must therefore stay; hlcsg's result alone
    // decides the copy, as the tools after it have no work files of a full compile and fail.
    QTest::newRow("only entities") << true << true << false
                                   << start +
                                          "title mymap: hlcsg (1 of %N)\r\n"
                                          ">>exec.status echo tool 1 %N hlcsg\r\n"
                                          "hlcsg.exe -estimate -onlyents -wadautodetect mymap.map\r\n"
                                          "if %errorlevel% neq 0 goto hlcsg\r\n"
                                          "if exist mymap.err goto hlcsg\r\n"
                                          "title mymap: hlbsp (2 of %N)\r\n"
                                          ">>exec.status echo tool 2 %N hlbsp\r\n"
                                          "hlbsp.exe -estimate mymap.map\r\n"
                                          "title mymap: hlvis (3 of %N)\r\n"
                                          ">>exec.status echo tool 3 %N hlvis\r\n"
                                          "hlvis.exe -estimate mymap.map\r\n"
                                          "title mymap: hlrad (4 of %N)\r\n"
                                          ">>exec.status echo tool 4 %N hlrad\r\n"
                                          "hlrad.exe -estimate mymap.map\r\n" +
                                          copyThenCsgFailed +
                                          "hlcsg.exe -estimate -onlyents -wadautodetect >mymap.out 2>&1\r\n" +
                                          end.mid(end.indexOf(":cause"));
}

// Builds the plan by hand instead of through StartCompile, so no map file and no precondition is
// involved; the test compares the script file byte for byte.
void TestCompileAction::scriptExamples()
{
    QFETCH(bool, performVis);
    QFETCH(bool, onlyEnts);
    QFETCH(bool, besideMap);
    QFETCH(QByteArray, expected);
    Fixture f;
    CompileSettings s;
    s.MapName = QStringLiteral("mymap");
    s.PerformVis = performVis;
    s.OnlyEnts = onlyEnts;
    // The tool lines come from the settings alone. The no-vis row expects an empty line where
    // hlvis's block would be.
    const ToolLines lines = ComposeToolLines(s);
    const QString script = f.path(QStringLiteral("exec.bat"));
    const QString maps = QStringLiteral("C:\\Games\\Half-Life\\cstrike\\maps");
    QString error;
    CompilePlan plan;
    plan.programFolder = f.services.programFolder;
    plan.mapName = s.MapName;
    plan.compiledMapsFolder = maps;
    // The order gives the tool numbers: hlcsg 1, hlbsp 2, hlvis 3, hlrad 4.
    plan.toolLines = {lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine};
    // Drives the only-entities shape: no bsp removal, and only hlcsg's result is tested before the
    // copy.
    plan.updatesExistingMap = s.OnlyEnts;
    // Setting both copies makes the script put the leak's files beside the map, the lines the
    // besideMap row inserts at %L.
    if (besideMap) {
        plan.pointfileCopy = QStringLiteral("C:\\maps\\mymap.pts");
        plan.linefileCopy = QStringLiteral("C:\\maps\\mymap.lin");
    }
    // WriteBatchScript reports a failure by returning false and filling error; QVERIFY stops the
    // row there.
    QVERIFY(WriteBatchScript(script, BatchScriptLines(plan), &error));
    expected.replace("%L", "").replace("%S", QByteArray(1, QDir::separator().toLatin1()));
    // Four tools with hlvis, three without.
    expected.replace("%N", performVis ? "4" : "3");
    // The program folder path goes in last, as UTF-8 bytes, wherever %P stands: in "cd %P" and in
    // the log and pointfile hints.
    QCOMPARE(vbc::test::readAll(script), expected.replace("%P", f.services.programFolder.toUtf8()));
}

// Each row breaks one precondition. Where both are broken, as in "source of blanks, no folder
// either", only the source-map message is expected, so the source is checked and reported first.
void TestCompileAction::compilePreconditions_data()
{
    QTest::addColumn<QString>("source"); // %1 stands for the temporary folder
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    // Both messages are compared whole, from the shared constants.
    const QString noMap = QString::fromLatin1(kNoSourceMapMessage);
    const QString noFolder = QString::fromLatin1(kNoOutputFolderMessage);
    QTest::newRow("no source") << ""
                               << "%1/maps" << noMap;
    QTest::newRow("source of blanks, no folder either") << "   "
                                                        << "" << noMap;
    QTest::newRow("missing source") << "%1/none.map"
                                    << "%1/maps" << noMap;
    QTest::newRow("source is a folder") << "%1/maps"
                                        << "%1/maps" << noMap;
    QTest::newRow("no folder") << "%1/src/de_x.map"
                               << "" << noFolder;
    QTest::newRow("folder of blanks") << "%1/src/de_x.map"
                                      << "  " << noFolder;
    QTest::newRow("missing folder") << "%1/src/de_x.map"
                                    << "%1/gone" << noFolder;
    // The compiled map would overwrite the file.
    QTest::newRow("folder is a file") << "%1/src/de_x.map"
                                      << "%1/src/de_x.map" << noFolder;
}

void TestCompileAction::compilePreconditions()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QString, message);
    Fixture f;
    // The real map and maps folder exist, so in each row only the field under test is wrong.
    f.writeFile(QStringLiteral("src/de_x.map"));
    f.makeFolder(QStringLiteral("maps"));
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    // inFolder puts the temporary folder in place of %1, as the column comment says.
    s.SourceMapPath = f.inFolder(source);
    s.CompiledMapsFolder = f.inFolder(output);

    // A refused press must show its one message and leave neither the script nor a copy of the
    // map.
    StartCompile(s, f.services);
    QCOMPARE(f.messages.shown, QStringList{message});
    QVERIFY(f.launcher.launched.isEmpty());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("exec.bat"))));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("de_x.map"))));
}

void TestCompileAction::compileRuns()
{
    Fixture f;
    // A minimal map with only a worldspawn entity; its bytes must arrive unchanged in the program
    // folder.
    const QByteArray map = "{\n\"classname\" \"worldspawn\"\n}\n";
    CompileSettings s = compilable(f, QStringLiteral("src/de_x.map"), map);

    StartCompile(s, f.services);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    // The map is copied into the program folder under its own file name, where the tools read it.
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("de_x.map"))), map);
    const QStringList lines = vbc::test::ScriptLines(f.path(QStringLiteral("exec.bat")));
    // ScriptLines yields one empty element after the final line end, so an empty last element
    // means the file does not stop mid-line.
    QCOMPARE(lines.last(), QString()); // every line ended by CR LF
    QVERIFY(lines.contains(ComposeToolLines(s).CsgLine));
    // The copy line carries the output folder exactly as it stands in the settings, in quotes.
    QVERIFY(lines.contains(QStringLiteral("xcopy de_x.bsp \"%1\" /Y /Q").arg(s.CompiledMapsFolder)));

    QCOMPARE(f.launcher.launched.size(), 1);
    // A single script launch: exec.bat itself with no arguments, run from the program folder in a
    // normal window that takes focus.
    const LaunchRequest& run = f.launcher.launched.first();
    QCOMPARE(run.kind, LaunchKind::Script);
    QCOMPARE(run.program, f.path(QStringLiteral("exec.bat")));
    QVERIFY(run.arguments.isEmpty());
    QCOMPARE(run.workingFolder, f.services.programFolder);
    QCOMPARE(run.style, WindowStyle::NormalWithFocus);

    // A second press writes both again and starts a second console.
    StartCompile(s, f.services);
    // Nothing is asked between the two presses, and a second launch is recorded.
    QCOMPARE(f.launcher.launched.size(), 2);
}

void TestCompileAction::compileKeepsMapPickedFromProgramFolder()
{
    Fixture f;
    const QByteArray map = "{ worldspawn }";
    // The source map lies in the fixture's own folder, where the map copy is made; the test
    // requires that its bytes stay as they were and that the compile still starts once.
    CompileSettings s = compilable(f, QStringLiteral("inplace.map"), map);

    StartCompile(s, f.services);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(vbc::test::readAll(s.SourceMapPath), map);
    QCOMPARE(f.launcher.launched.size(), 1);
}

// Messages are compared by prefix, so most rows give only the start. The pipe row gives its whole
// text, with %1 filled in by the pipe's path.
void TestCompileAction::compileFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("program folder cannot hold the map") << "folder"
                                                        << "The map could not be copied";
    QTest::newRow("script cannot be written") << "script"
                                              << "The compile script could not be written";
    QTest::newRow("script cannot be started") << "launch"
                                              << "The compile script could not be started";
    QTest::newRow("source map is a named pipe, never waited on")
        << "pipe"
        << "The map could not be copied into the program folder.\n%1: a named pipe, not a regular file";
}

void TestCompileAction::compileFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    Fixture f;
    CompileSettings s = compilable(f, QStringLiteral("src/de_x.map"));
    if (failure == QLatin1String("folder")) // permission bits stop no root: name a file as the folder
        f.services.programFolder = f.writeFile(QStringLiteral("a file"));
    else if (failure == QLatin1String("pipe")) {
#ifdef Q_OS_UNIX
        // mkfifo fails on an existing path, so the regular map file written by compilable is
        // removed first.
        QFile::remove(s.SourceMapPath);
        // A FIFO readable and writable by its owner only. Opening one for reading blocks until a
        // writer appears, so this row requires the copy to refuse it rather than hang.
        QVERIFY(mkfifo(QFile::encodeName(s.SourceMapPath).constData(), 0600) == 0);
        // The expected message names the pipe's own path.
        message = message.arg(s.SourceMapPath);
#else
        QSKIP("named pipes are not files on Windows");
#endif
    } else if (failure == QLatin1String("script"))
        f.makeFolder(QStringLiteral("exec.bat"));
    else
        f.launcher.fail = true;

    // Each branch above breaks one step: a file as the program folder or a pipe breaks the map
    // copy, a folder named exec.bat breaks the script write, and launcher.fail breaks the start.
    StartCompile(s, f.services);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().startsWith(message), qPrintable(f.messages.shown.first()));
    // For the three failures before the start, nothing may be launched and the message must name
    // the map or the script file.
    if (failure != QLatin1String("launch")) {
        QVERIFY(f.launcher.launched.isEmpty());
        QVERIFY2(f.messages.shown.first().contains(QStringLiteral("de_x.map")) ||
                     f.messages.shown.first().contains(QStringLiteral("exec.bat")),
                 "the message names the file");
    }
}

void TestCompileAction::compileRefusesNamesScriptCannotCarry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");    // made as a file, or a folder for the two folders; %1 is the folder
    QTest::addColumn<QString>("refusal"); // what the message calls it; empty where the compile runs
    QTest::addColumn<QString>("character"); // as the message names it
    // A quote would end the quoted name in a tool line, so the rest would read as switches; the
    // rows hide " -onlyents " in the name to show it.
    const QString quote = QStringLiteral("the character \"");
    QTest::newRow("source map") << "source"
                                << "%1/in/q\" -onlyents \"r.map"
                                << "source map" << quote;
    QTest::newRow("map name") << "map"
                              << "q\" -onlyents \"r"
                              << "map" << quote;
    QTest::newRow("hull file") << "hull"
                               << "%1/in/h\"ull.txt"
                               << "hull file" << quote;
    QTest::newRow("null file") << "null"
                               << "%1/in/\"null\".txt"
                               << "null file" << quote;
    QTest::newRow("wad.cfg file") << "wadcfg"
                                  << "%1/in/wad\".cfg"
                                  << "wad.cfg file" << quote;
    QTest::newRow("lights file") << "lights"
                                 << "%1/in/lights\".rad"
                                 << "lights file" << quote;
    // This path lies outside the temporary folder and is never made, yet it is still refused: wad
    // includes are not checked for existence first.
    QTest::newRow("wad include, not tested for existence") << "wad"
                                                           << "/w/a\".wad"
                                                           << "wad include" << quote;
    QTest::newRow("output folder") << "output"
                                   << "%1/out\"put"
                                   << "output folder" << quote;
    QTest::newRow("program folder") << "program"
                                    << "%1/pro\"gram"
                                    << "program folder" << quote;
    // A line feed or carriage return is named "a line break" in the message and shown there as a
    // space.
    QTest::newRow("line feed in the map name") << "map"
                                               << "a\nb"
                                               << "map"
                                               << "a line break";
    QTest::newRow("carriage return in a wad include") << "wad"
                                                      << "/w/a\rb.wad"
                                                      << "wad include"
                                                      << "a line break";
    // Files that the script leaves out cannot harm it.
    QTest::newRow("missing hull file") << "hull"
                                       << "%1/in/gone\".txt"
                                       << ""
                                       << "";
    // The lights file goes only to hlrad, so with lighting off the same quoted name lets the
    // compile run.
    QTest::newRow("lights file, lighting off") << "no-rad lights"
                                               << "%1/in/lights\".rad"
                                               << ""
                                               << "";
    // Characters the command interpreter acts on, and a space, are accepted inside names; this row
    // expects the compile to run.
    QTest::newRow("other characters go in") << "map"
                                            << "a&b^c%d!e(f);g h"
                                            << ""
                                            << "";
}

// A name holding a character the script cannot carry is refused with one message that names it;
// nothing is copied, written or started.
void TestCompileAction::compileRefusesNamesScriptCannotCarry()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(QString, character);
    Fixture f;
    CompileSettings s = compilable(f, QStringLiteral("in/de_x.map"));
    // inFolder turns "%1/..." into a path in the temporary folder; names without %1 stay as they
    // are.
    const QString value = f.inFolder(name);
    // The output and program folders are made as folders; every other field is made as a file.
    const bool folder = field == QLatin1String("output") || field == QLatin1String("program");
    // The fixture's helpers take paths relative to its folder.
    const QString made = QDir(f.dir.path()).relativeFilePath(value);
    if (folder)
        f.makeFolder(made);
    else if (value.startsWith(f.dir.path()) && !name.contains(QStringLiteral("gone")))
        f.writeFile(made);
    // Some file systems reject a quote in a file name; then nothing was made, and the row is
    // skipped instead of failing.
    if (value.startsWith(f.dir.path()) && !name.contains(QStringLiteral("gone")) && !QFileInfo::exists(value))
        QSKIP("this system allows no such character in a file name");
    // Maps each field name to the settings member it sets; "no-rad lights" sets the same
    // LightsFile as "lights".
    const QHash<QString, QString*> fields = {{"source", &s.SourceMapPath},
                                             {"map", &s.MapName},
                                             {"hull", &s.HullFile},
                                             {"null", &s.NullFile},
                                             {"wadcfg", &s.WadCfgFile},
                                             {"lights", &s.LightsFile},
                                             {"no-rad lights", &s.LightsFile},
                                             {"output", &s.CompiledMapsFolder}};
    // A wad include is a pair of a name and a path, so the tested path goes in with the fixed name
    // "a.wad". The program field replaces the fixture's program folder instead of a setting.
    if (field == QLatin1String("wad"))
        s.WadIncludes = {{QStringLiteral("a.wad"), value}};
    else if (field == QLatin1String("program"))
        f.services.programFolder = value;
    else
        *fields.value(field) = value;
    // Lighting is off only for the "no-rad lights" row, which expects the compile to run.
    s.PerformRad = field != QLatin1String("no-rad lights");

    StartCompile(s, f.services);
    // The message shows line breaks as spaces: a map name "a\nb" appears as "a b".
    verifyRanOrRefused(
        f, refusal.isEmpty()
               ? QString()
               : QStringLiteral("The name of the %1 holds %2, which the compile script cannot carry:\n%3")
                     .arg(refusal, character, QString(value).replace(u'\n', u' ').replace(u'\r', u' ')));
}

void TestCompileAction::compileRefusesInterpretedCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("option");    // as the message names it; empty where the compile runs
    QTest::addColumn<QString>("character"); // the first one refused
    // The interpreter expands %, escapes with ^, chains with &, pipes with |, and redirects with <
    // and >. Each of the six is tried in -threads and in -wadconfig, twelve rows in all.
    for (const char c : {'%', '^', '&', '|', '<', '>'}) {
        const QString held(1, QLatin1Char(c));
        // For example "6%1" for -threads.
        QTest::addRow("threads: %c", c) << "threads"
                                        << "6" + held + "1"
                                        << "-threads" << held;
        QTest::addRow("wad configuration: %c", c) << "wadconfig"
                                                  << "my" + held + "wads"
                                                  << "-wadconfig" << held;
    }
    // Text holding both > and & is refused on the first found, ">", and the message shows the text
    // with its leading blank.
    QTest::newRow("untrimmed value, first of two") << "brushunion"
                                                   << " 95>x&"
                                                   << "-brushunion"
                                                   << ">";
    // The middle of ambient's three components carries the character, so every component is
    // checked, not just the first.
    QTest::newRow("second component") << "ambient"
                                      << "&echo INJECTED"
                                      << "-ambient"
                                      << "&";
    // What the script does not carry cannot harm it; other characters go in unchanged.
    QTest::newRow("kept while the default is selected") << "threads, default"
                                                        << ">6"
                                                        << ""
                                                        << "";
    // hlvis does not run, so its -maxdistance value never reaches the script.
    QTest::newRow("vis not run") << "maxdistance, no vis"
                                 << "50%"
                                 << ""
                                 << "";
    // Characters outside the six, such as ( ) ! ; = and a comma, are passed as typed.
    QTest::newRow("other characters") << "wadconfig"
                                      << "(1)!;=,x"
                                      << ""
                                      << "";
}

// A typed value that the command interpreter would act on (redirect, chain, expand) is refused with one
// message that names its option and the character; nothing is copied, written or started.
void TestCompileAction::compileRefusesInterpretedCharacters()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, option);
    QFETCH(QString, character);
    Fixture f;
    CompileSettings s = compilable(f, QStringLiteral("in/de_x.map"));
    // The first member of the custom value says whether it is selected over the default; the
    // "threads, default" row sets it false, so the typed text stays unused.
    if (field.startsWith(QLatin1String("threads")))
        s.Threads = {!field.endsWith(QLatin1String("default")), {text}};
    else if (field == QLatin1String("wadconfig"))
        s.WadConfig = text;
    else if (field == QLatin1String("brushunion"))
        s.BrushUnion = {true, {text}};
    else if (field == QLatin1String("ambient"))
        s.Ambient = {true, {QStringLiteral("0.1"), text, QStringLiteral("0.3")}};
    else
        s.MaxDistance = {true, {text}};
    // Vis is off only for the "maxdistance, no vis" row.
    s.PerformVis = field != QLatin1String("maxdistance, no vis");

    StartCompile(s, f.services);
    // The message repeats the text as typed, untrimmed.
    verifyRanOrRefused(f,
                       option.isEmpty()
                           ? QString()
                           : QStringLiteral("The value of %1 holds the character %2, which the command "
                                            "interpreter would act on instead of passing it to the tool:\n%3")
                                 .arg(option, character, text));
}

void TestCompileAction::compileRefusesTexts_data()
{
    QTest::addColumn<QString>("field"); // threads, lightdata, tiny, bounce, dlight, ambient, wadconfig
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty where the compile runs

    // %1 is the option and %2 the text as typed.
    const QString notNumber =
        QStringLiteral("The value of %1 holds \"%2\", which is not a number: the tool would "
                       "read another value than the one meant.");
    // A letter in each kind of number field: stepped, typed, typed and stepped, untrimmed, in megabytes,
    // a colour component.
    const QList<std::pair<const char*, const char*>> numbers{
        {"threads", "-threads"}, {"lightdata", "-lightdata"}, {"tiny", "-tiny"},
        {"bounce", "-bounce"},   {"dlight", "-dlight"},       {"ambient", "-ambient"}};
    // Six fields times two rows give twelve letter rows.
    for (const auto& [field, option] : numbers) {
        QTest::addRow("%s: letters", field) << field << "abc" << notNumber.arg(QLatin1String(option), "abc");
        // A text that starts like a number but does not end as one must be refused whole, not cut
        // at its first good digits.
        QTest::addRow("%s: two numbers run together", field)
            << field << "1e5x-3.2.1" << notNumber.arg(QLatin1String(option), "1e5x-3.2.1");
    }
    // A decimal comma gets an extra hint that shows the same value with a point.
    QTest::newRow("bounce: a decimal comma")
        << "bounce"
        << "1,5" << notNumber.arg("-bounce", "1,5") + " Write its decimals after a point, not a comma (1.5).";
    QTest::newRow("dlight: a word") << "dlight"
                                    << "ten" << notNumber.arg("-dlight", "ten");
    // Blanks only count as empty and get their own message, since the tool would take its next
    // word as the value.
    QTest::newRow("dlight: empty") << "dlight"
                                   << "  "
                                   << "The value of -dlight is empty: the tool would take the next word of "
                                      "its line for it. Write a number there, or select Default.";
    // What the tools read as meant.
    for (const char* number : {"1.5", "0.5", "-1", ".5", "2e3", "+4"})
        QTest::addRow("bounce: %s", number) << "bounce" << number << "";
    // Blanks around a number are allowed. The loop above also accepts a sign, an exponent and a
    // leading point.
    QTest::newRow("tiny: blanks around a number") << "tiny"
                                                  << " 0.5 "
                                                  << "";

    // A line break would start a command of its own; the other control characters and a quote are read
    // by the interpreter in ways of their own.
    const QList<std::pair<QChar, QString>> characters{
        {QChar(u'\n'), "a line break"},
        {QChar(u'\r'), "a line break"},
        {QChar(0x2028), "a line break"},
        {QChar(0x2029), "a line break"},
        {QChar(0), "the control character U+0000"},
        {QChar(0x0B), "the control character U+000B"},
        {QChar(0x0C), "the control character U+000C"},
        {QChar(0x1A), "the control character U+001A"},
        {QChar(0x85), "the control character U+0085"},
        {QChar(u'"'), "the character \""},
    };
    // Ten characters in two fields make twenty rows.
    for (const auto& [c, named] : characters) {
        for (const auto& [field, option] :
             {std::pair{"bounce", "-bounce"}, std::pair{"wadconfig", "-wadconfig"}}) {
            // The character sits between a valid "2" and a further word, as if it began a second
            // command.
            const QString text = QStringLiteral("2") + c + QStringLiteral("calc.exe");
            // In the expected message every character but the quote becomes a space, so the
            // message itself holds no line break or control character.
            QString shown = text;
            if (c != u'"')
                shown.replace(c, u' ');
            // The row name adds the code point as four lowercase hex digits: a line feed gives "a
            // line break U+000a".
            QTest::addRow(
                "%s: %s", field,
                qPrintable(named + QStringLiteral(" U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))))
                << field << text
                << QStringLiteral("The value of %1 holds %2, which the compile script cannot carry:\n%3")
                       .arg(QLatin1String(option), named, shown);
        }
    }

    // The command interpreter runs lines of 8,191 characters at most.
    QTest::newRow("a line past the interpreter's longest")
        << "tiny"
        << "0." + QString(8300, u'5')
        << "The line of the compile script that runs hlcsg would be 8,352 characters long, and the command "
           "interpreter runs lines of 8,191 at most.\nThe value of -tiny makes it so long (8,309 "
           "characters): "
           "shorten it.";
    // Numbers traced: 8,200 w's plus " -wadconfig " (12 characters) make 8,212. Above, "0." and
    // 8,300 fives plus " -tiny " (7) make 8,309. Both lines are 43 characters longer than their
    // value, giving 8,255 and 8,352.
    QTest::newRow("a wad configuration name past it")
        << "wadconfig" << QString(8200, u'w')
        << "The line of the compile script that runs hlcsg would be 8,255 characters long, and the command "
           "interpreter runs lines of 8,191 at most.\nThe value of -wadconfig makes it so long (8,212 "
           "characters): shorten it.";
}

// A typed text that the tools would misread, or that the script cannot carry whole, is refused with one
// message naming its option and its text; nothing is copied, written or started.
void TestCompileAction::compileRefusesTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture f;
    CompileSettings s = compilable(f, QStringLiteral("in/de_x.map"));
    // Pointers to members let one assignment, s.*values.value(field), set whichever custom value
    // the row names.
    const QHash<QString, CustomValue CompileSettings::*> values{
        {"threads", &CompileSettings::Threads}, {"lightdata", &CompileSettings::LightData},
        {"tiny", &CompileSettings::Tiny},       {"bounce", &CompileSettings::Bounce},
        {"dlight", &CompileSettings::DLight},   {"ambient", &CompileSettings::Ambient}};
    // The wad configuration is a plain string. Ambient's text goes into its middle component,
    // between two valid numbers.
    if (field == u"wadconfig")
        s.WadConfig = text;
    else if (field == u"ambient")
        s.Ambient = {true, {QStringLiteral("0.1"), text, QStringLiteral("0.3")}};
    else
        s.*values.value(field) = {true, {text}};

    StartCompile(s, f.services);
    verifyRanOrRefused(f, message);
}

void TestCompileAction::lettersOfNoConsoleCodePage_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");    // %1 is the temporary folder
    QTest::addColumn<QString>("refusal"); // what the message calls it; empty where the compile runs
    QTest::addColumn<QString>("letter");
    // For a source map the field the user filled is named "name of the map", since the map name is
    // taken from the file's name.
    QTest::newRow("map name") << "source"
                              << "%1/in/Карта.map"
                              << "name of the map"
                              << "К";
    QTest::newRow("program folder") << "program"
                                    << "%1/Инструменты"
                                    << "name of the program folder"
                                    << "И";
    QTest::newRow("output folder") << "output"
                                   << "%1/Карты"
                                   << "name of the output folder"
                                   << "К";
    QTest::newRow("wad include") << "wad"
                                 << "/w/Текстуры.wad"
                                 << "name of the wad include"
                                 << "Т";
    QTest::newRow("hull file") << "hull"
                               << "%1/in/Корпус.txt"
                               << "name of the hull file"
                               << "К";
    QTest::newRow("wad configuration name") << "wadconfig"
                                            << "Набор"
                                            << "value of -wadconfig"
                                            << "Н";
    // The source map is copied by the program, not by the script: only a leak's pointfile stays in the
    // program folder.
    QTest::newRow("a map in a folder of such letters compiles") << "source"
                                                                << "%1/Карты/de_x.map"
                                                                << ""
                                                                << "К";
}

// The console's code page lacks letters that a name of the script holds: the field the user filled is
// named, before anything is written, so that no tool is handed other letters.
void TestCompileAction::lettersOfNoConsoleCodePage()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QFETCH(QString, letter);
    // FirstLetterOutside gives the first letter of its text that the code page lacks, or an empty
    // string when all are carried; then the row cannot fail here and is skipped.
    if (FirstLetterOutside(CodePage::Console, letter).isEmpty())
        QSKIP("the console's code page here carries the letter: the Windows suite tries it");
    Fixture f;
    CompileSettings s = compilable(f, QStringLiteral("in/de_x.map"));
    // Native separators give the value the form it takes in the script and in the message.
    const QString value = QDir::toNativeSeparators(f.inFolder(text));
    // The fixture's helpers take relative paths with forward slashes.
    const QString relative = QDir(f.dir.path()).relativeFilePath(QDir::fromNativeSeparators(value));
    if (field == u"source") {
        s.SourceMapPath = f.writeFile(relative);
        // The map name is derived from the path, so a name in such letters is refused as the map's
        // name.
        s.MapName = MapNameOf(s.SourceMapPath);
    } else if (field == u"program") {
        f.services.programFolder = f.makeFolder(relative);
    } else if (field == u"output") {
        s.CompiledMapsFolder = f.makeFolder(relative);
    } else if (field == u"wad") {
        s.WadIncludes = {{QStringLiteral("t.wad"), value}};
    } else if (field == u"hull") {
        s.HullFile = f.writeFile(relative);
    } else {
        s.WadConfig = value;
    }

    StartCompile(s, f.services);
    // For a source map the message shows the map name, derived by MapNameOf from the same path;
    // for the other fields it shows the value itself.
    const QString shown = field == u"source" ? MapNameOf(value) : value;
    verifyRanOrRefused(f, refusal.isEmpty()
                              ? QString()
                              : QStringLiteral("The %1 holds \"%2\", a letter that the console's code "
                                               "page lacks: the compile script cannot carry it.\n%3\n"
                                               "Use letters of that code page there.")
                                    .arg(refusal, letter, shown));
    // The row whose folder holds such letters compiles, and its plan must leave out the pointfile
    // copy beside the map.
    if (refusal.isEmpty())
        QVERIFY(PlanCompile(s, f.services.programFolder).pointfileCopy.isEmpty());
}

void TestCompileAction::compileAsksFirst_data()
{
    QTest::addColumn<bool>("running");      // a compile still runs in the program folder
    QTest::addColumn<QByteArray>("status"); // what that compile's script last said
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("started");
    // With no console running, the status file is never read and no question comes.
    QTest::newRow("nothing runs: no question") << false << QByteArray() << false << false << true;
    QTest::newRow("a compile runs: No starts nothing")
        << true << QByteArray("started\r\n") << false << true << false;
    QTest::newRow("a compile runs: Yes compiles")
        << true << QByteArray("started\r\n") << true << true << true;
    // A last line "ended" means the earlier script has reached its pause, so it works on no file
    // any more.
    QTest::newRow("its console waits at its end: no question")
        << true << QByteArray("started\r\nended\r\n") << false << false << true;
    // "end" without its CR LF is not yet the line "ended", so the compile counts as still running.
    QTest::newRow("its last line not yet whole: still running")
        << true << QByteArray("started\r\nend") << false << true << false;
}

// A second compile in the same folder would overwrite the files the first works on: while one runs,
// "Compile !" asks first.
void TestCompileAction::compileAsksFirst()
{
    QFETCH(bool, running);
    QFETCH(QByteArray, status);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, started);
    Fixture f;
    const CompileSettings s = compilable(f, QStringLiteral("in/de_x.map"));
    // Makes the launcher report an earlier console as still open.
    f.launcher.running = running;
    // The status file is what the earlier script wrote into the program folder.
    if (!status.isEmpty())
        f.writeFile(QStringLiteral("exec.status"), status);
    // The queued answer is used only if a question is asked.
    f.messages.answers = {yes};

    StartCompile(s, f.services);
    // The question is asked only in the rows that expect it, and exactly once.
    QCOMPARE(f.messages.asked,
             asked ? QStringList{QString::fromLatin1(kCompileRunningQuestion)} : QStringList());
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(f.launcher.launched.size(), started ? 1 : 0);
    // The script is written only when the compile starts; after a No the earlier one is left as it
    // was.
    QCOMPARE(QFileInfo::exists(f.path(QStringLiteral("exec.bat"))), started);
    // A console that only waits for its key is closed, so that its script can be written anew.
    QCOMPARE(f.launcher.closed,
             running && !asked ? QStringList{f.path(QStringLiteral("exec.bat"))} : QStringList());
}

void TestCompileAction::pointfileBesideTheMap_data()
{
    QTest::addColumn<QString>("mapFolder"); // where the source map is
    QTest::addColumn<QByteArray>("there"); // the file already named as its pointfile beside it; none if empty
    QTest::addColumn<bool>("copied");
    QTest::newRow("nothing there") << "src" << QByteArray() << true;
    // Lines of three numbers, the form of a pointfile, so it may be replaced.
    QTest::newRow("a pointfile of an earlier leak")
        << "src" << QByteArray("40.000000 8.000000 200.000000\n-1e3 0 7\n") << true;
    // A line of two three-number points joined by a dash, the form of a line file.
    QTest::newRow("a line file of an earlier leak") << "src" << QByteArray("1 2 3 - 4 5 6\r\n") << true;
    // Text that is not such a file stops the copy of both files, as does a file that mixes numbers
    // and a word.
    QTest::newRow("a file of the mapper's own") << "src" << QByteArray("my notes on the map\n") << false;
    QTest::newRow("numbers and a word") << "src" << QByteArray("1 2 3\nend\n") << false;
    // With the map in the program folder, the tools' own pointfile is already beside it, so no
    // copy is planned.
    QTest::newRow("the map in the program folder, where the tools write it") << "." << QByteArray() << false;
}

// After a leak the script puts the pointfile and the line file beside the source map too, where map
// editors look for them, but never over a file that is not one.
void TestCompileAction::pointfileBesideTheMap()
{
    QFETCH(QString, mapFolder);
    QFETCH(QByteArray, there);
    QFETCH(bool, copied);
    Fixture f;
    const CompileSettings s = compilable(f, mapFolder + QStringLiteral("/de_x.map"));
    const QString folder = QFileInfo(s.SourceMapPath).absolutePath();
    // The same content goes into both .pts and .lin beside the map.
    for (const char* extension : {".pts", ".lin"}) {
        if (!there.isEmpty())
            f.writeFile(QDir(f.dir.path()).relativeFilePath(folder) + "/de_x" + extension, there);
    }

    // PlanCompile decides the copies by itself, from what lies beside the map.
    const CompilePlan plan = PlanCompile(s, f.services.programFolder);
    const QString pointfile = JoinPath(QDir::toNativeSeparators(folder), QStringLiteral("de_x.pts"));
    QCOMPARE(plan.pointfileCopy, copied ? pointfile : QString());
    QCOMPARE(plan.linefileCopy,
             copied ? JoinPath(QDir::toNativeSeparators(folder), QStringLiteral("de_x.lin")) : QString());
    const QStringList script = BatchScriptLines(plan);
    // The script holds the pointfile's copy line exactly when the plan has the copy.
    QCOMPARE(script.contains(QStringLiteral("copy /y de_x.pts \"%1\" >nul").arg(pointfile)), copied);
}

// "Compile !" leaves the plan beside the script, for the console to read; a plan is taken only for the
// script it was written for.
void TestCompileAction::planBesideTheScript()
{
    Fixture f;
    // A space in the map name checks that names survive the round trip through the plan file.
    CompileSettings s = compilable(f, QStringLiteral("in/my map.map"));
    s.OnlyEnts = true;
    s.PerformVis = false;
    // A backslash in the wad configuration checks the same for a value.
    s.WadConfig = QStringLiteral("back\\slash");
    StartCompile(s, f.services);
    QCOMPARE(f.launcher.launched.size(), 1);

    const QString planFile = f.path(QStringLiteral("exec.plan"));
    QStringList script = vbc::test::ScriptLines(f.path(QStringLiteral("exec.bat")));
    // ScriptLines leaves an empty element after the last CR LF, which the plan's record of the
    // script does not include.
    script.removeLast(); // what follows the last line end
    // The plan is read together with the script lines it must match.
    const std::optional<CompilePlan> plan = ReadPlanFile(planFile, script);
    QVERIFY(plan);
    // What is read equals the plan made afresh from the same settings.
    QCOMPARE(*plan, PlanCompile(s, f.services.programFolder));
    // Work files lie in the program folder under the map name, space included.
    QCOMPARE(plan->workFile(WorkFile::Pointfile), f.path(QStringLiteral("my map.pts")));
    QVERIFY(plan->decidesCopy(Tool::Csg));
    QVERIFY(!plan->decidesCopy(Tool::Bsp)); // OnlyEnts: hlcsg alone
    // PerformVis is off, so the plan does not run hlvis.
    QVERIFY(!plan->runs(Tool::Vis));
    // Tool names match regardless of case: "HLRAD.exe" gives hlrad, while hlvis, which this plan
    // does not run, gives no tool.
    QCOMPARE(plan->toolNamed(QStringLiteral("HLRAD.exe")), std::optional<Tool>(Tool::Rad));
    QCOMPARE(plan->toolNamed(QStringLiteral("hlvis.exe")), std::nullopt);

    // A script changed by hand, a file of something else, no file: no plan.
    QStringList edited = script;
    // A single added trailing space in one line is enough to refuse the plan.
    edited[2] += QLatin1Char(' ');
    QVERIFY(!ReadPlanFile(planFile, edited));
    // A file that begins like a plan but names another script and map is refused for this script.
    f.writeFile(QStringLiteral("other.plan"), "velmora compile plan 1\nscript 00\nmap x\n");
    QVERIFY(!ReadPlanFile(f.path(QStringLiteral("other.plan")), script));
    QVERIFY(!ReadPlanFile(f.path(QStringLiteral("gone.plan")), script));
}

void TestCompileAction::entityUpdateOffered_data()
{
    QTest::addColumn<QByteArray>("was"); // replaced in the map since its last compile
    QTest::addColumn<QByteArray>("by");
    QTest::addColumn<QString>("since"); // what else happened since: "options", "failed", "bsp", "none"
    QTest::addColumn<bool>("offered");
    // A moved monster changes only an entity's origin, and an update is offered.
    QTest::newRow("a moved monster") << QByteArray("\"32 -64 36\"") << QByteArray("\"96 -64 36\"") << "none"
                                     << true;
    // Moving a light changes only an origin too, yet no update is offered.
    QTest::newRow("a moved light") << QByteArray("\"0 0 128\"") << QByteArray("\"0 16 128\"") << "none"
                                   << false;
    QTest::newRow("nothing changed") << QByteArray("// entity 1") << QByteArray("// entity 1") << "none"
                                     << false;
    // The rows after it keep the monster move but change something else since the last compile,
    // and each of them stops the offer.
    QTest::newRow("other options") << QByteArray("\"32 -64 36\"") << QByteArray("\"96 -64 36\"") << "options"
                                   << false;
    QTest::newRow("the last compile failed")
        << QByteArray("\"32 -64 36\"") << QByteArray("\"96 -64 36\"") << "failed" << false;
    QTest::newRow("its map changed since")
        << QByteArray("\"32 -64 36\"") << QByteArray("\"96 -64 36\"") << "bsp" << false;
    // Cutting the text to "\"classname" unbalances the quotes, so the map cannot be compared as
    // entities.
    QTest::newRow("a damaged map") << QByteArray("\"classname\" \"monster_zombie\"")
                                   << QByteArray("\"classname") << "none" << false;
}

// Where only entities changed since the last good compile of the map, "Compile !" offers an entity update
// for this one compile: Yes gives the script -onlyents, No the full compile as set.
void TestCompileAction::entityUpdateOffered()
{
    QFETCH(QByteArray, was);
    QFETCH(QByteArray, by);
    QFETCH(QString, since);
    QFETCH(bool, offered);
    // VBC_TEST_MAPS gives the folder of the test maps.
    QFile fixture(QStringLiteral(VBC_TEST_MAPS "/standard.map"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray map = fixture.readAll();

    // Each row runs twice, answering Yes and then No, in a fresh fixture each time.
    for (const bool yes : {true, false}) {
        Fixture f;
        // The source map carries the row's change; the unchanged map written beside it stands for
        // the last compile's copy.
        CompileSettings s = compilable(f, QStringLiteral("src/arena.map"), QByteArray(map).replace(was, by));
        // What the last compile left: its map copy, its map, and its line in the history.
        const CompilePlan before = PlanCompile(s, f.services.programFolder);
        f.writeFile(QStringLiteral("arena.map"), map);
        f.writeFile(QStringLiteral("arena.bsp"), "the map the last compile made");
        // The history line holds: time, map name, options fingerprint, the time each tool took,
        // result, and fingerprints of the map copy and the bsp. The four times add up to 240,000,
        // which the question gives as "about 4 minutes".
        HistoryEntry last{QDateTime::currentDateTimeUtc(),
                          QStringLiteral("arena"),
                          OptionsFingerprint(before),
                          {{Tool::Csg, 20000}, {Tool::Bsp, 40000}, {Tool::Vis, 60000}, {Tool::Rad, 120000}},
                          since == u"failed" ? QStringLiteral("failed hlrad") : QStringLiteral("copied"),
                          FileFingerprint(f.path(QStringLiteral("arena.map"))),
                          FileFingerprint(f.path(QStringLiteral("arena.bsp")))};
        QString error;
        // The history file lives in the program folder, where StartCompile looks for the map's
        // last compile.
        QVERIFY(AppendHistory(f.path(QStringLiteral("compile-history.txt")), last, &error));
        // A changed -bounce gives the options another fingerprint than the one recorded.
        if (since == u"options")
            s.Bounce = {true, {QStringLiteral("3")}};
        // New bytes in arena.bsp give it another fingerprint than the one recorded.
        if (since == u"bsp")
            f.writeFile(QStringLiteral("arena.bsp"), "made by someone else");
        f.messages.answers = {yes};

        StartCompile(s, f.services);
        // The question names the changed entity by class and name.
        QCOMPARE(
            f.messages.asked,
            offered
                ? QStringList{"Only entities changed since the last compile (a monster moved, a target "
                              "renamed...). Update the entities only (about a second) instead of a full "
                              "compile (about 4 minutes last time)?\n\nChanged: monster_zombie (zombie1)."}
                : QStringList());
        // Whatever the answer, exactly one compile starts.
        QCOMPARE(f.launcher.launched.size(), 1);
        const QStringList script = vbc::test::ScriptLines(f.path(QStringLiteral("exec.bat")));
        // -onlyents appears in the script only after an offer answered Yes.
        QCOMPARE(script.filter(QStringLiteral(" -onlyents ")).isEmpty(), !(offered && yes));
        // The settings keep OnlyEnts off, so the update applies to this compile alone.
        QVERIFY(!s.OnlyEnts);
    }
}

// Builds main with a QCoreApplication and no GUI; the included .moc file holds the meta-object
// code that Q_OBJECT needs for a class declared in this file.
QTEST_GUILESS_MAIN(TestCompileAction)
#include "test_compileaction.moc"
