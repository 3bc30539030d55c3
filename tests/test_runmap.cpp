/*
 * Tests Run Map, which starts the game directly on a compiled map. Each test fills
 * CompileSettings, calls RunMap with the services of a vbc::test::Fixture, and then reads what
 * that fixture's message recorder and launcher recorder caught. A good run records one
 * LaunchRequest: the game's path, "+map" with the map name, and the game parameters, both as an
 * argument list and as one native command-line text. A bad run records exactly one message and no
 * launch. The checks run in a fixed order: game, compiled maps folder, source map, then the bsp.
 */
#include "core/commandline.h"
#include "core/runmap.h"
#include "testsupport.h"

#include <QTest>

using namespace vbc;
using vbc::test::Fixture;

class TestRunMap : public QObject
{
    Q_OBJECT
private slots:
    void runMapExample();
    void runMapMessages_data();
    void runMapMessages();
    void runMapKeepsGamePathWhole();
    void runMapPassesNameWhole_data();
    void runMapPassesNameWhole();
};

void TestRunMap::runMapExample()
{
    Fixture f;
    CompileSettings s;
    s.GameExecutable = f.writeFile(QStringLiteral("HL/hl.exe"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("HL/cstrike/maps"));
    s.SourceMapPath = QStringLiteral("D:\\mapping\\src\\de_test.map"); // need not exist
    s.MapName = QStringLiteral("de_test");
    f.writeFile(QStringLiteral("HL/cstrike/maps/de_test.bsp"));

    RunMap(s, f.services);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& game = f.launcher.launched.first();
    QCOMPARE(game.kind, LaunchKind::Program);
    QCOMPARE(game.program, s.GameExecutable);
    // GameParameters keeps the value CompileSettings gives it, split at blanks into separate
    // arguments that follow "+map" and the map name.
    QCOMPARE(game.arguments, (QStringList{"+map", "de_test", "-console", "-dev", "-game", "cstrike"}));
    // The same arguments as one Windows command-line text, which is what the launcher hands over
    // where a native command line is used.
    QCOMPARE(game.nativeArguments, QStringLiteral("+map de_test -console -dev -game cstrike"));
    QCOMPARE(game.style, WindowStyle::MinimisedWithFocus);

    // With the parameters cleared, only "+map" and the name remain, and the text keeps the blank
    // after the name, as the compile script's start line does.
    s.GameParameters.clear();
    RunMap(s, f.services);
    QCOMPARE(f.launcher.launched.last().arguments, (QStringList{"+map", "de_test"}));
    QCOMPARE(f.launcher.launched.last().nativeArguments, QStringLiteral("+map de_test "));
}

void TestRunMap::runMapMessages_data()
{
    QTest::addColumn<QString>("game"); // %1 stands for the temporary folder
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    const QString noGame = QString::fromLatin1(kNoGameMessage);
    const QString noFolder = QString::fromLatin1(kNoCompiledMapsMessage);
    const QString noMap = QString::fromLatin1(kNoMapSelectedMessage);
    // With every field empty, only the game's message is shown: the game is tested first, and a
    // refusal stops at its first message.
    QTest::newRow("no game, nothing else either") << ""
                                                  << ""
                                                  << "" << noGame;
    QTest::newRow("game of blanks") << "   "
                                    << "%1/maps"
                                    << "x.map" << noGame;
    QTest::newRow("game is a folder") << "%1/maps"
                                      << "%1/maps"
                                      << "x.map" << noGame;
    // Folder and source both empty give the folder's message, so the folder is tested before the
    // source map.
    QTest::newRow("no folder, before the source") << "%1/hl.exe"
                                                  << ""
                                                  << "" << noFolder;
    QTest::newRow("missing folder") << "%1/hl.exe"
                                    << "%1/gone"
                                    << "x.map" << noFolder;
    // A source path of blanks counts as no map selected.
    QTest::newRow("no source") << "%1/hl.exe"
                               << "%1/maps"
                               << "  " << noMap;
    // The bsp name comes from MapName, de_test, not from the source file missing.map; inFolder
    // puts the temporary folder in place of %1 in the expected message too.
    QTest::newRow("no bsp") << "%1/hl.exe"
                            << "%1/maps"
                            << "missing.map"
                            << "Map de_test.bsp No Found In Folder %1/maps";
    // An existing file given as the folder is not refused as a missing folder; the search for
    // de_test.bsp inside it is what fails.
    QTest::newRow("folder that is a file") << "%1/hl.exe"
                                           << "%1/hl.exe"
                                           << "x.map"
                                           << "Map de_test.bsp No Found In Folder %1/hl.exe";
}

void TestRunMap::runMapMessages()
{
    QFETCH(QString, game);
    QFETCH(QString, folder);
    QFETCH(QString, source);
    QFETCH(QString, message);
    Fixture f;
    // hl.exe and maps exist in every row, so each row is refused only for the field it changes.
    f.writeFile(QStringLiteral("hl.exe"));
    f.makeFolder(QStringLiteral("maps"));
    CompileSettings s;
    s.MapName = QStringLiteral("de_test");
    s.GameExecutable = f.inFolder(game);
    s.CompiledMapsFolder = f.inFolder(folder);
    s.SourceMapPath = source;

    RunMap(s, f.services);
    QCOMPARE(f.messages.shown, QStringList{f.inFolder(message)});
    QVERIFY(f.launcher.launched.isEmpty());
}

void TestRunMap::runMapKeepsGamePathWhole()
{
    Fixture f;
    CompileSettings s;
    // Blanks in the game's path: program must hold the path unchanged, not split.
    s.GameExecutable = f.writeFile(QStringLiteral("Program Files/Half Life/hl.exe"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    s.SourceMapPath = QStringLiteral("a.map");
    s.MapName = QStringLiteral("a");
    s.GameParameters = QStringLiteral("-game \"my mod\"");
    f.writeFile(QStringLiteral("maps/a.bsp"));

    RunMap(s, f.services);
    QCOMPARE(f.launcher.launched.size(), 1);
    QCOMPARE(f.launcher.launched.first().program, s.GameExecutable);
    QCOMPARE(f.launcher.launched.first().arguments, (QStringList{"+map", "a", "-game", "my mod"}));

    // A launcher that fails leads to one message, which names the game's path.
    f.launcher.fail = true;
    RunMap(s, f.services);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown.first().contains(s.GameExecutable));
}

void TestRunMap::runMapPassesNameWhole_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("native"); // the arguments on a Windows command line
    QTest::newRow("plain name, as ever") << "de_test"
                                         << "+map de_test -game \"my mod\"";
    QTest::newRow("blank") << "hl basic"
                           << "+map \"hl basic\" -game \"my mod\"";
    // Two blanks in a row stay inside the quotes and are not merged into one.
    QTest::newRow("two blanks in a row") << "hl  basic"
                                         << "+map \"hl  basic\" -game \"my mod\"";
    // A letter outside ASCII but with no blank needs no quotes.
    QTest::newRow("non-ASCII letter") << "karté"
                                      << "+map karté -game \"my mod\"";
}

// The game gets the map's name as one argument, whatever the system: the Windows command line, read
// back by the rules every Windows program uses, gives the same arguments as the list that Linux passes.
void TestRunMap::runMapPassesNameWhole()
{
    QFETCH(QString, mapName);
    QFETCH(QString, native);
    Fixture f;
    CompileSettings s;
    s.GameExecutable = f.writeFile(QStringLiteral("hl.exe"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    s.SourceMapPath = mapName + QStringLiteral(".map");
    s.MapName = mapName;
    s.GameParameters = QStringLiteral("-game \"my mod\"");
    f.writeFile(QStringLiteral("maps/") + mapName + QStringLiteral(".bsp"));

    RunMap(s, f.services);
    QCOMPARE(f.messages.shown, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& game = f.launcher.launched.first();
    QCOMPARE(game.arguments, (QStringList{"+map", mapName, "-game", "my mod"}));
    QCOMPARE(game.nativeArguments, native);
    // Splitting the native text by the Windows rules must give back the argument list, so the name
    // reaches the game as one argument on either system.
    QCOMPARE(SplitWindowsCommandLine(game.nativeArguments), game.arguments);
}

QTEST_GUILESS_MAIN(TestRunMap)
#include "test_runmap.moc"
