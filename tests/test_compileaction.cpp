#include "compileaction.h"
#include "testsupport.h"
#include "toollines.h"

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
    s.MapName = QFileInfo(mapFile).completeBaseName();
    s.SourceMapPath = f.writeFile(mapFile, map);
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    return s;
}

// After a press of "Compile !": with no refusal the compile ran; else the refusal was the one message,
// and nothing was copied, written or started.
void verifyRanOrRefused(const Fixture& f, const QString& refusal)
{
    if (refusal.isEmpty()) {
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
        QCOMPARE(f.launcher.launched.size(), 1);
        return;
    }
    QCOMPARE(f.messages.shown, QStringList{refusal});
    QVERIFY(f.launcher.launched.isEmpty());
    QCOMPARE(QDir(f.services.programFolder).entryList(QDir::Files), QStringList());
}

} // namespace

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
};

// The worked examples, with the lines that keep a failed compile from reaching the copy and a failed
// copy from passing for success: the ten lines stay in their order, the tests and the lines that report
// a failure stand between them.
void TestCompileAction::scriptExamples_data()
{
    QTest::addColumn<bool>("performVis");
    QTest::addColumn<bool>("onlyEnts");
    QTest::addColumn<QByteArray>("expected"); // %P stands for the program folder
    const QByteArray start = "@echo off\r\n"
                             "cd\\\r\n"
                             "cd %P\r\n"
                             "if exist mymap.err del mymap.err\r\n";
    const QByteArray removeMap = "if exist mymap.bsp del mymap.bsp\r\n";
    const QByteArray csgAndBsp = "hlcsg.exe -estimate -wadautodetect mymap.map\r\n"
                                 "if %errorlevel% neq 0 goto hlcsg\r\n"
                                 "if exist mymap.err goto hlcsg\r\n"
                                 "hlbsp.exe -estimate mymap.map\r\n"
                                 "if %errorlevel% neq 0 goto hlbsp\r\n"
                                 "if exist mymap.err goto hlbsp\r\n";
    const QByteArray vis = "hlvis.exe -estimate mymap.map\r\n"
                           "if %errorlevel% neq 0 goto hlvis\r\n"
                           "if exist mymap.err goto hlvis\r\n";
    const QByteArray radAndCopy = "hlrad.exe -estimate mymap.map\r\n"
                                  "if %errorlevel% neq 0 goto hlrad\r\n"
                                  "if exist mymap.err goto hlrad\r\n"
                                  "xcopy mymap.bsp \"C:\\Games\\Half-Life\\cstrike\\maps\" /Y /Q\r\n"
                                  "if %errorlevel% neq 0 goto notcopied\r\n"
                                  "goto copied\r\n"
                                  ":hlcsg\r\n"
                                  "echo hlcsg.exe failed.\r\n"
                                  "hlcsg.exe -estimate -wadautodetect >mymap.out 2>&1\r\n"
                                  "goto cause\r\n"
                                  ":hlbsp\r\n"
                                  "echo hlbsp.exe failed.\r\n"
                                  "hlbsp.exe -estimate >mymap.out 2>&1\r\n"
                                  "goto cause\r\n";
    const QByteArray visFailed = ":hlvis\r\n"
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
        "echo What to do: load the pointfile %P%Smymap.pts in the map editor; its line runs "
        "from that entity out through the hole. Close the hole and compile again.\r\n";
    const QByteArray end = ":hlrad\r\n"
                           "echo hlrad.exe failed.\r\n"
                           "hlrad.exe -estimate >mymap.out 2>&1\r\n" +
                           cause +
                           ":failed\r\n"
                           "echo See its messages above, and the log mymap.log in %P.\r\n"
                           ":notcopied\r\n"
                           "echo The map was not copied to \"C:\\Games\\Half-Life\\cstrike\\maps\".\r\n"
                           ":copied\r\n"
                           "cd\\\r\n"
                           "pause\r\n";
    QTest::newRow("all tools") << true << false
                               << start + removeMap + csgAndBsp + vis + radAndCopy + visFailed + end;
    QTest::newRow("without vis: its line stays, empty")
        << false << false << start + removeMap + csgAndBsp + "\r\n" + radAndCopy + end;
    // OnlyEnts updates the map of the earlier compile, which must therefore stay; hlcsg's result alone
    // decides the copy, as the tools after it have no work files of a full compile and fail.
    QTest::newRow("only entities") << true << true
                                   << start +
                                          "hlcsg.exe -estimate -onlyents -wadautodetect mymap.map\r\n"
                                          "if %errorlevel% neq 0 goto hlcsg\r\n"
                                          "if exist mymap.err goto hlcsg\r\n"
                                          "hlbsp.exe -estimate mymap.map\r\n"
                                          "hlvis.exe -estimate mymap.map\r\n"
                                          "hlrad.exe -estimate mymap.map\r\n"
                                          "xcopy mymap.bsp \"C:\\Games\\Half-Life\\cstrike\\maps\" /Y /Q\r\n"
                                          "if %errorlevel% neq 0 goto notcopied\r\n"
                                          "goto copied\r\n"
                                          ":hlcsg\r\n"
                                          "echo hlcsg.exe failed.\r\n"
                                          "hlcsg.exe -estimate -onlyents -wadautodetect >mymap.out 2>&1\r\n" +
                                          end.mid(end.indexOf(":cause"));
}

void TestCompileAction::scriptExamples()
{
    QFETCH(bool, performVis);
    QFETCH(bool, onlyEnts);
    QFETCH(QByteArray, expected);
    Fixture f;
    CompileSettings s;
    s.MapName = QStringLiteral("mymap");
    s.PerformVis = performVis;
    s.OnlyEnts = onlyEnts;
    const ToolLines lines = ComposeToolLines(s);
    const QString script = f.path(QStringLiteral("exec.bat"));
    const QString maps = QStringLiteral("C:\\Games\\Half-Life\\cstrike\\maps");
    QString error;
    QVERIFY(WriteBatchScript(script,
                             BatchScriptLines(f.services.programFolder, lines.CsgLine, lines.BspLine,
                                              lines.VisLine, lines.RadLine, s.MapName, maps, s.OnlyEnts),
                             &error));
    expected.replace("%S", QByteArray(1, QDir::separator().toLatin1()));
    QCOMPARE(vbc::test::readAll(script), expected.replace("%P", f.services.programFolder.toUtf8()));
}

void TestCompileAction::compilePreconditions_data()
{
    QTest::addColumn<QString>("source"); // %1 stands for the temporary folder
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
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
    f.writeFile(QStringLiteral("src/de_x.map"));
    f.makeFolder(QStringLiteral("maps"));
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    s.SourceMapPath = f.inFolder(source);
    s.CompiledMapsFolder = f.inFolder(output);

    StartCompile(s, f.services);
    QCOMPARE(f.messages.shown, QStringList{message});
    QVERIFY(f.launcher.launched.isEmpty());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("exec.bat"))));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("de_x.map"))));
}

void TestCompileAction::compileRuns()
{
    Fixture f;
    const QByteArray map = "{\n\"classname\" \"worldspawn\"\n}\n";
    CompileSettings s = compilable(f, QStringLiteral("src/de_x.map"), map);

    StartCompile(s, f.services);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("de_x.map"))), map);
    const QStringList lines = vbc::test::ScriptLines(f.path(QStringLiteral("exec.bat")));
    QCOMPARE(lines.last(), QString()); // every line ended by CR LF
    QVERIFY(lines.contains(ComposeToolLines(s).CsgLine));
    QVERIFY(lines.contains(QStringLiteral("xcopy de_x.bsp \"%1\" /Y /Q").arg(s.CompiledMapsFolder)));

    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& run = f.launcher.launched.first();
    QCOMPARE(run.kind, LaunchKind::Script);
    QCOMPARE(run.program, f.path(QStringLiteral("exec.bat")));
    QVERIFY(run.arguments.isEmpty());
    QCOMPARE(run.workingFolder, f.services.programFolder);
    QCOMPARE(run.style, WindowStyle::NormalWithFocus);

    // A second press writes both again and starts a second console.
    StartCompile(s, f.services);
    QCOMPARE(f.launcher.launched.size(), 2);
}

void TestCompileAction::compileKeepsMapPickedFromProgramFolder()
{
    Fixture f;
    const QByteArray map = "{ worldspawn }";
    CompileSettings s = compilable(f, QStringLiteral("inplace.map"), map);

    StartCompile(s, f.services);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(vbc::test::readAll(s.SourceMapPath), map);
    QCOMPARE(f.launcher.launched.size(), 1);
}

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
        QFile::remove(s.SourceMapPath);
        QVERIFY(mkfifo(QFile::encodeName(s.SourceMapPath).constData(), 0600) == 0);
        message = message.arg(s.SourceMapPath);
#else
        QSKIP("named pipes are not files on Windows");
#endif
    } else if (failure == QLatin1String("script"))
        f.makeFolder(QStringLiteral("exec.bat"));
    else
        f.launcher.fail = true;

    StartCompile(s, f.services);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().startsWith(message), qPrintable(f.messages.shown.first()));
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
    QTest::newRow("wad include, not tested for existence") << "wad"
                                                           << "/w/a\".wad"
                                                           << "wad include" << quote;
    QTest::newRow("output folder") << "output"
                                   << "%1/out\"put"
                                   << "output folder" << quote;
    QTest::newRow("program folder") << "program"
                                    << "%1/pro\"gram"
                                    << "program folder" << quote;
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
    QTest::newRow("lights file, lighting off") << "no-rad lights"
                                               << "%1/in/lights\".rad"
                                               << ""
                                               << "";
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
    const QString value = f.inFolder(name);
    const bool folder = field == QLatin1String("output") || field == QLatin1String("program");
    const QString made = QDir(f.dir.path()).relativeFilePath(value);
    if (folder)
        f.makeFolder(made);
    else if (value.startsWith(f.dir.path()) && !name.contains(QStringLiteral("gone")))
        f.writeFile(made);
    if (value.startsWith(f.dir.path()) && !name.contains(QStringLiteral("gone")) && !QFileInfo::exists(value))
        QSKIP("this system allows no such character in a file name");
    const QHash<QString, QString*> fields = {{"source", &s.SourceMapPath},
                                             {"map", &s.MapName},
                                             {"hull", &s.HullFile},
                                             {"null", &s.NullFile},
                                             {"wadcfg", &s.WadCfgFile},
                                             {"lights", &s.LightsFile},
                                             {"no-rad lights", &s.LightsFile},
                                             {"output", &s.CompiledMapsFolder}};
    if (field == QLatin1String("wad"))
        s.WadIncludes = {{QStringLiteral("a.wad"), value}};
    else if (field == QLatin1String("program"))
        f.services.programFolder = value;
    else
        *fields.value(field) = value;
    s.PerformRad = field != QLatin1String("no-rad lights");

    StartCompile(s, f.services);
    verifyRanOrRefused(
        f, refusal.isEmpty()
               ? QString()
               : QStringLiteral("The name of the %1 holds %2, which the compile script cannot carry:\n%3")
                     .arg(refusal, character, value));
}

void TestCompileAction::compileRefusesInterpretedCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("option");    // as the message names it; empty where the compile runs
    QTest::addColumn<QString>("character"); // the first one refused
    for (const char c : {'%', '^', '&', '|', '<', '>'}) {
        const QString held(1, QLatin1Char(c));
        QTest::addRow("threads: %c", c) << "threads"
                                        << "6" + held + "1"
                                        << "-threads" << held;
        QTest::addRow("wad configuration: %c", c) << "wadconfig"
                                                  << "my" + held + "wads"
                                                  << "-wadconfig" << held;
    }
    QTest::newRow("untrimmed value, first of two") << "brushunion"
                                                   << " 95>x&"
                                                   << "-brushunion"
                                                   << ">";
    QTest::newRow("second component") << "ambient"
                                      << "&echo INJECTED"
                                      << "-ambient"
                                      << "&";
    // What the script does not carry cannot harm it; other characters go in unchanged.
    QTest::newRow("kept while the default is selected") << "threads, default"
                                                        << ">6"
                                                        << ""
                                                        << "";
    QTest::newRow("vis not run") << "maxdistance, no vis"
                                 << "50%"
                                 << ""
                                 << "";
    QTest::newRow("other characters") << "threads"
                                      << "(1)!;=,\"x\""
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
    s.PerformVis = field != QLatin1String("maxdistance, no vis");

    StartCompile(s, f.services);
    verifyRanOrRefused(f,
                       option.isEmpty()
                           ? QString()
                           : QStringLiteral("The value of %1 holds the character %2, which the command "
                                            "interpreter would act on instead of passing it to the tool:\n%3")
                                 .arg(option, character, text));
}

QTEST_GUILESS_MAIN(TestCompileAction)
#include "test_compileaction.moc"
