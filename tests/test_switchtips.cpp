// Each switch control tells its switch and tool, and the window marks the switches that the tools in
// its program folder do not list, with stand-in tools that print a usage as the real ones do.
#include "core/toollines.h"
#include "testsupport.h"
#include "ui/mainwindow.h"
#include "ui/switchtips.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;

namespace {

using S = CompileSettings;

// A tool whose usage lists every switch of its line but `omitted`, and that refuses `refused`.
QByteArray standIn(Tool tool, const QStringList& omitted = {}, const QStringList& refused = {},
                   const QString& build = vbc::test::kStandInBuild)
{
    QStringList words;
    for (const SwitchSample& sample : SwitchSamples(tool))
        words << sample.word;
    vbc::test::ToolStandIn made = vbc::test::ListingStandIn(ToolName(tool), words, omitted, refused);
    made.build = build;
    return made.program();
}

bool marked(const QWidget* control)
{
    return control->palette().color(QPalette::WindowText) == SwitchTips::warningColour();
}

// Every control that writes a switch, by the switch it writes when set.
QList<QWidget*> switchControls(const FormFields& fields)
{
    QList<QWidget*> controls;
    for (const auto& [field, box] : fields.flags)
        controls << box;
    for (const auto& [field, group] : fields.choices) {
        for (QAbstractButton* button : group->buttons())
            controls << button;
    }
    for (const FormFields::Pair& pair : fields.pairs)
        controls << pair.custom;
    return controls;
}

// The window on a program folder with stand-in tools, asked as soon as it is shown.
struct Window
{
    Fixture fixture;
    std::unique_ptr<MainWindow> form;

    void open(int timeLimit = 5000)
    {
        form = std::make_unique<MainWindow>(fixture.services);
        form->installedTools().setTimeLimit(timeLimit);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    bool answered() const { return !form->installedTools().asking(); }
};

} // namespace

class TestSwitchTips : public QObject
{
    Q_OBJECT
private slots:
    void tooltipsMatchTheLines();
    void marks_data();
    void marks();
    void defaults();
    void refusedSwitchAsksFirst();
    void marksFollowANewToolSet();
};

// The tooltip of every switch control names what setting it writes into exactly the tools it names.
void TestSwitchTips::tooltipsMatchTheLines()
{
    Fixture f;
    MainWindow form(f.services);
    const QRegularExpression tip(QStringLiteral("^([a-z, ]+): (.*)$"));
    for (QWidget* control : switchControls(form.fields())) {
        QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
        if (control->toolTip().startsWith(QStringLiteral("Runs ")))
            continue; // PerformVis and PerformRad run their tool and write no switch
        const QRegularExpressionMatch match = tip.match(control->toolTip().section(u'\n', 0, 0));
        QVERIFY2(match.hasMatch(), qPrintable(control->objectName() + ": " + control->toolTip()));
        const QStringList tools = match.captured(1).split(QStringLiteral(", "));
        const QString written = match.captured(2);

        // The lines with the control set: a check box that was ticked is read before it is unticked.
        auto* button = qobject_cast<QAbstractButton*>(control);
        ToolLines set = ComposeToolLines(form.settings());
        button->click();
        if (button->isChecked())
            set = ComposeToolLines(form.settings());
        else
            button->click();
        const QString lines[] = {set.CsgLine, set.BspLine, set.VisLine, set.RadLine};
        for (Tool tool : kTools) {
            const bool named = tools.contains(ToolName(tool));
            const QString& line = lines[std::size_t(tool)];
            if (written != u"no switch")
                QVERIFY2(line.contains(u' ' + written) == named,
                         qPrintable(control->objectName() + " " + ToolName(tool) + ": " + line));
        }
        if (qobject_cast<QCheckBox*>(control))
            button->click(); // back as it was
    }
    FIND(nodiffuse, QCheckBox, form, "Check6(4)");
    QCOMPARE(nodiffuse->toolTip(), QStringLiteral("hlrad: -nodiffuse"));
    FIND(developer, QAbstractButton, form, "Option3(3)");
    QCOMPARE(developer->toolTip(), QStringLiteral("hlcsg, hlbsp, hlvis, hlrad: -dev 3"));
}

void TestSwitchTips::marks_data()
{
    QTest::addColumn<QString>("rad"); // how hlrad is set up: "usage", "hangs" or "missing"
    QTest::addColumn<QStringList>("omitted");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("markedControls");
    QTest::addColumn<QStringList>("markedPages"); // "RAD", "Page 1", ...
    QTest::addColumn<QString>("radTab");

    const QString missing =
        "hlrad.exe (or a native build named hlrad) was not found in the program folder: %1";
    QTest::newRow("a set that knows everything marks nothing")
        << "usage" << QStringList{} << QStringList{} << QStringList{} << QStringList{}
        << "hlrad " + vbc::test::kStandInBuild;
    // The real hlrad takes -dscale, which its usage leaves out, and refuses -nodiffuse and -softlight.
    QTest::newRow("a usage that omits switches marks only those the tool refuses")
        << "usage" << QStringList{"-dscale", "-softlight", "-nodiffuse"}
        << QStringList{"-softlight", "-nodiffuse"} << QStringList{"Check6(4)", "Option31(1)"}
        << QStringList{"RAD", "Page 1", "Page 2"}
        << "hlrad " + vbc::test::kStandInBuild +
               "\nMarked in orange on this tab, refused by the tools in the program "
               "folder: -nodiffuse (hlrad), -softlight (hlrad)";
    QTest::newRow("a tool that hangs is stopped and marks nothing")
        << "hangs" << QStringList{} << QStringList{} << QStringList{} << QStringList{}
        << "hlrad: its usage could not be read";
    QTest::newRow("a missing tool marks nothing, and its tab says where it was looked for")
        << "missing" << QStringList{} << QStringList{} << QStringList{} << QStringList{} << missing;
}

void TestSwitchTips::marks()
{
    QFETCH(QString, rad);
    QFETCH(QStringList, omitted);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, markedControls);
    QFETCH(QStringList, markedPages);
    QFETCH(QString, radTab);

    Window w;
    Fixture& f = w.fixture;
    for (Tool tool : {Tool::Csg, Tool::Bsp, Tool::Vis})
        makeExecutable(f.writeFile(ToolName(tool) + ".exe", standIn(tool)));
    if (rad == u"usage")
        makeExecutable(f.writeFile("hlrad.exe", standIn(Tool::Rad, omitted, refused)));
    else if (rad == u"hangs") {
        vbc::test::ToolStandIn hangs{QStringLiteral("hlrad")};
        hangs.hangsOn = QStringLiteral("*");
        makeExecutable(f.writeFile("hlrad.exe", hangs.program()));
    }

    w.open(3000); // each start of a tool; a loaded machine can take a second for one
    FIND(mainTabs, QTabWidget, *w.form, "SSTab1");
    QList<QTabWidget*> allTabs{mainTabs};
    allTabs << mainTabs->findChildren<QTabWidget*>();
    QList<QRect> pagePlaces;
    for (QTabWidget* tabs : allTabs)
        pagePlaces << tabs->currentWidget()->geometry();
    // The window answers while the tools are asked.
    FIND(nodiffuse, QCheckBox, *w.form, "Check6(4)");
    nodiffuse->click();
    QVERIFY(nodiffuse->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(w.answered(), 10000);

    QStringList found;
    for (QWidget* control : switchControls(w.form->fields())) {
        if (marked(control))
            found << control->objectName();
    }
    found.sort();
    QCOMPARE(found, markedControls);
    // A marked Default/Custom row shows its caption in the warning colour too, and says why there.
    for (const FormFields::Pair& pair : w.form->fields().pairs) {
        QVERIFY(!pair.captions.isEmpty());
        for (QLabel* caption : pair.captions) {
            QCOMPARE(marked(caption), marked(pair.custom));
            QCOMPARE(caption->toolTip(), pair.custom->toolTip());
        }
    }
    if (!markedControls.isEmpty())
        QCOMPARE(
            nodiffuse->toolTip(),
            QStringLiteral("hlrad: -nodiffuse\nThe hlrad in the program folder does not accept -nodiffuse"));
    QVERIFY(nodiffuse->isEnabled() && nodiffuse->isChecked()); // a mark only warns

    // A tab or page that holds a marked switch shows a warning sign, which leaves its pages their room.
    QStringList pages;
    for (QTabWidget* tabs : allTabs) {
        QCOMPARE(tabs->currentWidget()->geometry(), pagePlaces.takeFirst());
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->tabIcon(i).isNull())
                pages << tabs->tabText(i);
            QVERIFY(tabs->tabIcon(i).isNull() == !tabs->tabToolTip(i).contains(u"Marked in orange"));
        }
    }
    QCOMPARE(pages, markedPages);
    QCOMPARE(mainTabs->tabToolTip(4), radTab.arg(f.services.programFolder));
    QCOMPARE(mainTabs->tabToolTip(1), "hlcsg " + vbc::test::kStandInBuild);
}

// The default that the installed tool's usage gives shows in the tooltips of its row, on both buttons.
void TestSwitchTips::defaults()
{
    Window w;
    for (Tool tool : kTools)
        makeExecutable(w.fixture.writeFile(ToolName(tool) + ".exe", standIn(tool)));
    w.open();
    QTRY_VERIFY_WITH_TIMEOUT(w.answered(), 10000);
    FIND(bounceCustom, QAbstractButton, *w.form, "Option14(1)");
    FIND(bounceDefault, QAbstractButton, *w.form, "Option14(0)");
    FIND(chopCustom, QAbstractButton, *w.form, "Option15(1)");
    // Each tool's own usage line for the switch, which some captions need: Sky's repeats TexChop's.
    const QString bounceUsage =
        QStringLiteral("\nhlrad in the program folder: -bounce : does a thing (default 8)"
                       "\nDefault of the hlrad in the program folder: 8");
    QTRY_COMPARE(bounceCustom->toolTip(), QStringLiteral("hlrad: -bounce") + bounceUsage);
    QCOMPARE(bounceDefault->toolTip(), QStringLiteral("hlrad: no switch") + bounceUsage);
    QCOMPARE(chopCustom->toolTip(),
             QStringLiteral("hlrad: -chop\nhlrad in the program folder: -chop : does a thing"));
    // A switch of every tool's line gives one line for the tools that say the same of it.
    FIND(chart, QCheckBox, *w.form, "Check1(0)");
    QCOMPARE(chart->toolTip(),
             QStringLiteral("hlcsg, hlbsp, hlvis, hlrad: -chart\nhlcsg, hlbsp, hlvis, hlrad in the "
                            "program folder: -chart : does a thing"));
    // Automatic threads are not the same for every build.
    FIND(threadsAutomatic, QAbstractButton, *w.form, "Option2(0)");
    QVERIFY2(threadsAutomatic->toolTip().contains(AutomaticThreadsNote()),
             qPrintable(threadsAutomatic->toolTip()));
}

// A switch that the tools in the program folder refused, ticked or chosen, would stop the compile at
// its tool, minutes in: "Compile !" asks first.
void TestSwitchTips::refusedSwitchAsksFirst()
{
    Window w;
    Fixture& f = w.fixture;
    for (Tool tool : {Tool::Csg, Tool::Bsp, Tool::Vis})
        makeExecutable(f.writeFile(ToolName(tool) + ".exe", standIn(tool)));
    makeExecutable(
        f.writeFile("hlrad.exe", standIn(Tool::Rad, {"-nodiffuse", "-sparse"}, {"-nodiffuse", "-sparse"})));
    w.open();
    QTRY_VERIFY_WITH_TIMEOUT(w.answered(), 10000);
    FIND(source, QLineEdit, *w.form, "Text1");
    FIND(output, QLineEdit, *w.form, "Text9");
    FIND(compile, QPushButton, *w.form, "Command1");
    FIND(nodiffuse, QCheckBox, *w.form, "Check6(4)");
    FIND(sparse, QCheckBox, *w.form, "Check6(12)");
    FIND(performRad, QCheckBox, *w.form, "Check5");
    source->setText(f.writeFile("src/de_x.map"));
    output->setText(f.makeFolder("maps"));

    // Not written, not asked about.
    compile->click();
    QCOMPARE(f.messages.asked, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);

    nodiffuse->click();
    sparse->click();
    f.messages.answers = {false};
    compile->click();
    QCOMPARE(f.messages.asked,
             QStringList{"hlrad in the program folder does not accept -nodiffuse and -sparse: the "
                         "compile would stop at hlrad. Compile anyway?"});
    QCOMPARE(f.launcher.launched.size(), 1);
    f.messages.answers = {true};
    compile->click();
    QCOMPARE(f.messages.asked.size(), 2);
    QCOMPARE(f.launcher.launched.size(), 2);

    // hlrad does not run: nothing it refuses matters.
    performRad->click();
    compile->click();
    QCOMPARE(f.messages.asked.size(), 2);
    QCOMPARE(f.launcher.launched.size(), 3);
    QVERIFY(f.messages.shown.isEmpty());
}

// A tool set dropped into the program folder is asked again at the next "Compile !".
void TestSwitchTips::marksFollowANewToolSet()
{
    Window w;
    Fixture& f = w.fixture;
    for (Tool tool : kTools)
        makeExecutable(f.writeFile(ToolName(tool) + ".exe", standIn(tool)));
    w.open();
    QTRY_VERIFY_WITH_TIMEOUT(w.answered(), 10000);
    FIND(sparse, QCheckBox, *w.form, "Check6(12)");
    FIND(compile, QPushButton, *w.form, "Command1");
    FIND(mainTabs, QTabWidget, *w.form, "SSTab1");
    QVERIFY(!marked(sparse));

    makeExecutable(f.writeFile("hlrad.exe", standIn(Tool::Rad, {"-sparse"}, {"-sparse"}, "v6.1 test build")));
    compile->click();
    QTRY_VERIFY_WITH_TIMEOUT(marked(sparse), 10000);
    QCOMPARE(mainTabs->tabToolTip(4).section(u'\n', 0, 0), QStringLiteral("hlrad v6.1 test build"));

    QFile::remove(f.path("hlrad.exe"));
    compile->click();
    QTRY_VERIFY_WITH_TIMEOUT(!marked(sparse), 10000);
}

QTEST_MAIN(TestSwitchTips)
#include "test_switchtips.moc"
