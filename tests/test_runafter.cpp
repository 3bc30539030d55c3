// "Compile !" with the map run after a good compile: the game is tested first, as "Run Map" tests it;
// what the script line would carry badly is refused; the script starts the game only after the copy.
#include "core/compileaction.h"
#include "core/runmap.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTest>

using namespace vbc;
using vbc::test::Fixture;

namespace {

// A compile that would run: a source map, an output folder, a game in a folder of its own.
CompileSettings runnable(const Fixture& f)
{
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    // The source map and the game are written as files under the fixture's temporary folder, and
    // the output folder is made empty. The game sits alone in "game", so a row can point the game
    // at that folder.
    s.SourceMapPath = f.writeFile(QStringLiteral("in/de_x.map"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    s.GameExecutable = f.writeFile(QStringLiteral("game/hl.exe"));
    // The box is on, so a test starts from a compile that also runs the map; refusals sets the box
    // from its own column.
    s.RunMapAfterCompile = true;
    return s;
}

} // namespace

// Each test builds settings from runnable and calls StartCompile with the fixture's services. It
// then reads what the fixture's message and launcher recorders caught, or the exec.bat script that
// was written.
class TestRunAfter : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void startLine_data();
    void startLine();
    void withoutTheBoxNoStartLine();
};

void TestRunAfter::refusals_data()
{
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("field");   // "game", "maps", "source", "parameters"
    QTest::addColumn<QString>("value");   // %1 for the temporary folder
    QTest::addColumn<QString>("refusal"); // the one message; empty where the compile runs

    // These are the same message constants that Run Map's tests expect, which shows the game and
    // the output folder are tested here as Run Map tests them.
    const QString noGame = QString::fromLatin1(kNoGameMessage);
    const QString noMaps = QString::fromLatin1(kNoCompiledMapsMessage);
    QTest::newRow("no game") << true << "game"
                             << "" << noGame;
    QTest::newRow("game of blanks") << true << "game"
                                    << "   " << noGame;
    QTest::newRow("game not there") << true << "game"
                                    << "%1/game/gone.exe" << noGame;
    // runnable wrote game/hl.exe, so %1/game exists but is a folder, not a file.
    QTest::newRow("game is a folder") << true << "game"
                                      << "%1/game" << noGame;
    QTest::newRow("no output folder: the game's message for it") << true << "maps"
                                                                 << "" << noMaps;
    QTest::newRow("output folder not there") << true << "maps"
                                             << "%1/gone" << noMaps;
    // The game is tested before the source map, which the compile tests first of its own.
    QTest::newRow("no game and no source map: the game first") << true << "game, no source"
                                                               << "" << noGame;
    // With the box clear an empty game is no refusal: the compile starts and the launcher records
    // one launch.
    QTest::newRow("box clear: the game is not tested") << false << "game"
                                                       << ""
                                                       << "";

    // %1 takes the one character found and %2 the whole parameters text as typed.
    const QString interpreted = QStringLiteral("The game parameters text holds the character %1, which the "
                                               "command interpreter would act on instead of passing it to "
                                               "the game:\n%2");
    // Each of the six characters gives a row refused with the box on, and a row with the box clear
    // that goes in because the parameters are then not tested.
    for (const char c : {'%', '^', '&', '|', '<', '>'}) {
        const QString text = QStringLiteral("-console -game cs") + QLatin1Char(c) + QStringLiteral("x");
        QTest::addRow("parameters: %c", c)
            << true << "parameters" << text << interpreted.arg(QString(QLatin1Char(c)), text);
        QTest::addRow("parameters, box clear: %c", c) << false << "parameters" << text << "";
    }
    // %1 names the field, %2 what it holds, and %3 the text as shown. A line break is shown as a
    // blank, so "-dev\n-console" appears as "-dev -console".
    const QString uncarried = QStringLiteral("The %1 holds %2, which the compile script cannot carry:\n%3");
    const QString quote = QStringLiteral("the character \"");
    QTest::newRow("parameters: quote")
        << true << "parameters"
        << "-game \"my mod\"" << uncarried.arg("game parameters text", quote, "-game \"my mod\"");
    QTest::newRow("parameters: line break")
        << true << "parameters"
        << "-dev\n-console" << uncarried.arg("game parameters text", "a line break", "-dev -console");
    // refusals tries to create this file. If the file system will not take the quote, the row is
    // skipped.
    QTest::newRow("game: quote") << true << "game"
                                 << "%1/game/h\"l.exe"
                                 << uncarried.arg("name of the game", quote, "%1/game/h\"l.exe");
    QTest::newRow("game: line break")
        << true << "game"
        << "%1/game/h\nl.exe" << uncarried.arg("name of the game", "a line break", "%1/game/h l.exe");
    // With the box clear the game's name is not tested, so even a quote in it is no refusal.
    QTest::newRow("game, box clear: quote") << false << "game"
                                            << "%1/game/h\"l.exe"
                                            << "";
    // In quotes on the line, and the interpreter's own characters doubled or harmless there.
    QTest::newRow("game with & ^ % and blanks goes in") << true << "game"
                                                        << "%1/my game & 100%/h^l.exe"
                                                        << "";
    QTest::newRow("parameters with ( ) ! ; , = go in") << true << "parameters"
                                                       << "-game (x)!;,=y"
                                                       << "";
    QTest::newRow("empty parameters go in") << true << "parameters"
                                            << ""
                                            << "";
}

// Each press ends in one message and nothing copied, written or started, or in the compile started.
void TestRunAfter::refusals()
{
    QFETCH(bool, box);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    Fixture f;
    CompileSettings s = runnable(f);
    s.RunMapAfterCompile = box;
    // inFolder puts the temporary folder's path in place of %1, for the game and folder rows
    // alike.
    const QString text = f.inFolder(value);
    // Matches both "game" and "game, no source".
    if (field.startsWith(u"game")) {
        s.GameExecutable = text;
        // The file is made only for a path under the temporary folder that is not a "gone" path
        // and ends in .exe. The folder row "%1/game", the missing row and the empty or blank rows
        // are left as they are.
        if (text.startsWith(f.dir.path()) && !text.contains(u"gone") && text.endsWith(u".exe")) {
            f.writeFile(QDir(f.dir.path()).relativeFilePath(text));
            // A name with a quote or line break can fail to be created. Without the file the row
            // would test a missing game instead of the character, so it is skipped.
            if (!QFileInfo::exists(text))
                QSKIP("this system allows no such character in a file name");
        }
    } else if (field == u"maps") {
        s.CompiledMapsFolder = text;
    } else {
        s.GameParameters = text;
    }
    // The source map is cleared so that the game's message, not the source's, shows which of the
    // two is tested first.
    if (field.endsWith(u"no source"))
        s.SourceMapPath.clear();
    // An empty program folder, so a refusal can be shown to write nothing there.
    f.services.programFolder = f.makeFolder(QStringLiteral("program"));

    StartCompile(s, f.services);
    // Rows with no refusal must start the compile: no message and exactly one launch.
    if (refusal.isEmpty()) {
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
        QCOMPARE(f.launcher.launched.size(), 1);
        return;
    }
    // The expected message may hold %1 as well, as the game rows do with the game's path.
    QCOMPARE(f.messages.shown, QStringList{f.inFolder(refusal)});
    QVERIFY(f.launcher.launched.isEmpty());
    // No file in the program folder means no script was written.
    QCOMPARE(QDir(f.services.programFolder).entryList(QDir::Files), QStringList());
}

void TestRunAfter::startLine_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("game"); // under the temporary folder
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("line"); // %G for the game's folder, %F for the game's file

    // kStartGameParameters yields -console -dev -game cstrike, as the expected line spells out.
    QTest::newRow("start values") << "de_x"
                                  << "game/hl.exe" << QString::fromLatin1(kStartGameParameters)
                                  << "start \"\" /min /d \"%G\" \"%F\" +map de_x -console -dev -game cstrike";
    QTest::newRow("blank in the map name: quoted, as Run Map quotes it")
        << "hl basic"
        << "game/hl.exe"
        << "-game valve"
        << "start \"\" /min /d \"%G\" \"%F\" +map \"hl basic\" -game valve";
    QTest::newRow("& in the map name: quoted for the interpreter")
        << "a&b"
        << "game/hl.exe"
        << "-game valve"
        << "start \"\" /min /d \"%G\" \"%F\" +map \"a&b\" -game valve";
    // The map name's % is written as %% on the line. The % in the folder "game 100%" is doubled by
    // startLine's lambda when %G and %F are put in.
    QTest::newRow("% doubled in the map name and the game's path")
        << "de_50%"
        << "game 100%/hl.exe"
        << "-dev"
        << "start \"\" /min /d \"%G\" \"%F\" +map de_50%% -dev";
    // Empty parameters still leave the blank after the map name, as Run Map's own argument text
    // does.
    QTest::newRow("no parameters: the line ends with the blank after the map")
        << "de_x"
        << "game/hl.exe"
        << ""
        << "start \"\" /min /d \"%G\" \"%F\" +map de_x ";
}

// The line stands right after the copy's test, so that a failed tool, a leak or a failed copy, which
// all jump past it, never reach it.
void TestRunAfter::startLine()
{
    QFETCH(QString, mapName);
    QFETCH(QString, game);
    QFETCH(QString, parameters);
    QFETCH(QString, line);
    Fixture f;
    CompileSettings s = runnable(f);
    s.MapName = mapName;
    // The source map takes the row's name, so the compile finds it.
    s.SourceMapPath = f.writeFile(QStringLiteral("in/") + mapName + QStringLiteral(".map"));
    s.GameExecutable = f.writeFile(game);
    s.GameParameters = parameters;

    StartCompile(s, f.services);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    // exec.bat is read back from the fixture's folder, one entry per script line.
    const QStringList lines = vbc::test::ScriptLines(f.path(QStringLiteral("exec.bat")));
    const qsizetype copyTest = lines.indexOf(QStringLiteral("if %errorlevel% neq 0 goto notcopied"));
    // Greater than zero, so the line before it can be checked as the xcopy.
    QVERIFY(copyTest > 0);
    QVERIFY(lines.at(copyTest - 1).startsWith(QStringLiteral("xcopy ")));
    QCOMPARE(lines.value(copyTest + 1), QStringLiteral(">>exec.status echo copied"));
    // %G is the game's folder with native separators, as the script writes it.
    const QString gameFolder = QDir::toNativeSeparators(QFileInfo(s.GameExecutable).absolutePath());
    // Turns a path such as .../game 100%/hl.exe into .../game 100%%/hl.exe, since cmd reads a
    // single % in a batch file as the start of a variable.
    const auto doubled = [](QString text) { return text.replace(u'%', QStringLiteral("%%")); };
    QCOMPARE(lines.value(copyTest + 2), QString(line)
                                            .replace(QStringLiteral("%G"), doubled(gameFolder))
                                            .replace(QStringLiteral("%F"), doubled(s.GameExecutable)));
    // The start line stands between the copied status and the jump past the failure branch.
    QCOMPARE(lines.value(copyTest + 3), QStringLiteral("goto copied"));
    // The start line must appear only once in the script.
    QCOMPARE(lines.count(lines.value(copyTest + 2)), 1);
}

// The box clear: the script is the one written without the game, whatever the game's fields hold.
void TestRunAfter::withoutTheBoxNoStartLine()
{
    Fixture f;
    CompileSettings s = runnable(f);
    s.RunMapAfterCompile = false;
    const QString script = f.path(QStringLiteral("exec.bat"));
    // The script is written once without the box and once with it, into the same exec.bat, and
    // both are read back.
    StartCompile(s, f.services);
    const QStringList without = vbc::test::ScriptLines(script);
    s.RunMapAfterCompile = true;
    StartCompile(s, f.services);
    QStringList expected = vbc::test::ScriptLines(script);

    // The one start line is found by its head and removed. Only when the box adds nothing else
    // does the rest match the script written without it.
    const qsizetype start = expected.indexOf(QRegularExpression(QStringLiteral("^start \"\" /min /d .*")));
    QVERIFY(start > 0);
    expected.removeAt(start);
    QCOMPARE(without, expected);
    // The box-clear script must hold no other start command either.
    QVERIFY(!without.join(QLatin1Char('\n')).contains(QStringLiteral("start ")));
}

QTEST_GUILESS_MAIN(TestRunAfter)
#include "test_runafter.moc"
