/*
 * Tests how MainWindow's controls reach the CompileSettings record and, through it, the four tool
 * lines, the compile script and the game's command line. Window pairs a form with its Fixture;
 * tests read the record with settings(), build the lines with ComposeToolLines and read back the
 * lines of the written script with ScriptToolLines. The fixture's launcher records every launch
 * and has a running flag; its message recorder keeps shown messages and asked questions and
 * replies from its answers list. Buttons are pressed by mouse or by key, and results that arrive
 * later are awaited with QTRY_COMPARE.
 */
#include "core/compileaction.h"
#include "core/runmap.h"
#include "core/toollines.h"
#include "mainwindowsupport.h"
#include "testsupport.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace vbc;
using namespace vbc::test;

// From the controls to the record, the compile script and the game's command line.
class TestMainWindowCompile : public QObject
{
    Q_OBJECT
private slots:
    void controlReachesItsSwitch_data();
    void controlReachesItsSwitch();
    void textsReachTheRecord();
    void compileFirstExample();
    void compileSecondExample();
    void runMap();
    void closeIgnoredWhileDisabled();
    void keysFromAnyTab_data();
    void keysFromAnyTab();
    void secondPressWhileCompiling();
};

void TestMainWindowCompile::controlReachesItsSwitch_data()
{
    // Each row is named after its control; only one click is made, from the window's start values.
    QTest::addColumn<QString>("control"); // clicked once
    QTest::addColumn<QString>("line");    // "common" stands for all four lines
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<bool>("added"); // false: the click takes the fragment away
    // Most rows add their fragment, so added defaults to true.
    const auto row = [](const char* control, const char* line, const char* fragment, bool added = true) {
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(line)
                               << QString::fromLatin1(fragment) << added;
    };
    row("Check1(0)", "common", " -chart");
    // -estimate is in the start lines, as the fresh csg line below shows, so its box starts
    // checked and the click removes it.
    row("Check1(1)", "common", " -estimate", false);
    row("Check1(2)", "common", " -verbose");
    row("Check1(3)", "common", " -noinfo");
    row("Check1(4)", "common", " -nolog");
    row("Option1(0)", "common", " -low");
    row("Option1(2)", "common", " -high");
    row("Option2(1)", "common", " -threads 1");
    // The six levels give -dev 1 to -dev 6.
    for (int level = 1; level <= 6; ++level) {
        const QString name = QStringLiteral("Option3(%1)").arg(level);
        QTest::newRow(qPrintable(name)) << name << "common" << QStringLiteral(" -dev %1").arg(level) << true;
    }
    // 6144 kilobytes is 6 × 1024.
    row("Option4(1)", "common", " -lightdata 6144"); // the window's megabytes in the tools' kilobytes
    row("Option5(1)", "common", " -texdata 4096");

    row("Check2(0)", "csg", " -noclip");
    row("Check2(1)", "csg", " -noclipeconomy");
    row("Check2(2)", "csg", " -nonulltex");
    row("Check2(3)", "csg", " -noskyclip");
    row("Check2(4)", "csg", " -nowadtextures");
    row("Check2(5)", "csg", " -onlyents");
    // -wadautodetect is also on at the start, so the click removes it.
    row("Check2(6)", "csg", " -wadautodetect", false);
    row("Option6(1)", "csg", " -brushunion 95");
    row("Option7(1)", "csg", " -cliptype smallest");
    row("Option7(2)", "csg", " -cliptype normalized");
    row("Option7(3)", "csg", " -cliptype simple");
    row("Option7(4)", "csg", " -cliptype precise");
    row("Option8(1)", "csg", " -tiny 0.5");

    row("Check3(0)", "bsp", " -leakonly");
    row("Check3(1)", "bsp", " -noopt");
    row("Check3(2)", "bsp", " -noclip");
    row("Check3(3)", "bsp", " -nofill");
    row("Check3(4)", "bsp", " -nonulltex");
    row("Check3(5)", "bsp", " -notjunc");
    row("Option9(1)", "bsp", " -maxnodesize 1024");
    row("Option10(1)", "bsp", " -subdivide 240");

    row("Option11(0)", "vis", " -fast");
    row("Option11(2)", "vis", " -full");
    row("Option12(1)", "vis", " -maxdistance 4096");

    const char* radFlags[] = {" -circus",       " -customshadowwithbounce",
                              " -dump",         " -incremental",
                              " -nodiffuse",    " -nodynbounce",
                              " -nolerp",       " -nomatrix",
                              " -nopaque",      " -noskyfix",
                              " -nospotpoints", " -rgbtransfers",
                              " -sparse",       " -notexscale"};
    // 14 is the length of radFlags, one switch per box Check6(0) to Check6(13).
    for (int i = 0; i < 14; ++i) {
        const QString name = QStringLiteral("Check6(%1)").arg(i);
        QTest::newRow(qPrintable(name)) << name << "rad" << QString::fromLatin1(radFlags[i]) << true;
    }
    row("Option13(1)", "rad", " -extra");
    row("Option14(1)", "rad", " -bounce 1");
    row("Option15(1)", "rad", " -chop 64");
    row("Option17(1)", "rad", " -dlight 25");
    row("Option18(1)", "rad", " -dscale 2");
    row("Option19(1)", "rad", " -fade 1");
    row("Option20(1)", "rad", " -falloff 1");
    row("Option16(1)", "rad", " -gamma 0.5");
    row("Option21(1)", "rad", " -maxlight 255");
    row("Option22(1)", "rad", " -scale 1.0");
    row("Option23(1)", "rad", " -texchop 32");
    row("Option24(1)", "rad", " -sky 1.0");
    row("Option25(1)", "rad", " -smooth 50");
    row("Option26(1)", "rad", " -ambient 0.0 0.0 0.0");
    row("Option27(1)", "rad", " -colourgamma 0 0 0");
    row("Option28(1)", "rad", " -colourjitter 0 0 0");
    row("Option29(1)", "rad", " -colourscale 0 0 0");
    row("Option30(1)", "rad", " -jitter 0 0 0");
    row("Option31(1)", "rad", " -softlight 0 0 0 0");
    row("Option32(1)", "rad", " -coring 0");
}

void TestMainWindowCompile::controlReachesItsSwitch()
{
    QFETCH(QString, control);
    QFETCH(QString, line);
    QFETCH(QString, fragment);
    QFETCH(bool, added);
    Window w;
    // Both records are read from the form, before and after the one click.
    const ToolLines before = ComposeToolLines(w.form.settings());
    FIND(button, QAbstractButton, w.form, control);
    button->click();
    const ToolLines after = ComposeToolLines(w.form.settings());

    // The click changes its own line by the one fragment and leaves every other line alone.
    const QStringList names = {"csg", "bsp", "vis", "rad"};
    const QStringList was = {before.CsgLine, before.BspLine, before.VisLine, before.RadLine};
    const QStringList now = {after.CsgLine, after.BspLine, after.VisLine, after.RadLine};
    // Lines the control does not belong to must stay exactly as they were; for "common" all four
    // are checked.
    for (int i = 0; i < names.size(); ++i) {
        if (line != QLatin1String("common") && names[i] != line) {
            QCOMPARE(now[i], was[i]);
            continue;
        }
        // Removing the fragment from the longer line must give the shorter; for example, if
        // Check2(0) adds " -noclip", taking it out of the new csg line gives back the old one.
        QString longer = added ? now[i] : was[i];
        const QString shorter = added ? was[i] : now[i];
        const qsizetype at = longer.indexOf(fragment);
        // The position must be above 0 because every line starts with its tool's name.
        QVERIFY2(at > 0, qPrintable(QStringLiteral("%1 lacks \"%2\"").arg(longer, fragment)));
        QCOMPARE(longer.remove(at, fragment.size()), shorter);
    }
}

void TestMainWindowCompile::textsReachTheRecord()
{
    Window w;
    // Pairs of box name and member pointer, so one loop can fill each box and another check its
    // field.
    const QList<std::pair<const char*, QString CompileSettings::*>> texts = {
        {"Text1", &CompileSettings::SourceMapPath},     {"Text11", &CompileSettings::HullFile},
        {"Text12", &CompileSettings::NullFile},         {"Text14", &CompileSettings::WadCfgFile},
        {"Text15", &CompileSettings::WadConfig},        {"Text37", &CompileSettings::LightsFile},
        {"Text6", &CompileSettings::GameExecutable},    {"Text5", &CompileSettings::GameParameters},
        {"Text7", &CompileSettings::MapFilesFolder},    {"Text8", &CompileSettings::WadFilesFolder},
        {"Text9", &CompileSettings::CompiledMapsFolder}};
    for (const auto& [name, field] : texts) {
        FIND(box, QLineEdit, w.form, name);
        box->clear();
        // Blanks on both sides show that the record keeps texts untrimmed.
        QTest::keyClicks(box, QStringLiteral(" %1 value ").arg(QLatin1String(name)));
    }
    FIND(titles, QListWidget, w.form, "List1");
    FIND(paths, QListWidget, w.form, "List2");
    // The two lists pair up by row: List1 gives each wad's title and List2 its path.
    titles->addItems({"a.wad", "b c.wad"});
    paths->addItems({"/w/a.wad", "/w x/b c.wad"});
    FIND(mapName, QLabel, w.form, "Label33");
    mapName->setText("de_dust");

    const CompileSettings s = w.form.settings();
    for (const auto& [name, field] : texts)
        QCOMPARE(s.*field, QStringLiteral(" %1 value ").arg(QLatin1String(name))); // blanks and all
    QCOMPARE(s.WadIncludes.size(), 2);
    QCOMPARE(s.WadIncludes[1].title, QStringLiteral("b c.wad"));
    QCOMPARE(s.WadIncludes[1].path, QStringLiteral("/w x/b c.wad"));
    QCOMPARE(s.MapName, QStringLiteral("de_dust"));

    // A fresh window gives the start values; a typed source path names the map.
    Window fresh;
    // Until a source is typed, the map name is the label's design text.
    QCOMPARE(fresh.form.settings().MapName, QStringLiteral("Label33"));
    FIND(freshSource, QLineEdit, fresh.form, "Text1");
    QTest::keyClicks(freshSource, "/maps/x.map");
    const CompileSettings start = fresh.form.settings();
    // The typed path /maps/x.map gives the map name x, without folder or suffix.
    QCOMPARE(start.MapName, QStringLiteral("x"));
    QVERIFY(start.WadIncludes.isEmpty());
    // The start csg line: tool, the two switches on at start, then the map file.
    QCOMPARE(ComposeToolLines(start).CsgLine, QStringLiteral("hlcsg.exe -estimate -wadautodetect x.map"));
}

void TestMainWindowCompile::compileFirstExample()
{
    Window w;
    Fixture& f = w.fixture;
    const QString map = f.writeFile(QStringLiteral("src/first.map"), "{ }");
    const QString maps = f.makeFolder(QStringLiteral("maps"));
    // The output folder is typed, so the compile has somewhere to put its results.
    ShowWindow(w.form);
    FIND(source, QLineEdit, w.form, "Text1");
    FIND(output, QLineEdit, w.form, "Text9");
    FIND(compile, QPushButton, w.form, "Command1");
    FIND(performVis, QCheckBox, w.form, "Check4");
    QTest::keyClicks(source, map);
    QTest::keyClicks(output, maps);

    QTest::mouseClick(compile, Qt::LeftButton);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    // One press writes exec.bat in the fixture folder and launches it once.
    QCOMPARE(f.launcher.launched.size(), 1);
    QCOMPARE(f.launcher.launched.first().program, f.path(QStringLiteral("exec.bat")));
    // The source map is copied into the fixture folder with its contents unchanged.
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("first.map"))), QByteArray("{ }"));
    // With no other control changed, each tool gets only -estimate, and csg also -wadautodetect.
    QCOMPARE(ScriptToolLines(f),
             (QStringList{"hlcsg.exe -estimate -wadautodetect first.map", "hlbsp.exe -estimate first.map",
                          "hlvis.exe -estimate first.map", "hlrad.exe -estimate first.map"}));

    // Every press reads the controls anew.
    performVis->click();
    QTest::mouseClick(compile, Qt::LeftButton);
    QCOMPARE(f.launcher.launched.size(), 2);
    // Unchecking vis leaves the script's vis line empty while the compile still runs.
    QCOMPARE(ScriptToolLines(f)[2], QString());

    // A missing source map stops the compile with its message.
    source->clear();
    QTest::mouseClick(compile, Qt::LeftButton);
    QCOMPARE(f.messages.shown, QStringList{QString::fromLatin1(kNoSourceMapMessage)});
    // The refused compile launches nothing.
    QCOMPARE(f.launcher.launched.size(), 2);
}

void TestMainWindowCompile::compileSecondExample()
{
    Window w;
    Fixture& f = w.fixture;
    const QString map = f.writeFile(QStringLiteral("src/mymap.map"));
    const QString maps = f.makeFolder(QStringLiteral("maps"));
    const QString hulls = f.writeFile(QStringLiteral("hl tools/hulls.txt"));
    ShowWindow(w.form);
    // Selects the box's text first so the typed text replaces whatever was there.
    const auto type = [&](const char* name, const QString& text) {
        FIND(box, QLineEdit, w.form, name);
        Reveal(box);
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    const auto click = [&](const char* name) {
        FIND(button, QAbstractButton, w.form, name);
        ClickIndicator(button);
    };
    // Sets a text that the user cannot type, as the pickers, steppers and colour dialogs would.
    const auto put = [&](const QString& name, const QString& text) {
        FIND(control, QWidget, w.form, name);
        control->setProperty("text", text);
    };
    const auto addItems = [&](const char* name, const QStringList& items) {
        FIND(list, QListWidget, w.form, name);
        list->addItems(items);
    };

    type("Text1", map);
    type("Text9", maps);
    // What the pickers, steppers and colour dialogs would put into the hidden label and read-only boxes.
    put("Label33", "mymap");
    click("Check1(2)");
    click("Option1(2)");
    click("Option2(1)");
    // Text2 sets the thread count, so Option2(1) gives -threads 2 instead of the -threads 1 it
    // gives alone.
    put("Text2", "2");
    click("Option3(2)");
    click("Check2(4)");
    click("Option7(4)");
    type("Text11", hulls);
    // The null file names a missing path, and the expected csg line has no switch for it.
    type("Text12", f.path(QStringLiteral("missing.txt")));
    type("Text15", "mywads");
    addItems("List1", {"halflife.wad", "my textures.wad"});
    addItems("List2", {"C:\\wads\\halflife.wad", "D:\\my wads\\my textures.wad"});
    click("Option9(1)");
    // 2048 replaces the default 1024 that Option9(1) alone gives.
    put("Text16", "2048");
    // Unchecking vis makes the script's third line empty, as expected below.
    click("Check4");
    click("Option13(1)");
    click("Option14(1)");
    // Text20 gives the bounce count: -bounce 4 instead of -bounce 1.
    type("Text20", "4");
    click("Option26(1)");
    const QStringList ambient = {"0.1", "0.2", "0.3"};
    for (int i = 0; i < 3; ++i)
        put(QStringLiteral("Text31(%1)").arg(i), ambient[i]);
    // The three typed colours plus a fourth value of 0 give -softlight 255 128 0 0.
    click("Option31(1)");
    const QStringList soft = {"255", "128", "0"};
    for (int i = 0; i < 3; ++i)
        put(QStringLiteral("Text36(%1)").arg(i), soft[i]);

    FIND(compile, QPushButton, w.form, "Command1");
    QTest::mouseClick(compile, Qt::LeftButton);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(f.launcher.launched.size(), 1);
    // The common switches come first on every line; the paths in -hullfile and -wadinclude are
    // quoted because they may hold blanks.
    QCOMPARE(
        ScriptToolLines(f),
        (QStringList{QStringLiteral("hlcsg.exe -estimate -verbose -high -threads 2 -dev 2 -nowadtextures "
                                    "-wadautodetect -cliptype precise -hullfile \"%1\" -wadconfig mywads "
                                    "-wadinclude \"C:\\wads\\halflife.wad\" -wadinclude \"D:\\my wads\\my "
                                    "textures.wad\" mymap.map")
                         .arg(hulls),
                     "hlbsp.exe -estimate -verbose -high -threads 2 -dev 2 -maxnodesize 2048 mymap.map", "",
                     "hlrad.exe -estimate -verbose -high -threads 2 -dev 2 -extra -bounce 4 -ambient 0.1 0.2 "
                     "0.3 -softlight 255 128 0 0 mymap.map"}));
    // The copied map keeps its source's contents, here "x".
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("mymap.map"))), QByteArray("x"));
}

void TestMainWindowCompile::runMap()
{
    Window w;
    Fixture& f = w.fixture;
    const QString game = f.writeFile(QStringLiteral("HL/hl.exe"));
    const QString maps = f.makeFolder(QStringLiteral("HL/cstrike/maps"));
    f.writeFile(QStringLiteral("HL/cstrike/maps/de_test.bsp"));
    ShowWindow(w.form);
    FIND(runButton, QPushButton, w.form, "Command21");
    FIND(gamePath, QLineEdit, w.form, "Text6");
    FIND(output, QLineEdit, w.form, "Text9");
    FIND(source, QLineEdit, w.form, "Text1");
    FIND(mapName, QLabel, w.form, "Label33");
    FIND(parameters, QLineEdit, w.form, "Text5");

    // Without a game nothing starts and the first message shows.
    QTest::mouseClick(runButton, Qt::LeftButton);
    // Pressing Run Map with the game box empty shows kNoGameMessage and launches nothing.
    QCOMPARE(f.messages.shown, QStringList{QString::fromLatin1(kNoGameMessage)});
    QVERIFY(f.launcher.launched.isEmpty());

    QTest::keyClicks(gamePath, game);
    QTest::keyClicks(output, maps);
    QTest::keyClicks(source, QStringLiteral("D:\\mapping\\de_test.map"));
    mapName->setText("de_test");
    QTest::mouseClick(runButton, Qt::LeftButton);
    // The count stays 1: once a game is set, the second press adds no message.
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& run = f.launcher.launched.first();
    QCOMPARE(run.program, game);
    // The arguments are +map and the map name, followed by the parameters split at blanks.
    QCOMPARE(run.arguments, (QStringList{"+map", "de_test", "-console", "-dev", "-game", "cstrike"}));
    QCOMPARE(run.style, WindowStyle::MinimisedWithFocus);

    // The parameters are read at the press too.
    parameters->setText("-dev");
    QTest::mouseClick(runButton, Qt::LeftButton);
    // New parameters replace the old ones at the next press.
    QCOMPARE(f.launcher.launched.last().arguments, (QStringList{"+map", "de_test", "-dev"}));
}

void TestMainWindowCompile::closeIgnoredWhileDisabled()
{
    Window w;
    ShowWindow(w.form);
    // A disabled form refuses the close: close() returns false and the window stays shown.
    w.form.setEnabled(false); // as while a dialog of the window is open
    QVERIFY(!w.form.close());
    QVERIFY(w.form.isVisible());
    // No Form6 window may be visible, and no paths file may be saved.
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(top->objectName() != QLatin1String("Form6") || !top->isVisible());
    QVERIFY(!QFile::exists(w.fixture.path(QStringLiteral("paths.dat"))));
}

void TestMainWindowCompile::keysFromAnyTab_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    // With every path empty, each action stops at its own message, so the message shows that the
    // key reached the button.
    QTest::addColumn<QString>("message"); // what the action says with every path empty
    QTest::newRow("F9 compiles") << int(Qt::Key_F9) << "Command1" << QString::fromLatin1(kNoSourceMapMessage);
    QTest::newRow("F5 runs the map") << int(Qt::Key_F5) << "Command21" << QString::fromLatin1(kNoGameMessage);
}

// "Compile !" and "Run Map" answer their keys with the keyboard in any box of any tab, and say so in their
// tooltips; not while a dialog of the window has it disabled.
void TestMainWindowCompile::keysFromAnyTab()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(QString, message);
    Window w;
    Fixture& f = w.fixture;
    ShowWindow(w.form);
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    FIND(pressed, QPushButton, w.form, button);
    QVERIFY(pressed->toolTip().contains(QKeySequence(key).toString()));

    // Boxes on different tabs, each revealed and focused in turn before the key.
    for (const char* box : {"Text1", "Text15", "Text50", "Text37", "Text5"}) {
        FIND(typing, QLineEdit, w.form, QLatin1String(box));
        Reveal(typing);
        typing->setFocus();
        QTest::keyClick(typing, Qt::Key(key));
        // The button is down at once, but its action comes later, hence QTRY_COMPARE.
        QVERIFY(pressed->isDown()); // it shows itself pressed first
        QTRY_COMPARE(f.messages.shown, QStringList{message});
        // Cleared so the next box is judged on its own message.
        f.messages.shown.clear();
    }
    // A disabled window takes no key, as while a dialog of it is open: its button is not even shown
    // pressed, which a key it takes does at once.
    w.form.setEnabled(false);
    QTest::keyClick(&w.form, Qt::Key(key));
    QVERIFY(!pressed->isDown());
    QCOMPARE(f.messages.shown, QStringList{});
}

// F9 while the compile it started still runs: the window says so and asks, and only Yes compiles again.
void TestMainWindowCompile::secondPressWhileCompiling()
{
    Window w;
    Fixture& f = w.fixture;
    ShowWindow(w.form);
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    FIND(source, QLineEdit, w.form, "Text1");
    FIND(output, QLineEdit, w.form, "Text9");
    source->setText(f.writeFile(QStringLiteral("src/de_x.map")));
    output->setText(f.makeFolder(QStringLiteral("maps")));

    QTest::keyClick(&w.form, Qt::Key_F9);
    QTRY_COMPARE(f.launcher.launched.size(), 1);
    const QByteArray script = vbc::test::readAll(f.path(QStringLiteral("exec.bat")));
    // With the launcher reporting the first compile as still running, the next F9 asks a question;
    // the false answer declines.
    f.launcher.running = true;
    f.messages.answers = {false};
    QTest::keyClick(&w.form, Qt::Key_F9);
    QTRY_COMPARE(f.messages.asked, QStringList{QString::fromLatin1(kCompileRunningQuestion)});
    // A declined second compile launches nothing and leaves exec.bat byte for byte as it was.
    QCOMPARE(f.launcher.launched.size(), 1);
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("exec.bat"))), script);

    // A true answer lets the compile run: a second launch, and no message shown.
    f.messages.answers = {true};
    QTest::keyClick(&w.form, Qt::Key_F9);
    QTRY_COMPARE(f.launcher.launched.size(), 2);
    QCOMPARE(f.messages.asked.size(), 2);
    QVERIFY(f.messages.shown.isEmpty());
}

QTEST_MAIN(TestMainWindowCompile)
#include "test_mainwindow_compile.moc"
