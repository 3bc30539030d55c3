/*
 * Exercises the main compiler window through Qt Test: each test builds its own Window (a Fixture
 * plus a Form1 on its services), so no state carries from one test to the next. Data-driven tests
 * compare every control's object name, exact caption and start state. Layout tests show the window
 * and check geometry page by page and across resizes. Behaviour tests click and type as a user
 * would, then read the result back through form.settings(), ComposeToolLines, the exec.bat script
 * the press wrote, or the messages and launches the fixture recorded. Helpers find controls by
 * object name, resolve tab pages from a slash path of captions such as "RAD/Page 2", and bring a
 * control's page to the front before it is used.
 */
#include "compileaction.h"
#include "form1.h"
#include "runmap.h"
#include "testsupport.h"
#include "toollines.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace vbc;
using vbc::test::Fixture;

namespace {

// Finds a control of the window by its name; a missing one fails the test, naming it.
template <typename T = QWidget> T* Find(const QObject& root, const QString& name)
{
    // findChild searches every descendant, not only direct children, so nested frames and tab
    // pages are covered; T filters by class as well as name.
    T* found = root.findChild<T*>(name);
    // qFail only records the failure and returns, so Find still hands back nullptr; callers go
    // through FIND or must not dereference a missing control.
    if (!found)
        QTest::qFail(
            qPrintable(QStringLiteral("No %1 named \"%2\"").arg(T::staticMetaObject.className(), name)),
            __FILE__, __LINE__);
    // Null here means the failure has already been logged with the class and the name that were
    // asked for.
    return found;
}

// Declares `var` and returns from the whole enclosing test when the control is missing. Used
// inside a loop body, it ends the test rather than the loop, so it only fits functions returning
// void. The message was already written by Find.
#define FIND(var, Type, root, name)                                                                          \
    auto* var = Find<Type>(root, name);                                                                      \
    if (!var)                                                                                                \
    return

// The window of a test, built on a temporary program folder with recording stand-ins.
struct Window
{
    // Declared before `form` so the fixture is built first and destroyed last; the form is handed
    // `fixture.services` in its member initialiser and needs them for its whole life.
    Fixture fixture;
    Form1 form{fixture.services};
};

// Brings the tab and page that hold `control` to the front, as a user would before using it.
void Reveal(QWidget* control)
{
    // Walks up from the control. Each ancestor whose parent is a QStackedWidget inside a
    // QTabWidget is a tab page, so it is made current in that tab widget. For a box on "RAD/Page
    // 2" the inner tab widget is switched to Page 2 first, and then the outer one to RAD.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<QTabWidget*>(stack->parentWidget()))
            qobject_cast<QTabWidget*>(stack->parentWidget())->setCurrentWidget(w);
    }
}

// The page of the window named "General", "RAD/Page 2" and so on.
QWidget* Page(const Form1& form, const QString& path)
{
    QWidget* page = nullptr;
    // The outer tab widget is looked up by name; a path whose first part matches none of its
    // captions yields null.
    const QTabWidget* tabs = form.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // For "RAD/Page 2", "RAD" is matched against SSTab1's captions; the search then moves to the
    // first tab widget inside that page, where "Page 2" is matched. A path with more parts than
    // there are nested tab widgets returns null.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (!tabs)
            return nullptr;
        page = nullptr;
        // Captions are compared exactly; if two tabs share a caption, the later one wins.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == part)
                page = tabs->widget(i);
        }
        if (!page)
            return nullptr;
        // An unnamed findChild takes the first QTabWidget found anywhere under the page, so this
        // relies on each page holding at most one inner tab widget.
        tabs = page->findChild<QTabWidget*>();
    }
    return page;
}

// Collects the labels under `page` whose text matches exactly and that would be visible if the
// page were shown. isVisibleTo does not care whether the window itself is shown, so this works on
// a window that was never opened. Hidden labels such as Label33 never count.
QList<QLabel*> LabelsWithText(QWidget* page, const QString& text)
{
    QList<QLabel*> found;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(page))
            found << label;
    }
    return found;
}

// Reveals the button's page, then clicks 6 pixels in from the left and halfway down, near where a
// check box or option button draws its mark, rather than at the centre of a wide caption.
void ClickIndicator(QAbstractButton* button)
{
    Reveal(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The four tool lines of the script that the last press wrote; a tool that is not run has an empty line.
QStringList ScriptToolLines(const Fixture& f)
{
    // Reads the script from the fixture folder, decodes it with the local 8-bit encoding and cuts
    // it at each CR LF.
    QStringList lines = QString::fromLocal8Bit(vbc::test::readAll(f.path(QStringLiteral("exec.bat"))))
                            .split(QStringLiteral("\r\n"));
    // The script ends with CR LF, so split leaves an empty last entry; dropping it keeps that
    // entry from matching the pattern's empty alternative and showing up as a fifth line.
    lines.removeLast(); // after the last CR LF
    // Keeps a line only if it is empty or starts with one of hlcsg, hlbsp, hlvis or hlrad followed
    // by ".exe ". The result holds exactly four entries only while the script's blank lines are
    // those of skipped tools. The pattern is static, so it is compiled once.
    static const QRegularExpression toolLine(QStringLiteral("^(hl(csg|bsp|vis|rad)\\.exe .*)?$"));
    return lines.filter(toolLine);
}

// Every widget of the window with a geometry a user sees, by name or, unnamed, by kind and text.
QMultiMap<QString, QRect> Placements(const Form1& form)
{
    // The key joins object name, class, text and title, so unnamed widgets can still be told apart
    // by kind and caption. A multimap keeps widgets whose keys repeat, such as two untitled
    // frames.
    QMultiMap<QString, QRect> placed;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        const QString key = QStringLiteral("%1 %2 %3 %4")
                                .arg(w->objectName(), QLatin1String(w->metaObject()->className()),
                                     w->property("text").toString(), w->property("title").toString());
        // Positions are mapped into form coordinates, so a widget that moves with its parent frame
        // also counts as moved.
        placed.insert(key, QRect(w->mapTo(&form, QPoint(0, 0)), w->size()));
    }
    return placed;
}

} // namespace

// QTest runs the private slots one after another in declaration order; a slot ending in _data
// fills the table for the test of the same name, and that test then runs once per row.
class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    // From here to controlsFitAndDoNotOverlap: captions, start states and layout of the window as
    // built or just shown.
    void checkBoxes_data();
    void checkBoxes();
    void optionButtons_data();
    void optionButtons();
    void textBoxes_data();
    void textBoxes();
    void buttons_data();
    void buttons();
    void labels_data();
    void labels();
    void tabsAndFrames();
    void hiddenControlsAndBullets();
    void window();
    void controlsStayWhenResized();
    void controlsFitAndDoNotOverlap();

    // The pair tests: Default/Custom option pairs and the boxes and buttons they enable.
    void pairStates_data();
    void pairStates();
    void textSurvivesSwitches();
    void steppedBoxRefusesTyping();
    void reselectingChangesNothing();
    void performVisLeavesVisUsable();

    // The output tests: what controls contribute to the tool lines, the settings record, the
    // compile script and the game launch.
    void controlReachesItsSwitch_data();
    void controlReachesItsSwitch();
    void textsReachTheRecord();
    void compileFirstExample();
    void compileSecondExample();
    void runMap();
    void closeIgnoredWhileDisabled();
};

// Rows give the object name, the exact caption with its padding spaces (compared character for
// character) and whether the box starts ticked. Check1(1), Check2(6), Check4 and Check5 start
// ticked.
void TestForm1::checkBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("ticked");
    // clang-format off
    QTest::newRow("Check1(0)") << "Check1(0)" << QStringLiteral("Chart           (Display bsp statitics)                                      (Default Off)") << false;
    QTest::newRow("Check1(1)") << "Check1(1)" << QStringLiteral("Estimate      (Display estimated time during compile)          (Default On)") << true;
    QTest::newRow("Check1(2)") << "Check1(2)" << QStringLiteral("Verbose      (Compile with verbose messages)                   (Default Off)") << false;
    QTest::newRow("Check1(3)") << "Check1(3)" << QStringLiteral("NoInfo        (Do not show tool configuration information)   (Default Off)") << false;
    QTest::newRow("Check1(4)") << "Check1(4)" << QStringLiteral("NoLog        (Don't generate the compile logfiles)               (Default Off)") << false;
    QTest::newRow("Check2(0)") << "Check2(0)" << QStringLiteral("NoClip                    (Don't create clipping hull)                                              (Default Off)") << false;
    QTest::newRow("Check2(1)") << "Check2(1)" << QStringLiteral("NoClipEconomy     (Disables redundant clipnode stripping)                          (Default Off)") << false;
    QTest::newRow("Check2(2)") << "Check2(2)" << QStringLiteral("NoNullTex             (Disables NULL texture stripping)                                    (Default Off)") << false;
    QTest::newRow("Check2(3)") << "Check2(3)" << QStringLiteral("NoSkyClip             (Disable automatic clipping of SKY brushes)                   (Default Off)") << false;
    QTest::newRow("Check2(4)") << "Check2(4)" << QStringLiteral("NoWadTextures    (Include all used textures into bsp)                                 (Default Off)") << false;
    QTest::newRow("Check2(5)") << "Check2(5)" << QStringLiteral("OnlyEnts               (Do an entity update from .map to .bsp)                          (Default Off)") << false;
    QTest::newRow("Check2(6)") << "Check2(6)" << QStringLiteral("WadAutoDetect    (Enable automatic wad detection)                                  (Default On)") << true;
    QTest::newRow("Check3(0)") << "Check3(0)" << QStringLiteral("LeakOnly         (Run BSP only enough to check for LEAKs)                             (Default Off)") << false;
    QTest::newRow("Check3(1)") << "Check3(1)" << QStringLiteral("NoOpt             (Skip plane optimization on output)                                             (Default Off)") << false;
    QTest::newRow("Check3(2)") << "Check3(2)" << QStringLiteral("NoClip             (Don't process the clipping hull (not for final runs))                      (Default Off)") << false;
    QTest::newRow("Check3(3)") << "Check3(3)" << QStringLiteral("NoFill               (Don't fill outside (will mask LEAKs) (not for final runs))               (Default Off)") << false;
    QTest::newRow("Check3(4)") << "Check3(4)" << QStringLiteral("NoNullTex       (Disables NULL texture stripping)                                               (Default Off)") << false;
    QTest::newRow("Check3(5)") << "Check3(5)" << QStringLiteral("NoTJunc         (Don't break edges on t-junctions (not for final runs))                 (Default Off)") << false;
    QTest::newRow("Check6(0)") << "Check6(0)" << QStringLiteral("Circus                      (Enable 'circus' mode for locating unlit lightmaps)               (Default Off)") << false;
    QTest::newRow("Check6(1)") << "Check6(1)" << QStringLiteral("CustomShadow       (Enable custom shadows for bounced light)                       (Default Off)") << false;
    QTest::newRow("Check6(2)") << "Check6(2)" << QStringLiteral("Dump                      (Dumps light patches to a file for hlrad debugging info)       (Default Off)") << false;
    QTest::newRow("Check6(3)") << "Check6(3)" << QStringLiteral("Incremental             (Use or create an incremental transfer list file)                     (Default Off)") << false;
    QTest::newRow("Check6(4)") << "Check6(4)" << QStringLiteral("NoDiffuse                (Disables light_environment diffuse hack)                           (Default Off)") << false;
    QTest::newRow("Check6(5)") << "Check6(5)" << QStringLiteral("NoDynBounce        (Turn off bounces for dyanmic lights)                                  (Default Off)") << false;
    QTest::newRow("Check6(6)") << "Check6(6)" << QStringLiteral("NoLerp                    (Disable three multi-point interpolation for blending)            (Default Off)") << false;
    QTest::newRow("Check6(7)") << "Check6(7)" << QStringLiteral("NoMatrix                  (Disable usage of vismatrix entirely)                                    (Default Off)") << false;
    QTest::newRow("Check6(8)") << "Check6(8)" << QStringLiteral("NoOpaque              (Disable all entities using zhlt_lightflags 2 to block light)      (Default Off)") << false;
    QTest::newRow("Check6(9)") << "Check6(9)" << QStringLiteral("NoSkyFix                (Disable light_environment being global)                             (Default Off)") << false;
    QTest::newRow("Check6(10)") << "Check6(10)" << QStringLiteral("NoSpotPoints          (Disables light_spot spherical point sources)                       (Default Off)") << false;
    QTest::newRow("Check6(11)") << "Check6(11)" << QStringLiteral("RGBTransfers         (Enables RGB Transfers (for custom shadows))                  (Default Off)") << false;
    QTest::newRow("Check6(12)") << "Check6(12)" << QStringLiteral("Sparse                    (Enable low memory vismatrix algorithm)                              (Default Off)") << false;
    QTest::newRow("Check6(13)") << "Check6(13)" << QStringLiteral("NoTexScale:          (Do not scale radiosity patches with texture scale)              (Default Off)") << false;
    QTest::newRow("Check4") << "Check4" << QStringLiteral("Perform Vis") << true;
    QTest::newRow("Check5") << "Check5" << QStringLiteral("Perform Rad") << true;
    // clang-format on
}

// Every check box must also start enabled, whatever it is ticked with.
void TestForm1::checkBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, ticked);
    Window w;
    FIND(box, QCheckBox, w.form, name);
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->isChecked(), ticked);
    QVERIFY(box->isEnabled());
}

// Columns are the option button's name, its caption and whether it starts selected.
void TestForm1::optionButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("selected");
    // Makes one row per caption, named "<group>(<index>)"; only the button at `selected` is
    // expected to be checked. For example, group("Option1", {"Low", "Normal", "High"}, 1) gives
    // Option1(1) "Normal" as selected and Options 1(0) and 1(2) as clear.
    const auto group = [](const char* name, const QStringList& captions, int selected) {
        for (int i = 0; i < captions.size(); ++i) {
            const QString element = QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
            QTest::newRow(qPrintable(element)) << element << captions[i] << (i == selected);
        }
    };
    group("Option1", {"Low", "Normal", "High"}, 1);
    group("Option3", {"Off", "Error", "Warning", "Info", "Fluff", "Spam", "MegaSpam"}, 0);
    group("Option7", {"Legacy (Default)", "Smallest", "Normalized", "Simple", "Precise"}, 0);
    group("Option11", {"Fast", "Normal", "Full"}, 1);
    group("Option13", {"Normal", "Extra"}, 0);
    // Option2 and Option6 are Default/Custom pairs with captions of their own; Custom still comes
    // second and starts clear.
    group("Option2", {"Automatic", "Custom:"}, 0);
    group("Option6", {"Off (Default)", "Custom:"}, 0);
    // These six pairs spell their second caption "Custom:" with a colon.
    for (const char* pair : {"Option4", "Option5", "Option8", "Option9", "Option10", "Option12"})
        group(pair, {"Default", "Custom:"}, 0);
    // Option14 to Option32, nineteen pairs, spell it "Custom" without the colon. The qPrintable
    // buffer lasts until the end of the full expression, which covers the whole call to group.
    for (int pair = 14; pair <= 32; ++pair)
        group(qPrintable(QStringLiteral("Option%1").arg(pair)), {"Default", "Custom"}, 0);
}

// Every option button must start enabled, including the Custom side of pairs whose boxes start
// disabled.
void TestForm1::optionButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, selected);
    Window w;
    FIND(button, QRadioButton, w.form, name);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->isChecked(), selected);
    QVERIFY(button->isEnabled());
}

void TestForm1::textBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable"); // enabled and editable, or else disabled and read-only
    // Rows are named after the box itself.
    const auto row = [](const QString& name, const QString& text, bool usable) {
        QTest::newRow(qPrintable(name)) << name << text << usable;
    };
    // Free text boxes: they start empty and can be typed into from the outset.
    for (const char* name :
         {"Text1", "Text6", "Text7", "Text8", "Text9", "Text11", "Text12", "Text14", "Text15", "Text37"})
        row(QLatin1String(name), QString(), true);
    // The game parameters box starts with a default line of its own that can still be edited.
    row("Text5", "-console -dev -game cstrike", true);
    // Boxes belonging to Default/Custom pairs start with their default text, disabled and
    // read-only, because every pair starts on Default.
    const QList<std::pair<const char*, const char*>> pairBoxes = {
        {"Text2", "1"},     {"Text3", "6"},    {"Text4", "4096"},  {"Text10", "95"},  {"Text13", "0.5"},
        {"Text16", "1024"}, {"Text17", "240"}, {"Text18", "4096"}, {"Text20", "1"},   {"Text19", "64"},
        {"Text21", "25"},   {"Text22", "2"},   {"Text23", "1"},    {"Text24", "1"},   {"Text25", "0.5"},
        {"Text26", "255"},  {"Text27", "1.0"}, {"Text28", "32"},   {"Text29", "1.0"}, {"Text30", "50"},
        {"Text50", "0"}};
    for (const auto& [name, text] : pairBoxes)
        row(QLatin1String(name), QLatin1String(text), false);
    // Each colour row has three boxes, indexed 0 to 2: Text31 starts at "0.0" and Text32 to Text36
    // at "0". The loop adds 3 × 6 = 18 rows.
    for (int i = 0; i < 3; ++i) {
        row(QStringLiteral("Text31(%1)").arg(i), "0.0", false);
        for (int array = 32; array <= 36; ++array)
            row(QStringLiteral("Text%1(%2)").arg(array).arg(i), "0", false);
    }
    // Text36 is the one colour row with a fourth box.
    row("Text36(3)", "0", false);
}

// At the start, enabled and read-only are always opposite: a box is either fully usable or fully
// locked.
void TestForm1::textBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, usable);
    Window w;
    FIND(box, QLineEdit, w.form, name);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->isEnabled(), usable);
    QCOMPARE(box->isReadOnly(), !usable);
}

// Columns are the push button's name, its exact caption and whether it starts enabled.
void TestForm1::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    const auto row = [](const char* name, const char* caption, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << enabled;
    };
    row("Command1", "Compile !", true);
    row("Command21", "Run Map", true);
    // The nine "..." buttons and the rest above start enabled.
    for (const char* name : {"Command2", "Command3", "Command4", "Command5", "Command6", "Command15",
                             "Command16", "Command17", "Command56"})
        row(name, "...", true);
    // The four "E" buttons start enabled.
    for (const char* name : {"Command26", "Command23", "Command24", "Command55"})
        row(name, "E", true);
    row("Command18", "Add", true);
    row("Command19", "Remove", true);
    row("Command20", "Clear", true);
    // The stepper pairs, "-" first.
    for (const char* name : {"Command7", "Command9", "Command11", "Command13", "Command31", "Command33",
                             "Command28", "Command29", "Command35", "Command38", "Command40", "Command41",
                             "Command43", "Command45", "Command47"})
        row(name, "-", false);
    // Listed in the same order as the "-" list above, so the nth entries of the two lists form one
    // stepper pair, for example Command29 with Command25. Both halves start disabled with their
    // pair on Default.
    for (const char* name : {"Command8", "Command10", "Command12", "Command14", "Command30", "Command32",
                             "Command27", "Command25", "Command34", "Command36", "Command39", "Command42",
                             "Command44", "Command46", "Command48"})
        row(name, "+", false);
    // Buttons without a caption start disabled as well; PairRows ties Command37 to a toggled pair
    // and Command49 to Command54 to the colour rows.
    for (const char* name :
         {"Command37", "Command49", "Command50", "Command51", "Command52", "Command53", "Command54"})
        row(name, "", false);
}

void TestForm1::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    Window w;
    FIND(button, QPushButton, w.form, name);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->isEnabled(), enabled);
}

// Each row gives a page path for Page and an exact label text. Many labels carry both the name and
// its padded description in one string, so the spacing matters.
void TestForm1::labels_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("Priority Level name") << "General" << QStringLiteral("Priority Level:");
    QTest::newRow("Priority Level description") << "General" << QStringLiteral(" (Run program an altered priority level)            (Default Normal)");
    QTest::newRow("Developer Msg name") << "General" << QStringLiteral("Developer Msg:");
    QTest::newRow("Developer Msg description") << "General" << QStringLiteral("(Compile with developer message)             (Default Off)");
    QTest::newRow("Threads name") << "General" << QStringLiteral("Threads:");
    QTest::newRow("Threads description") << "General" << QStringLiteral("(Manually specify the number of threads to run)");
    QTest::newRow("LightData name") << "General" << QStringLiteral("LightData:");
    QTest::newRow("LightData description") << "General" << QStringLiteral("(Set custom lightdata maximum (Mb))");
    QTest::newRow("TexData name") << "General" << QStringLiteral("TexData:");
    QTest::newRow("TexData description") << "General" << QStringLiteral("(Alter maximum texture memory limit (in Kb))");
    QTest::newRow("BrushUnion") << "CSG" << QStringLiteral("BrushUnion:                (Threshold to warn about overlapping brushes (in %))");
    QTest::newRow("ClipType") << "CSG" << QStringLiteral("ClipType:                    (Select the clip hull generation method)");
    QTest::newRow("Tiny") << "CSG" << QStringLiteral("Tiny:                          (Minimum brush face surface area before it is discarded (in Square Units))");
    QTest::newRow("HullFile") << "CSG" << QStringLiteral("HullFile:                      (Load a custom hullfile)");
    QTest::newRow("NullFile") << "CSG" << QStringLiteral("NullFile:                      (Specify a file containing a list of entities to retexture with the NULL texture)");
    QTest::newRow("WadCfgFile") << "CSG" << QStringLiteral("WadCfgFile:              (Manually specifies the path to the wad.cfg file)");
    QTest::newRow("WadConfig") << "CSG" << QStringLiteral("WadConfig:              (Use a custom wad configuration in the wad.cfg custom wad configuration file)");
    QTest::newRow("WadInclude") << "CSG" << QStringLiteral("WadInclude       (Place textures used from wad specified into bsp)");
    QTest::newRow("MaxNodeSize") << "BSP" << QStringLiteral("MaxNodeSize:       (Sets the maximum portal node size)");
    QTest::newRow("SubDivide") << "BSP" << QStringLiteral("SubDivide:             (Sets the face subdivide size)");
    QTest::newRow("Compiling Level") << "VIS" << QStringLiteral("Compiling Level:     (Fast and Normal For Testing Purposes, Full For Final Releases)");
    QTest::newRow("MaxDistance") << "VIS" << QStringLiteral("MaxDistance:         (Set the maximum visibility distance (in units))");
    QTest::newRow("Compiling Quality") << "RAD/Page 1" << QStringLiteral("Compiling Quality:     (Normal For Testing Purposes, Extra For Final Releases)");
    QTest::newRow("Bounce") << "RAD/Page 1" << QStringLiteral("Bounce:                       (Set number of radiosity bounces)");
    QTest::newRow("Chop") << "RAD/Page 1" << QStringLiteral("Chop:                           (Set radiosity patch size for normal textures)");
    QTest::newRow("DLight") << "RAD/Page 1" << QStringLiteral("DLight:      (Set direct lighting threshold)");
    QTest::newRow("DScale") << "RAD/Page 1" << QStringLiteral("DScale:     (Set direct lighting scale)");
    QTest::newRow("Fade") << "RAD/Page 1" << QStringLiteral("Fade:         (Set global fade (larger values = shorter lights))");
    QTest::newRow("FallOff") << "RAD/Page 1" << QStringLiteral("FallOff:       (Set global falloff mode (1 = inv linear, 2 = inv square))");
    QTest::newRow("Gamma") << "RAD/Page 1" << QStringLiteral("Gamma:     (Set global gamma value)");
    QTest::newRow("MaxLight") << "RAD/Page 1" << QStringLiteral("MaxLight:   (Set maximum light intensity value)");
    QTest::newRow("Scale") << "RAD/Page 1" << QStringLiteral("Scale:        (Set global light scaling value)");
    QTest::newRow("TexChop") << "RAD/Page 1" << QStringLiteral("TexChop:   (Set radiosity patch size for texture light faces)");
    QTest::newRow("Sky") << "RAD/Page 1" << QStringLiteral("Sky:           (Set radiosity patch size for texture light faces)");
    QTest::newRow("Smooth") << "RAD/Page 1" << QStringLiteral("Smooth:     (Set smoothing threshold for blending (in degrees))");
    QTest::newRow("Ambient") << "RAD/Page 2" << QStringLiteral("Ambient:               (Set ambient world light (0.0 to 1.0, r g b))");
    QTest::newRow("ColourGamma") << "RAD/Page 2" << QStringLiteral("ColourGamma:      (Sets different gamma values for r, g, b)");
    QTest::newRow("ColourJitter") << "RAD/Page 2" << QStringLiteral("ColourJitter:          (Adds noise, independent colours, for dithering r,g,b)");
    QTest::newRow("ColourScale") << "RAD/Page 2" << QStringLiteral("ColourScale:        (Sets different lightscale values for r, g ,b)");
    QTest::newRow("Jitter") << "RAD/Page 2" << QStringLiteral("Jitter:                   (Adds noise, monochromatic, for dithering (r,g,b))");
    QTest::newRow("SoftLight") << "RAD/Page 2" << QStringLiteral("SoftLight:            (Scaling values for backwards-light hack (r,g,b,d))");
    QTest::newRow("Coring") << "RAD/Page 2" << QStringLiteral("Coring:                (Set lighting threshold before blackness)");
    QTest::newRow("Lights") << "RAD/Page 2" << QStringLiteral("Lights:                (Manually specify a lights.rad file to use)");
    QTest::newRow("Source File:") << "General" << QStringLiteral("Source File:");
    QTest::newRow("Mb") << "General" << QStringLiteral("Mb");
    QTest::newRow("Kb") << "General" << QStringLiteral("Kb");
    QTest::newRow("%") << "CSG" << QStringLiteral("%");
    QTest::newRow("Name:") << "CSG" << QStringLiteral("Name:");
    // The label holding just a degree sign, given as a Unicode escape.
    QTest::newRow("degree sign") << "RAD/Page 1" << QStringLiteral("\u00B0");
    QTest::newRow("Map Files:") << "Paths" << QStringLiteral("Map Files:");
    QTest::newRow("Wad Files:") << "Paths" << QStringLiteral("Wad Files:");
    QTest::newRow("Place Compiled Maps In:") << "Paths" << QStringLiteral("Place Compiled Maps In:");
    QTest::newRow("Game Executable (hl.exe)") << "Paths" << QStringLiteral("Game Executable (hl.exe)");
    QTest::newRow("Execute Extra Parameters:") << "Paths" << QStringLiteral("Execute Extra Parameters:");
    // clang-format on
}

// Each row needs exactly one visible label with that text on that page.
void TestForm1::labels()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    Window w;
    // A path such as "RAD/Page 1" is resolved through the nested tab widgets; an unknown path
    // fails here, naming it.
    QWidget* holder = Page(w.form, page);
    QVERIFY2(holder, qPrintable(QStringLiteral("no page %1").arg(page)));
    // Zero labels means the text or page differs, and two means a duplicate; either one fails.
    QCOMPARE(LabelsWithText(holder, text).size(), 1);
}

namespace {

// The page a control stands on: the nearest tab page above it.
QWidget* OwningPage(QWidget* control)
{
    // Returns the first ancestor, or the control itself, that sits directly in a tab widget's
    // stack. For a control on RAD's "Page 1" this is the Page 1 page, not the RAD page; that is
    // why frames and bullets on inner pages are counted only for the inner path.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<QTabWidget*>(stack->parentWidget()))
            return w;
    }
    return nullptr;
}

// True for a tab bar and anything inside it, such as its scroll buttons.
bool InsideTabBar(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QTabBar*>(w))
            return true;
    }
    return false;
}

// Controls a user sees and uses; containers, frames and the tab controls' own parts excluded.
bool IsControl(QWidget* w)
{
    // Shape1 bullets are counted by name because they are plain widgets with no class of their own
    // to test.
    return !InsideTabBar(w) &&
           (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QListWidget*>(w) || w->objectName().startsWith(QLatin1String("Shape1(")));
}

// Rectangle of `w` in the coordinates of `ancestor`, so widgets under different frames can be
// compared.
QRect RectIn(QWidget* w, QWidget* ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// A push button needs its caption's advance plus 6 pixels of margin, and a captionless one needs
// none. Labels, check boxes and option buttons use their size hint, which includes any indicator.
// Other kinds return 0, so the width check never fails for them.
int TextWidthNeeded(QWidget* w)
{
    if (auto* button = qobject_cast<QPushButton*>(w))
        return button->text().isEmpty() ? 0 : button->fontMetrics().horizontalAdvance(button->text()) + 6;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return w->sizeHint().width();
    return 0;
}

// Waits until the window system reports the window exposed, so sizes, visibility and grabbed
// pixels are those of a shown window.
void ShowWindow(Form1& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

} // namespace

// Checks the tab structure, the frame titles on each page, and a few positions that locate
// controls in relation to one another.
void TestForm1::tabsAndFrames()
{
    Window w;
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    // Six outer tabs in this order; later tests rely on index 4 being RAD.
    QCOMPARE(texts, (QStringList{"General", "CSG", "BSP", "VIS", "RAD", "Paths"}));
    QCOMPARE(tabs->currentIndex(), 0);

    FIND(pages, QTabWidget, w.form, "SSTab2");
    // The inner tab widget stands on the RAD page, and the window opens on its first page.
    QCOMPARE(OwningPage(pages), Page(w.form, "RAD"));
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QStringLiteral("Page 1"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Page 2"));
    QCOMPARE(pages->currentIndex(), 0);
    FIND(performRad, QCheckBox, w.form, "Check5");
    QCOMPARE(OwningPage(performRad), Page(w.form, "RAD"));
    // The Perform Rad box lies above the inner tabs, on RAD itself.
    QVERIFY(performRad->y() < pages->y());

    // Frame titles on each page; an empty title is a frame without caption.
    const QList<std::pair<QString, QStringList>> frames = {
        {"General", {"Files", "General Compiling Options"}},
        {"CSG", {"", "CSG Compiling Options"}},
        {"BSP", {"BSP Compiling Options"}},
        {"VIS", {"VIS Compiling Options"}},
        {"RAD", {}},
        {"RAD/Page 1", {""}},
        {"RAD/Page 2", {""}},
        {"Paths", {"", ""}}};
    // Collects the titles of frames whose nearest page is `path`, sorts them and compares. The
    // expected lists are already in sorted order, with an empty title sorting first. RAD expects
    // none because its frames belong to the inner pages.
    for (const auto& [path, titles] : frames) {
        QWidget* page = Page(w.form, path);
        QVERIFY2(page, qPrintable(path));
        QStringList found;
        for (QGroupBox* frame : page->findChildren<QGroupBox*>()) {
            if (OwningPage(frame) == page)
                found << frame->title();
        }
        found.sort();
        QCOMPARE(found, titles);
    }

    // The "Files" frame: label, box and button on one line, left to right.
    FIND(source, QLineEdit, w.form, "Text1");
    FIND(pick, QPushButton, w.form, "Command2");
    // The source box must sit directly in the Files frame, with no intermediate container.
    auto* files = qobject_cast<QGroupBox*>(source->parentWidget());
    QVERIFY(files && files->title() == QLatin1String("Files"));
    QCOMPARE(pick->parentWidget(), files);
    QVERIFY(source->x() < pick->x());
    QCOMPARE(LabelsWithText(files, QStringLiteral("Source File:")).size(), 1);
    // The label must be left of the box, and the box left of its "..." button.
    QVERIFY(LabelsWithText(files, QStringLiteral("Source File:")).first()->x() < source->x());

    // The wad lists share the CSG tab; the buttons stand right of the shown list.
    FIND(list1, QListWidget, w.form, "List1");
    // List1 stands on CSG; the three buttons share its parent.
    QCOMPARE(OwningPage(list1), Page(w.form, "CSG"));
    for (const char* name : {"Command18", "Command19", "Command20"}) {
        FIND(button, QPushButton, w.form, name);
        QCOMPARE(button->parentWidget(), list1->parentWidget());
        // geometry().right() is the list's last pixel column, so each button must start strictly
        // to its right.
        QVERIFY(button->x() > list1->geometry().right());
    }
}

// Shows the window, so visibility and pixel colour come from a real paint.
void TestForm1::hiddenControlsAndBullets()
{
    Window w;
    ShowWindow(w.form);
    // Label33 holds the map name; it starts with its own object name as text and is never shown.
    // List2 holds the wad paths and starts empty.
    FIND(mapName, QLabel, w.form, "Label33");
    FIND(paths, QListWidget, w.form, "List2");
    QCOMPARE(mapName->text(), QStringLiteral("Label33"));
    QCOMPARE(paths->count(), 0);
    // Brings List2's page to the front, so that any invisibility comes from the widgets themselves
    // and not from an inactive tab; List1 being visible proves the page is shown.
    Reveal(paths);
    QVERIFY(!mapName->isVisible());
    QVERIFY(!paths->isVisible());
    QVERIFY(Find<QListWidget>(w.form, "List1")->isVisible());

    // Exactly seventy bullets, Shape1(0) to Shape1(69), each 9 × 9 pixels; there is no Shape1(70).
    for (int i = 0; i < 70; ++i) {
        FIND(bullet, QWidget, w.form, QStringLiteral("Shape1(%1)").arg(i));
        QCOMPARE(bullet->size(), QSize(9, 9));
    }
    QVERIFY(!w.form.findChild<QWidget*>(QStringLiteral("Shape1(70)")));
    // (4, 4) is the centre pixel of a 9 × 9 bullet, which must be painted light grey.
    const QImage bullet = Find<QWidget>(w.form, "Shape1(0)")->grab().toImage();
    QCOMPARE(bullet.pixelColor(4, 4), QColor(192, 192, 192));

    // One bullet at the left of every check-box line but the two "Perform" boxes, level with it.
    const QList<QWidget*> bullets = w.form.findChildren<QWidget*>(QRegularExpression("^Shape1\\(\\d+\\)$"));
    // A bullet belongs to a box when both share a parent, their centres are within 1 pixel
    // vertically, and the bullet ends left of the box with a gap under 12 pixels. For example, a
    // bullet ending at x = 20 counts for a box starting at x = 28. Check4 and Check5 must have
    // none.
    for (QCheckBox* box : w.form.findChildren<QCheckBox*>()) {
        const bool expected =
            box->objectName() != QLatin1String("Check4") && box->objectName() != QLatin1String("Check5");
        int found = 0;
        for (QWidget* bullet : bullets) {
            const QRect b = RectIn(bullet, &w.form);
            const QRect c = RectIn(box, &w.form);
            if (bullet->parentWidget() == box->parentWidget() && qAbs(b.center().y() - c.center().y()) <= 1 &&
                b.right() < c.left() && c.left() - b.right() < 12)
                ++found;
        }
        QVERIFY2(found == (expected ? 1 : 0), qPrintable(box->objectName()));
    }

    // The rest stand at the caption lines: so many per page.
    const QList<std::pair<QString, int>> perPage = {{"General", 10},   {"CSG", 15}, {"BSP", 8},
                                                    {"VIS", 2},        {"RAD", 0},  {"RAD/Page 1", 27},
                                                    {"RAD/Page 2", 8}, {"Paths", 0}};
    // Counts every bullet whose nearest page is `path`, check-box bullets included. General's 10
    // are its five Check1 bullets plus its five caption lines. The counts add up to 70, so each
    // bullet stands on one of these pages.
    for (const auto& [path, count] : perPage) {
        int found = 0;
        for (QWidget* bullet : bullets)
            found += OwningPage(bullet) == Page(w.form, path) ? 1 : 0;
        QVERIFY2(found == count, qPrintable(QStringLiteral("%1: %2 bullets").arg(path).arg(found)));
    }
}

// Checks the window's title, its title-bar buttons, its shown size and position, and its font.
void TestForm1::window()
{
    Window w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Velmora Batch Compiler Tool"));
    const Qt::WindowFlags flags = w.form.windowFlags();
    // Minimise and close buttons are present; the maximise button is not.
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Unequal minimum and maximum sizes mean the user can still resize the window by its frame.
    QVERIFY(w.form.minimumSize() != w.form.maximumSize()); // sizable

    ShowWindow(w.form);
    // The size is checked only after showing, when the window system has applied it.
    QCOMPARE(w.form.size(), QSize(885, 653));
    const QPoint centre = w.form.screen()->availableGeometry().center();
    // The frame's centre must lie within 2 pixels, measured as a Manhattan distance, of the centre
    // of the screen's available area.
    QVERIFY2((w.form.frameGeometry().center() - centre).manhattanLength() <= 2, "centred on the screen");
    QCOMPARE(Find<QTabWidget>(w.form, "SSTab1")->currentIndex(), 0);

    // The first visit to RAD shows its first page.
    Find<QTabWidget>(w.form, "SSTab1")->setCurrentIndex(4);
    QVERIFY(Find<QCheckBox>(w.form, "Check6(0)")->isVisible());
    QVERIFY(!Find<QLineEdit>(w.form, "Text50")->isVisible());

    // One font throughout.
    for (QWidget* child : w.form.findChildren<QWidget*>()) {
        QVERIFY2(child->font() == w.form.font(), qPrintable(child->objectName()));
    }
}

// Takes every widget's placement at the shown size, then resizes larger, smaller and back again.
// The map must stay identical, so a widget that moves, resizes, appears or vanishes fails.
// QTRY_COMPARE waits for each resize to take effect before comparing.
void TestForm1::controlsStayWhenResized()
{
    Window w;
    ShowWindow(w.form);
    const auto before = Placements(w.form);
    for (const QSize size : {QSize(1200, 900), QSize(500, 320), QSize(885, 653)}) {
        w.form.resize(size);
        QTRY_COMPARE(w.form.size(), size);
        QCOMPARE(Placements(w.form), before);
    }
}

// For each page, every widget must lie inside its parent, every control must be wide enough for
// its caption, and no two controls on the same page may overlap.
void TestForm1::controlsFitAndDoNotOverlap()
{
    Window w;
    ShowWindow(w.form);
    for (const char* path : {"General", "CSG", "BSP", "VIS", "RAD", "RAD/Page 1", "RAD/Page 2", "Paths"}) {
        QWidget* page = Page(w.form, QLatin1String(path));
        QVERIFY(page);
        // The page is made current so that isVisibleTo reflects the widgets' own visibility.
        Reveal(page);
        QList<QWidget*> controls;
        for (QWidget* child : page->findChildren<QWidget*>()) {
            // Widgets on deeper pages are skipped here and checked under their own path; hidden
            // widgets and tab-bar parts are skipped as well.
            if (OwningPage(child) != page || !child->isVisibleTo(page) || InsideTabBar(child))
                continue;
            const QString where = QStringLiteral("%1: %2 \"%3\"")
                                      .arg(QLatin1String(path), child->objectName(),
                                           child->property("text").toString().left(24));
            // Each widget within its parent, so nothing is cut off.
            QVERIFY2(child->parentWidget()->rect().contains(child->geometry()),
                     qPrintable(where + " sticks out"));
            // Frames, containers and the children of line edits take part in the containment check
            // only, not in the caption and overlap checks.
            if (!IsControl(child) || qobject_cast<QLineEdit*>(child->parentWidget()))
                continue;
            QVERIFY2(TextWidthNeeded(child) <= child->width(), qPrintable(where + " cuts its caption"));
            controls << child;
        }
        // Every pair of controls is compared once. QRect::right() is inclusive, so two controls
        // side by side with no shared pixel column do not intersect.
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                QVERIFY2(!RectIn(controls[i], page).intersects(RectIn(controls[j], page)),
                         qPrintable(QStringLiteral("%1: %2 \"%3\" overlaps %4 \"%5\"")
                                        .arg(QLatin1String(path), controls[i]->objectName(),
                                             controls[i]->property("text").toString().left(24),
                                             controls[j]->objectName(),
                                             controls[j]->property("text").toString().left(24))));
            }
        }
    }
}

namespace {

// The 27 pairs: group, boxes, buttons ("-" first) and kind.
void PairRows(const QStringList& methods)
{
    // For each of the pairs listed below, adds one row per method, named "<group> <method>", for
    // example "Option2 mouse". The columns are the option group, its boxes, its buttons ("-"
    // first), its kind and the method.
    const auto row = [&](const char* group, const QStringList& boxes, const QStringList& buttons,
                         const char* kind) {
        for (const QString& method : methods)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(group), method)))
                << QString::fromLatin1(group) << boxes << buttons << QString::fromLatin1(kind) << method;
    };
    // "stepped" boxes stay read-only even on Custom and change only through their buttons; "typed"
    // boxes have no buttons and become editable.
    row("Option2", {"Text2"}, {"Command7", "Command8"}, "stepped");
    row("Option4", {"Text3"}, {"Command9", "Command10"}, "stepped");
    row("Option5", {"Text4"}, {"Command11", "Command12"}, "stepped");
    row("Option6", {"Text10"}, {"Command13", "Command14"}, "stepped");
    row("Option8", {"Text13"}, {}, "typed");
    row("Option9", {"Text16"}, {"Command31", "Command30"}, "stepped");
    row("Option10", {"Text17"}, {"Command33", "Command32"}, "stepped");
    row("Option12", {"Text18"}, {}, "typed");
    // "typed and stepped" boxes are editable on Custom and also have a stepper pair.
    row("Option14", {"Text20"}, {"Command28", "Command27"}, "typed and stepped");
    row("Option15", {"Text19"}, {"Command29", "Command25"}, "typed and stepped");
    row("Option17", {"Text21"}, {}, "typed");
    row("Option18", {"Text22"}, {"Command35", "Command34"}, "stepped");
    row("Option19", {"Text23"}, {}, "typed");
    // "toggled" has a single button and a box that stays read-only.
    row("Option20", {"Text24"}, {"Command37"}, "toggled");
    row("Option16", {"Text25"}, {"Command38", "Command36"}, "stepped");
    row("Option21", {"Text26"}, {"Command40", "Command39"}, "typed and stepped");
    row("Option22", {"Text27"}, {"Command41", "Command42"}, "stepped");
    row("Option23", {"Text28"}, {"Command43", "Command44"}, "typed and stepped");
    row("Option24", {"Text29"}, {"Command45", "Command46"}, "stepped");
    row("Option25", {"Text30"}, {"Command47", "Command48"}, "typed and stepped");
    // A colour row has several read-only boxes and one button, all enabled only on Custom.
    row("Option26", {"Text31(0)", "Text31(1)", "Text31(2)"}, {"Command49"}, "colour row");
    row("Option27", {"Text32(0)", "Text32(1)", "Text32(2)"}, {"Command50"}, "colour row");
    row("Option28", {"Text33(0)", "Text33(1)", "Text33(2)"}, {"Command51"}, "colour row");
    row("Option29", {"Text34(0)", "Text34(1)", "Text34(2)"}, {"Command52"}, "colour row");
    row("Option30", {"Text35(0)", "Text35(1)", "Text35(2)"}, {"Command53"}, "colour row");
    row("Option31", {"Text36(0)", "Text36(1)", "Text36(2)", "Text36(3)"}, {"Command54"}, "colour row");
    row("Option32", {"Text50"}, {}, "typed");
}

// Moves a pair's selection as a user does: a click on the button, or the arrow keys from the other one.
void Choose(QRadioButton* from, QRadioButton* to, const QString& method)
{
    // The target's page is revealed first, so the pair can be clicked or reached by the keyboard.
    Reveal(to);
    // The mouse click lands near the left edge, as in ClickIndicator.
    if (method == QLatin1String("mouse")) {
        QTest::mouseClick(to, Qt::LeftButton, {}, QPoint(6, to->height() / 2));
    } else if (method == QLatin1String("arrow keys")) {
        from->setFocus();
        QTest::keyClick(from, to->x() > from->x() ? Qt::Key_Right : Qt::Key_Left);
    } else {
        to->setFocus();
        QTest::keyClick(to, Qt::Key_Space);
    }
}

} // namespace

// 27 pairs times three methods gives 81 rows.
void TestForm1::pairStates_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("method");
    PairRows({"mouse", "arrow keys", "space"});
}

// Moves each pair between Default and Custom and checks that its boxes and buttons follow.
void TestForm1::pairStates()
{
    QFETCH(QString, group);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, buttons);
    QFETCH(QString, kind);
    QFETCH(QString, method);
    Window w;
    ShowWindow(w.form);
    // The keyboard methods need the window active, so that key events reach the focused button.
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    FIND(standard, QRadioButton, w.form, group + "(0)");
    FIND(custom, QRadioButton, w.form, group + "(1)");

    // The row reads left to right: the two buttons, the boxes, then the buttons, "-" before "+".
    QList<QWidget*> row = {standard, custom};
    for (const QString& name : boxes + buttons) {
        FIND(control, QWidget, w.form, name);
        row << control;
    }
    for (int i = 1; i < row.size(); ++i) {
        const QRect left = RectIn(row[i - 1], &w.form);
        const QRect right = RectIn(row[i], &w.form);
        QVERIFY2(left.right() < right.left() && qAbs(left.center().y() - right.center().y()) <= 2,
                 qPrintable(row[i]->objectName() + " out of the row's order"));
    }

    // The start texts are recorded, so any later change of text by the switch is caught.
    QStringList texts;
    for (const QString& name : boxes)
        texts << Find<QLineEdit>(w.form, name)->text();
    // Only typed kinds become editable; stepped kinds and colour rows stay read-only on Custom
    // too.
    const bool typed = kind == QLatin1String("typed") || kind == QLatin1String("typed and stepped");
    // The QCOMPARE and QVERIFY failures inside this lambda return only from the lambda, not from
    // the test.
    const auto expectState = [&](bool isCustom) {
        QCOMPARE(custom->isChecked(), isCustom);
        QCOMPARE(standard->isChecked(), !isCustom);
        for (int i = 0; i < boxes.size(); ++i) {
            auto* box = Find<QLineEdit>(w.form, boxes[i]);
            QVERIFY2(box->isEnabled() == isCustom, qPrintable(boxes[i]));
            // Read-only unless the pair is Custom and the kind is typed; for example, Text2
            // (stepped) is enabled yet read-only on Custom.
            QVERIFY2(box->isReadOnly() == !(isCustom && typed), qPrintable(boxes[i]));
            QCOMPARE(box->text(), texts[i]); // the rule changes no text
        }
        for (const QString& name : buttons)
            QVERIFY2(Find<QPushButton>(w.form, name)->isEnabled() == isCustom, qPrintable(name));
    };

    // Default at start, then Custom, Default and Custom again as the user moves the selection.
    for (const bool isCustom : {false, true, false, true}) {
        if (isCustom != custom->isChecked())
            Choose(isCustom ? standard : custom, isCustom ? custom : standard, method);
        expectState(isCustom);
        // Stops at the first failed state, which the lambda cannot do itself.
        if (QTest::currentTestFailed())
            return;
    }
}

// Text21 belongs to Option17, whose Custom line gives " -dlight 25". After selectAll, typing "30"
// replaces the default, and the text must survive a switch to Default and back.
void TestForm1::textSurvivesSwitches()
{
    Window w;
    ShowWindow(w.form);
    FIND(standard, QRadioButton, w.form, "Option17(0)");
    FIND(custom, QRadioButton, w.form, "Option17(1)");
    FIND(box, QLineEdit, w.form, "Text21");

    ClickIndicator(custom);
    box->selectAll();
    QTest::keyClicks(box, "30");
    QCOMPARE(box->text(), QStringLiteral("30"));

    ClickIndicator(standard);
    QVERIFY(!box->isEnabled());
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->text(), QStringLiteral("30"));
    // On Default the record marks DLight as not custom but still keeps the typed text.
    QVERIFY(!w.form.settings().DLight.custom);
    QCOMPARE(w.form.settings().DLight.texts, QStringList{"30"});

    ClickIndicator(custom);
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->text(), QStringLiteral("30"));
    // Typing lands at the cursor, still at the end after the earlier "30", so "5" gives "305".
    QTest::keyClicks(box, "5");
    QCOMPARE(box->text(), QStringLiteral("305"));
    QCOMPARE(w.form.settings().DLight.custom, true);
}

// Text2 starts at "1". On Custom it is enabled, yet typing, Backspace and Delete after selecting
// all must leave "1".
void TestForm1::steppedBoxRefusesTyping()
{
    Window w;
    ShowWindow(w.form);
    FIND(custom, QRadioButton, w.form, "Option2(1)");
    FIND(box, QLineEdit, w.form, "Text2");
    ClickIndicator(custom);
    QVERIFY(box->isEnabled());
    QTest::keyClicks(box, "7");
    QTest::keyClick(box, Qt::Key_Backspace);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QStringLiteral("1"));

    // The colour rows and the toggle take no typing either, even while custom.
    FIND(colour, QRadioButton, w.form, "Option31(1)");
    // Text36(3) is the fourth box of the softlight row.
    FIND(d, QLineEdit, w.form, "Text36(3)");
    ClickIndicator(colour);
    QTest::keyClicks(d, "9");
    QCOMPARE(d->text(), QStringLiteral("0"));
}

// Option25's box is Text30. Clicking Default and then Custom twice must leave Custom selected; a
// second click on a selected option button does not clear it.
void TestForm1::reselectingChangesNothing()
{
    Window w;
    ShowWindow(w.form);
    FIND(standard, QRadioButton, w.form, "Option25(0)");
    FIND(custom, QRadioButton, w.form, "Option25(1)");
    FIND(box, QLineEdit, w.form, "Text30");
    ClickIndicator(standard);
    QVERIFY(standard->isChecked());
    QVERIFY(!box->isEnabled());

    ClickIndicator(custom);
    ClickIndicator(custom);
    QVERIFY(custom->isChecked());
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isReadOnly());
    // Other pairs keep their own state.
    QVERIFY(!Find<QLineEdit>(w.form, "Text28")->isEnabled());
    QVERIFY(Find<QRadioButton>(w.form, "Option23(0)")->isChecked());
}

// Check4 starts ticked, so one click clears it; the VIS options must stay enabled and keep taking
// input.
void TestForm1::performVisLeavesVisUsable()
{
    Window w;
    ShowWindow(w.form);
    FIND(performVis, QCheckBox, w.form, "Check4");
    ClickIndicator(performVis);
    QVERIFY(!performVis->isChecked());

    for (const char* name : {"Option11(0)", "Option11(1)", "Option11(2)", "Option12(0)", "Option12(1)"}) {
        FIND(option, QRadioButton, w.form, name);
        QVERIFY2(option->isEnabled(), name);
    }
    ClickIndicator(Find<QRadioButton>(w.form, "Option11(2)"));
    QVERIFY(Find<QRadioButton>(w.form, "Option11(2)")->isChecked());
    ClickIndicator(Find<QRadioButton>(w.form, "Option12(1)"));
    // Option12's box Text18 starts at "4096"; its cursor is at the end, so typing "0" gives
    // "40960".
    FIND(distance, QLineEdit, w.form, "Text18");
    QVERIFY(distance->isEnabled());
    QTest::keyClicks(distance, "0");
    QCOMPARE(distance->text(), QStringLiteral("40960"));

    // The record keeps them, but without Perform Vis the line is left out.
    const CompileSettings s = w.form.settings();
    QVERIFY(!s.PerformVis);
    QCOMPARE(s.VisLevel, VisLevel::Full);
    QCOMPARE(s.MaxDistance.texts, QStringList{"40960"});
    QCOMPARE(ComposeToolLines(s).VisLine, QString());

    // Perform Rad likewise.
    FIND(performRad, QCheckBox, w.form, "Check5");
    // Clearing Check5 leaves the RAD controls enabled but empties the RAD line in the same way.
    ClickIndicator(performRad);
    QVERIFY(Find<QRadioButton>(w.form, "Option13(1)")->isEnabled());
    QVERIFY(Find<QCheckBox>(w.form, "Check6(0)")->isEnabled());
    QCOMPARE(ComposeToolLines(w.form.settings()).RadLine, QString());
}

void TestForm1::controlReachesItsSwitch_data()
{
    QTest::addColumn<QString>("control"); // clicked once
    QTest::addColumn<QString>("line");    // "common" stands for all four lines
    QTest::addColumn<QString>("fragment");
    // Each row gives a control to click once, the tool line it affects, and the exact fragment,
    // with its leading space, that the click adds or removes.
    QTest::addColumn<bool>("added"); // false: the click takes the fragment away
    const auto row = [](const char* control, const char* line, const char* fragment, bool added = true) {
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(line)
                               << QString::fromLatin1(fragment) << added;
    };
    row("Check1(0)", "common", " -chart");
    // Check1(1) starts ticked, so its click removes " -estimate" from all four lines.
    row("Check1(1)", "common", " -estimate", false);
    row("Check1(2)", "common", " -verbose");
    row("Check1(3)", "common", " -noinfo");
    row("Check1(4)", "common", " -nolog");
    row("Option1(0)", "common", " -low");
    row("Option1(2)", "common", " -high");
    row("Option2(1)", "common", " -threads 1");
    // Option3(0) "Off" is the default; levels 1 to 6 add " -dev 1" to " -dev 6".
    for (int level = 1; level <= 6; ++level) {
        const QString name = QStringLiteral("Option3(%1)").arg(level);
        QTest::newRow(qPrintable(name)) << name << "common" << QStringLiteral(" -dev %1").arg(level) << true;
    }
    // Custom options use their box's start text, for example Text3 "6" gives " -lightdata 6".
    row("Option4(1)", "common", " -lightdata 6");
    row("Option5(1)", "common", " -texdata 4096");

    row("Check2(0)", "csg", " -noclip");
    row("Check2(1)", "csg", " -noclipeconomy");
    row("Check2(2)", "csg", " -nonulltex");
    row("Check2(3)", "csg", " -noskyclip");
    row("Check2(4)", "csg", " -nowadtextures");
    row("Check2(5)", "csg", " -onlyents");
    // Check2(6) starts ticked, so its click removes " -wadautodetect".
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

    // The flags are in Check6(0) to Check6(13) order, fourteen entries to match the loop bound
    // below.
    const char* radFlags[] = {" -circus",       " -customshadowwithbounce",
                              " -dump",         " -incremental",
                              " -nodiffuse",    " -nodynbounce",
                              " -nolerp",       " -nomatrix",
                              " -nopaque",      " -noskyfix",
                              " -nospotpoints", " -rgbtransfers",
                              " -sparse",       " -notexscale"};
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
    // Colour rows emit their boxes' start texts, separated by spaces; softlight has four.
    row("Option26(1)", "rad", " -ambient 0.0 0.0 0.0");
    row("Option27(1)", "rad", " -colourgamma 0 0 0");
    row("Option28(1)", "rad", " -colourjitter 0 0 0");
    row("Option29(1)", "rad", " -colourscale 0 0 0");
    row("Option30(1)", "rad", " -jitter 0 0 0");
    row("Option31(1)", "rad", " -softlight 0 0 0 0");
    row("Option32(1)", "rad", " -coring 0");
}

// Composes the tool lines before and after one click and checks that only the named line, or all
// four for "common", changes, and by exactly that fragment.
void TestForm1::controlReachesItsSwitch()
{
    QFETCH(QString, control);
    QFETCH(QString, line);
    QFETCH(QString, fragment);
    QFETCH(bool, added);
    Window w;
    const ToolLines before = ComposeToolLines(w.form.settings());
    FIND(button, QAbstractButton, w.form, control);
    // click() works without showing the window, unlike a mouse click; on an option button it
    // selects it.
    button->click();
    const ToolLines after = ComposeToolLines(w.form.settings());

    // The click changes its own line by the one fragment and leaves every other line alone.
    const QStringList names = {"csg", "bsp", "vis", "rad"};
    const QStringList was = {before.CsgLine, before.BspLine, before.VisLine, before.RadLine};
    const QStringList now = {after.CsgLine, after.BspLine, after.VisLine, after.RadLine};
    for (int i = 0; i < names.size(); ++i) {
        if (line != QLatin1String("common") && names[i] != line) {
            QCOMPARE(now[i], was[i]);
            continue;
        }
        // The longer of the two lines must contain the fragment. For Check1(0) "chart", the new
        // CSG line with " -chart" removed must equal the old one.
        QString longer = added ? now[i] : was[i];
        const QString shorter = added ? was[i] : now[i];
        const qsizetype at = longer.indexOf(fragment);
        // at > 0 also rules out a fragment at the very start, where only the tool name can be.
        QVERIFY2(at > 0, qPrintable(QStringLiteral("%1 lacks \"%2\"").arg(longer, fragment)));
        // indexOf finds the first occurrence, so the fragment is removed there.
        QCOMPARE(longer.remove(at, fragment.size()), shorter);
    }
}

void TestForm1::textsReachTheRecord()
{
    Window w;
    // Pairs each box with the record member it must fill, as a pointer to member.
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
        // Spaces at both ends check that the record keeps the text exactly, without trimming.
        QTest::keyClicks(box, QStringLiteral(" %1 value ").arg(QLatin1String(name)));
    }
    FIND(titles, QListWidget, w.form, "List1");
    FIND(paths, QListWidget, w.form, "List2");
    // List1 gives titles and List2 paths; the record pairs them by index into WadIncludes.
    titles->addItems({"a.wad", "b c.wad"});
    paths->addItems({"/w/a.wad", "/w x/b c.wad"});
    // The hidden label is the record's map name.
    Find<QLabel>(w.form, "Label33")->setText("de_dust");

    const CompileSettings s = w.form.settings();
    for (const auto& [name, field] : texts)
        QCOMPARE(s.*field, QStringLiteral(" %1 value ").arg(QLatin1String(name))); // blanks and all
    QCOMPARE(s.WadIncludes.size(), 2);
    QCOMPARE(s.WadIncludes[1].title, QStringLiteral("b c.wad"));
    QCOMPARE(s.WadIncludes[1].path, QStringLiteral("/w x/b c.wad"));
    QCOMPARE(s.MapName, QStringLiteral("de_dust"));

    // A fresh window gives the start values; a typed source path leaves the map name alone.
    Window fresh;
    QTest::keyClicks(Find<QLineEdit>(fresh.form, "Text1"), "/maps/x.map");
    const CompileSettings start = fresh.form.settings();
    QCOMPARE(start.MapName, QStringLiteral("Label33"));
    QVERIFY(start.WadIncludes.isEmpty());
    QCOMPARE(ComposeToolLines(start).CsgLine,
             QStringLiteral("hlcsg.exe -estimate -wadautodetect Label33.map"));
}

// Compiles with only a source map and an output folder, then with Perform Vis cleared, then
// without a source map.
void TestForm1::compileFirstExample()
{
    Window w;
    Fixture& f = w.fixture;
    // writeFile creates the file under the fixture folder and returns its path.
    const QString map = f.writeFile(QStringLiteral("src/first.map"), "{ }");
    const QString maps = f.makeFolder(QStringLiteral("maps"));
    ShowWindow(w.form);
    QTest::keyClicks(Find<QLineEdit>(w.form, "Text1"), map);
    QTest::keyClicks(Find<QLineEdit>(w.form, "Text9"), maps);

    // The press must show no message and launch exec.bat from the program folder once. It copies
    // the map there, named after Label33 and not after the source file.
    QTest::mouseClick(Find<QPushButton>(w.form, "Command1"), Qt::LeftButton);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(f.launcher.launched.size(), 1);
    QCOMPARE(f.launcher.launched.first().program, f.path(QStringLiteral("exec.bat")));
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("Label33.map"))), QByteArray("{ }"));
    QCOMPARE(ScriptToolLines(f),
             (QStringList{"hlcsg.exe -estimate -wadautodetect Label33.map", "hlbsp.exe -estimate Label33.map",
                          "hlvis.exe -estimate Label33.map", "hlrad.exe -estimate Label33.map"}));

    // Every press reads the controls anew.
    Find<QCheckBox>(w.form, "Check4")->click();
    // After Check4 is cleared, the next press writes an empty third line in place of the VIS line.
    QTest::mouseClick(Find<QPushButton>(w.form, "Command1"), Qt::LeftButton);
    QCOMPARE(f.launcher.launched.size(), 2);
    QCOMPARE(ScriptToolLines(f)[2], QString());

    // A missing source map stops the compile with its message.
    Find<QLineEdit>(w.form, "Text1")->clear();
    // An empty source box shows kNoSourceMapMessage alone and launches nothing more.
    QTest::mouseClick(Find<QPushButton>(w.form, "Command1"), Qt::LeftButton);
    QCOMPARE(f.messages.shown, QStringList{QString::fromLatin1(kNoSourceMapMessage)});
    QCOMPARE(f.launcher.launched.size(), 2);
}

// Sets many options through the controls and compares the four script lines character for
// character.
void TestForm1::compileSecondExample()
{
    Window w;
    Fixture& f = w.fixture;
    const QString map = f.writeFile(QStringLiteral("src/mymap.map"));
    const QString maps = f.makeFolder(QStringLiteral("maps"));
    const QString hulls = f.writeFile(QStringLiteral("hl tools/hulls.txt"));
    ShowWindow(w.form);
    // Reveals the box and replaces its whole text by typing.
    const auto type = [&](const char* name, const QString& text) {
        auto* box = Find<QLineEdit>(w.form, name);
        Reveal(box);
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    const auto click = [&](const char* name) { ClickIndicator(Find<QAbstractButton>(w.form, name)); };

    type("Text1", map);
    type("Text9", maps);
    // What the pickers, steppers and colour dialogs would put into the hidden label and read-only boxes.
    Find<QLabel>(w.form, "Label33")->setText("mymap");
    click("Check1(2)");
    click("Option1(2)");
    click("Option2(1)");
    // Text2 is read-only even on Custom, so "2" is set directly and becomes " -threads 2".
    Find<QLineEdit>(w.form, "Text2")->setText("2");
    click("Option3(2)");
    click("Check2(4)");
    click("Option7(4)");
    type("Text11", hulls);
    // A null file that does not exist adds no -nullfile switch and shows no message.
    type("Text12", f.path(QStringLiteral("missing.txt")));
    type("Text15", "mywads");
    Find<QListWidget>(w.form, "List1")->addItems({"halflife.wad", "my textures.wad"});
    Find<QListWidget>(w.form, "List2")->addItems({"C:\\wads\\halflife.wad", "D:\\my wads\\my textures.wad"});
    click("Option9(1)");
    Find<QLineEdit>(w.form, "Text16")->setText("2048");
    // Clearing Check4 leaves the VIS line empty in the expected script.
    click("Check4");
    click("Option13(1)");
    click("Option14(1)");
    type("Text20", "4");
    click("Option26(1)");
    const QStringList ambient = {"0.1", "0.2", "0.3"};
    for (int i = 0; i < 3; ++i)
        Find<QLineEdit>(w.form, QStringLiteral("Text31(%1)").arg(i))->setText(ambient[i]);
    click("Option31(1)");
    // Only three softlight boxes are set; the fourth keeps its "0".
    const QStringList soft = {"255", "128", "0"};
    for (int i = 0; i < 3; ++i)
        Find<QLineEdit>(w.form, QStringLiteral("Text36(%1)").arg(i))->setText(soft[i]);

    QTest::mouseClick(Find<QPushButton>(w.form, "Command1"), Qt::LeftButton);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(f.launcher.launched.size(), 1);
    // Paths and wad paths are quoted; the wad list adds one -wadinclude per List2 entry, in list
    // order.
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
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("mymap.map"))), QByteArray("x"));
}

// Runs the game first with no game path, then with one, then with changed parameters.
void TestForm1::runMap()
{
    Window w;
    Fixture& f = w.fixture;
    const QString game = f.writeFile(QStringLiteral("HL/hl.exe"));
    const QString maps = f.makeFolder(QStringLiteral("HL/cstrike/maps"));
    f.writeFile(QStringLiteral("HL/cstrike/maps/de_test.bsp"));
    ShowWindow(w.form);

    // Without a game nothing starts and the first message shows.
    QTest::mouseClick(Find<QPushButton>(w.form, "Command21"), Qt::LeftButton);
    // With an empty game box only kNoGameMessage appears and nothing is launched.
    QCOMPARE(f.messages.shown, QStringList{QString::fromLatin1(kNoGameMessage)});
    QVERIFY(f.launcher.launched.isEmpty());

    QTest::keyClicks(Find<QLineEdit>(w.form, "Text6"), game);
    QTest::keyClicks(Find<QLineEdit>(w.form, "Text9"), maps);
    QTest::keyClicks(Find<QLineEdit>(w.form, "Text1"), QStringLiteral("D:\\mapping\\de_test.map"));
    Find<QLabel>(w.form, "Label33")->setText("de_test");
    QTest::mouseClick(Find<QPushButton>(w.form, "Command21"), Qt::LeftButton);
    // Still one message, so the second press added none.
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& run = f.launcher.launched.first();
    QCOMPARE(run.program, game);
    // The arguments are "+map" and the label's map name, followed by Text5 split at spaces.
    QCOMPARE(run.arguments, (QStringList{"+map", "de_test", "-console", "-dev", "-game", "cstrike"}));
    QCOMPARE(run.style, WindowStyle::MinimisedWithFocus);

    // The parameters are read at the press too.
    Find<QLineEdit>(w.form, "Text5")->setText("-dev");
    // With Text5 set to "-dev", the next launch passes only that after the map.
    QTest::mouseClick(Find<QPushButton>(w.form, "Command21"), Qt::LeftButton);
    QCOMPARE(f.launcher.launched.last().arguments, (QStringList{"+map", "de_test", "-dev"}));
}

// While the window is disabled, close() must return false, the window must stay shown, no Form6
// window may appear, and paths.dat must not be written.
void TestForm1::closeIgnoredWhileDisabled()
{
    Window w;
    ShowWindow(w.form);
    w.form.setEnabled(false); // as while a dialog of the window is open
    QVERIFY(!w.form.close());
    QVERIFY(w.form.isVisible());
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(top->objectName() != QLatin1String("Form6") || !top->isVisible());
    QVERIFY(!QFile::exists(w.fixture.path(QStringLiteral("paths.dat"))));
}

// QTEST_MAIN creates a full application object, which the shown windows, focus and mouse tests
// need.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
