// Each switch control tells its switch and tool, and the window marks the switches that the tools in
// its program folder do not list, with stand-in tools that print a usage as the real ones do.
#include "form1.h"
#include "switchtips.h"
#include "testsupport.h"
#include "toollines.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace vbc;
using vbc::test::Fixture;

namespace {

using S = CompileSettings;

void makeExecutable(const QString& path)
{
    QFile::setPermissions(path,
                          QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// Every switch word of a tool's lines, as its usage would list them.
QStringList switchWords(Tool tool)
{
    QStringList words;
    for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
        for (int i = 0; i < std::max<int>(1, int(row.choices.size())); ++i) {
            if (!row.switchWord(i).isEmpty())
                words << row.switchWord(i);
        }
    }
    return words;
}

QByteArray usageTool(Tool tool, const QStringList& unknown, const QString& version = "v5.0")
{
    const QByteArray name = ToolName(tool).toUtf8();
    QByteArray script = "#!/bin/sh\necho '" + name + " " + version.toUtf8() +
                        " linux'\necho 'Usage: " + name + " [options] mapfile'\n";
    for (const QString& word : switchWords(tool)) {
        if (!unknown.contains(word))
            script += "echo '    " + word.toUtf8() + "   : does a thing'\n";
    }
    return script + "exit 1\n";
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
    std::unique_ptr<Form1> form;

    void open(int timeLimit = 5000)
    {
        form = std::make_unique<Form1>(fixture.services);
        form->installedTools().setTimeLimit(timeLimit);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    bool answered() const { return !form->installedTools().asking(); }
    QTabWidget* tabs() const { return form->findChild<QTabWidget*>(QStringLiteral("SSTab1")); }
};

} // namespace

class TestSwitchTips : public QObject
{
    Q_OBJECT
private slots:
    void tooltipsMatchTheLines();
    void marks_data();
    void marks();
    void marksFollowANewToolSet();
};

// The tooltip of every switch control names what setting it writes into exactly the tools it names.
void TestSwitchTips::tooltipsMatchTheLines()
{
    Fixture f;
    Form1 form(f.services);
    const QRegularExpression tip(QStringLiteral("^([a-z, ]+): (.*)$"));
    for (QWidget* control : switchControls(form.fields())) {
        QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
        if (control->toolTip().startsWith(QStringLiteral("Runs ")))
            continue; // PerformVis and PerformRad run their tool and write no switch
        const QRegularExpressionMatch match = tip.match(control->toolTip());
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
    QCOMPARE(form.findChild<QCheckBox*>("Check6(4)")->toolTip(), QStringLiteral("hlrad: -nodiffuse"));
    QCOMPARE(form.findChild<QAbstractButton*>("Option3(3)")->toolTip(),
             QStringLiteral("hlcsg, hlbsp, hlvis, hlrad: -dev 3"));
}

void TestSwitchTips::marks_data()
{
    QTest::addColumn<QString>("rad"); // how hlrad is set up: "usage", "hangs" or "missing"
    QTest::addColumn<QStringList>("unknown");
    QTest::addColumn<QStringList>("markedControls");
    QTest::addColumn<QString>("radTab");

    QTest::newRow("a set that knows everything marks nothing")
        << "usage" << QStringList{} << QStringList{} << "hlrad v5.0 linux";
    QTest::newRow("a set without -softlight and -nodiffuse marks those two")
        << "usage" << QStringList{"-softlight", "-nodiffuse"} << QStringList{"Check6(4)", "Option31(1)"}
        << "hlrad v5.0 linux";
    QTest::newRow("a tool that hangs is stopped and marks nothing")
        << "hangs" << QStringList{} << QStringList{} << "hlrad: its usage could not be read";
    QTest::newRow("a missing tool marks nothing")
        << "missing" << QStringList{} << QStringList{} << "not found in the program folder";
}

void TestSwitchTips::marks()
{
    QFETCH(QString, rad);
    QFETCH(QStringList, unknown);
    QFETCH(QStringList, markedControls);
    QFETCH(QString, radTab);

    Window w;
    Fixture& f = w.fixture;
    for (Tool tool : {Tool::Csg, Tool::Bsp, Tool::Vis})
        makeExecutable(f.writeFile(ToolName(tool) + ".exe", usageTool(tool, {})));
    if (rad == u"usage")
        makeExecutable(f.writeFile("hlrad.exe", usageTool(Tool::Rad, unknown)));
    else if (rad == u"hangs")
        makeExecutable(f.writeFile("hlrad.exe", "#!/bin/sh\nexec sleep 30\n"));

    w.open(1000);
    // The window answers while the tools are asked.
    auto* nodiffuse = w.form->findChild<QCheckBox*>("Check6(4)");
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
    if (!markedControls.isEmpty())
        QCOMPARE(
            nodiffuse->toolTip(),
            QStringLiteral("hlrad: -nodiffuse\nThe hlrad in the program folder does not accept -nodiffuse"));
    QVERIFY(nodiffuse->isEnabled() && nodiffuse->isChecked()); // a mark only warns
    QCOMPARE(w.tabs()->tabToolTip(4), radTab);
    QCOMPARE(w.tabs()->tabToolTip(1), QStringLiteral("hlcsg v5.0 linux"));
}

// A tool set dropped into the program folder is asked again at the next "Compile !".
void TestSwitchTips::marksFollowANewToolSet()
{
    Window w;
    Fixture& f = w.fixture;
    for (Tool tool : kTools)
        makeExecutable(f.writeFile(ToolName(tool) + ".exe", usageTool(tool, {})));
    w.open();
    QTRY_VERIFY_WITH_TIMEOUT(w.answered(), 10000);
    auto* sparse = w.form->findChild<QCheckBox*>("Check6(12)");
    QVERIFY(!marked(sparse));

    makeExecutable(f.writeFile("hlrad.exe", usageTool(Tool::Rad, {"-sparse"}, "v6.1")));
    w.form->findChild<QPushButton*>("Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(marked(sparse), 10000);
    QCOMPARE(w.tabs()->tabToolTip(4), QStringLiteral("hlrad v6.1 linux"));

    QFile::remove(f.path("hlrad.exe"));
    w.form->findChild<QPushButton*>("Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!marked(sparse), 10000);
}

QTEST_MAIN(TestSwitchTips)
#include "test_switchtips.moc"
