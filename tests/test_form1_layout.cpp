/*
 * Checks the main window as the program builds it, using Qt Test. Each test slot builds its own
 * Window, looks controls up by object name through FIND, and compares captions, start values,
 * enabled states, geometry and fonts. Each _data slot feeds table rows to the slot of the same
 * name, so one row checks one control. When the face variable is set, initMain empties the face
 * folders before the application object exists, and initTestCase then requires the drawn family to
 * be that face. LayoutFaults is the shared fit check: it runs on the finished tabs, on a
 * deliberately displaced control, and on tabs rebuilt one pixel size larger.
 */
#include "captions.h"
#include "colourdialogs.h"
#include "compileaction.h"
#include "dialogfont.h"
#include "form1.h"
#include "form1support.h"
#include "form1tabs.h"
#include "form6.h"
#include "layoutcheck.h"
#include "runmap.h"
#include "testsupport.h"
#include "toollines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace vbc;
using namespace vbc::test;

// The main window as built: every control at its place, with its caption and start value.
class TestForm1Layout : public QObject
{
    Q_OBJECT
public:
    // Run again for one face by test_form1_faces: that face alone is on offer, and the window must take it.
    static void initMain()
    {
        // QTEST_MAIN calls initMain before it constructs the QApplication, so the empty folder
        // list is in place before any window or font is made; without the variable, the folders
        // are left as they are.
        if (qEnvironmentVariableIsSet(kFaceVariable))
            SetFaceFolders({});
    }

private slots:
    // Qt Test runs these private slots in declaration order, after initTestCase, and runs each
    // slot once per row that its _data partner adds.
    void initTestCase();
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
    void everyWindowTakesTheWindowsFont();
    void controlsStayWhenResized();
    void controlsFitAndDoNotOverlap();
    void layoutCheckFindsFaults_data();
    void layoutCheckFindsFaults();
    void chosenSizeIsTheLargestThatFits();
    void captionColumns_data();
    void captionColumns();
    void frameCaptionsInTheTopLine();
};

void TestForm1Layout::initTestCase()
{
    // An empty or unset variable means an ordinary run with whatever face the program picks, so
    // there is nothing extra to check.
    const QString face = qEnvironmentVariable(kFaceVariable);
    if (face.isEmpty())
        return;
    // QFontInfo reports the family actually resolved for drawing, not the one requested, so a face
    // that silently fell back to another fails here with both names in the message.
    Window w;
    QVERIFY2(QFontInfo(w.form.font()).family() == face,
             qPrintable(QStringLiteral("%1 given, %2 taken").arg(face, QFontInfo(w.form.font()).family())));
}

void TestForm1Layout::checkBoxes_data()
{
    // One row per check box: its object name, its exact caption and whether it starts ticked.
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
    // Only the boxes whose caption ends "(Default On)", plus the two "Perform" boxes, start
    // ticked.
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
    // Check4 and Check5 carry no bullet and no description column, and hiddenControlsAndBullets
    // excludes them for that reason.
    QTest::newRow("Check4") << "Check4" << QStringLiteral("Perform Vis") << true;
    QTest::newRow("Check5") << "Check5" << QStringLiteral("Perform Rad") << true;
    // clang-format on
}

void TestForm1Layout::checkBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, ticked);
    // A fresh window per row keeps one row's state from leaking into the next.
    Window w;
    FIND(box, QCheckBox, w.form, name);
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->isChecked(), ticked);
    // Every check box in the table must start enabled, whatever its tick.
    QVERIFY(box->isEnabled());
}

void TestForm1Layout::optionButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("selected");
    // Adds one row per caption, named "Name(i)" after the control-array element, and marks only
    // index selected as checked; for example, group("Option1", {"Low", "Normal", "High"}, 1) gives
    // Option1(0) "Low" false, Option1(1) "Normal" true and Option1(2) "High" false.
    const auto group = [](const char* name, const QStringList& captions, int selected) {
        for (int i = 0; i < captions.size(); ++i) {
            // The name is substituted first and the index second, so "Option13" with i 1 gives
            // "Option13(1)".
            const QString element = QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
            QTest::newRow(qPrintable(element)) << element << captions[i] << (i == selected);
        }
    };
    group("Option1", {"Low", "Normal", "High"}, 1);
    group("Option3", {"Off", "Error", "Warning", "Info", "Fluff", "Spam", "MegaSpam"}, 0);
    group("Option7", {"Legacy (Default)", "Smallest", "Normalized", "Simple", "Precise"}, 0);
    group("Option11", {"Fast", "Normal", "Full"}, 1);
    group("Option13", {"Normal", "Extra"}, 0);
    // Option2 and Option6 differ from the later pairs only in their first caption; each starts on
    // its first button.
    group("Option2", {"Automatic", "Custom:"}, 0);
    group("Option6", {"Off (Default)", "Custom:"}, 0);
    // These six pairs use "Custom:" with a colon, which the comparison distinguishes from the
    // plain "Custom" of the numbered run below.
    for (const char* pair : {"Option4", "Option5", "Option8", "Option9", "Option10", "Option12"})
        group(pair, {"Default", "Custom:"}, 0);
    // Option14 through Option32 inclusive gives 19 more pairs, 38 rows, each starting on
    // "Default".
    for (int pair = 14; pair <= 32; ++pair)
        group(qPrintable(QStringLiteral("Option%1").arg(pair)), {"Default", "Custom"}, 0);
}

void TestForm1Layout::optionButtons()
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

void TestForm1Layout::textBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The single flag ties two states together, so a box that is enabled but read-only, or
    // disabled but editable, fails either way.
    QTest::addColumn<bool>("usable"); // enabled and editable, or else disabled and read-only
    const auto row = [](const QString& name, const QString& text, bool usable) {
        QTest::newRow(qPrintable(name)) << name << text << usable;
    };
    // Ten free-entry boxes that start empty and usable.
    for (const char* name :
         {"Text1", "Text6", "Text7", "Text8", "Text9", "Text11", "Text12", "Text14", "Text15", "Text37"})
        row(QLatin1String(name), QString(), true);
    row("Text5", "-console -dev -game cstrike", true);
    // Value boxes with their start text; the order within the list only sets row order, and Text20
    // before Text19 changes nothing.
    const QList<std::pair<const char*, const char*>> pairBoxes = {
        {"Text2", "1"},     {"Text3", "6"},    {"Text4", "4096"},  {"Text10", "95"},  {"Text13", "0.5"},
        {"Text16", "1024"}, {"Text17", "240"}, {"Text18", "4096"}, {"Text20", "1"},   {"Text19", "64"},
        {"Text21", "25"},   {"Text22", "2"},   {"Text23", "1"},    {"Text24", "1"},   {"Text25", "0.5"},
        {"Text26", "255"},  {"Text27", "1.0"}, {"Text28", "32"},   {"Text29", "1.0"}, {"Text30", "50"},
        {"Text50", "0"}};
    // Every one of these starts disabled and read-only while still showing its default value.
    for (const auto& [name, text] : pairBoxes)
        row(QLatin1String(name), QLatin1String(text), false);
    // For each index 0 to 2, this adds Text31(i) with "0.0" and Text32(i) to Text36(i) with "0",
    // giving 3 × 6 = 18 rows.
    for (int i = 0; i < 3; ++i) {
        row(QStringLiteral("Text31(%1)").arg(i), "0.0", false);
        for (int array = 32; array <= 36; ++array)
            row(QStringLiteral("Text%1(%2)").arg(array).arg(i), "0", false);
    }
    // Text36 alone has a fourth element, index 3, which the loop above stops short of.
    row("Text36(3)", "0", false);
}

void TestForm1Layout::textBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, usable);
    Window w;
    FIND(box, QLineEdit, w.form, name);
    QCOMPARE(box->text(), text);
    // Both properties are checked, not only one, since textBoxes_data defines usable as the pair
    // enabled-and-editable.
    QCOMPARE(box->isEnabled(), usable);
    QCOMPARE(box->isReadOnly(), !usable);
}

void TestForm1Layout::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    // Row names are the object names themselves, so a failing row in the report names its button
    // directly.
    const auto row = [](const char* name, const char* caption, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << enabled;
    };
    row("Command1", "Compile !", true);
    row("Command21", "Run Map", true);
    for (const char* name : {"Command2", "Command3", "Command4", "Command5", "Command6", "Command15",
                             "Command16", "Command17", "Command56"})
        row(name, "...", true);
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
    for (const char* name : {"Command8", "Command10", "Command12", "Command14", "Command30", "Command32",
                             "Command27", "Command25", "Command34", "Command36", "Command39", "Command42",
                             "Command44", "Command46", "Command48"})
        row(name, "+", false);
    // These buttons have an empty caption and start disabled; the empty string is compared
    // exactly, so any caption fails.
    for (const char* name :
         {"Command37", "Command49", "Command50", "Command51", "Command52", "Command53", "Command54"})
        row(name, "", false);
}

void TestForm1Layout::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    Window w;
    FIND(button, QPushButton, w.form, name);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->isEnabled(), enabled);
}

void TestForm1Layout::labels_data()
{
    // page is a tab path: a top tab title, or a top tab and a nested tab joined by "/", as in
    // "RAD/Page 1".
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
    // On the other pages, name and description share one label, with blanks between them that
    // captionColumns later measures.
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
    // Short labels such as units and field names are checked for existence on their page like the
    // long ones.
    QTest::newRow("Source File:") << "General" << QStringLiteral("Source File:");
    QTest::newRow("Mb") << "General" << QStringLiteral("Mb");
    QTest::newRow("Kb") << "General" << QStringLiteral("Kb");
    QTest::newRow("%") << "CSG" << QStringLiteral("%");
    QTest::newRow("Name:") << "CSG" << QStringLiteral("Name:");
    // A label holding only the degree sign, U+00B0, sits on the first RAD page.
    QTest::newRow("degree sign") << "RAD/Page 1" << QStringLiteral("\u00B0");
    QTest::newRow("Map Files:") << "Paths" << QStringLiteral("Map Files:");
    QTest::newRow("Wad Files:") << "Paths" << QStringLiteral("Wad Files:");
    QTest::newRow("Place Compiled Maps In:") << "Paths" << QStringLiteral("Place Compiled Maps In:");
    QTest::newRow("Game Executable (hl.exe)") << "Paths" << QStringLiteral("Game Executable (hl.exe)");
    QTest::newRow("Execute Extra Parameters:") << "Paths" << QStringLiteral("Execute Extra Parameters:");
    // clang-format on
}

void TestForm1Layout::labels()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    Window w;
    // Page resolves the path to the page widget; a null result means no such tab exists, reported
    // before the count would be tried on null.
    QWidget* holder = Page(w.form, page);
    QVERIFY2(holder, qPrintable(QStringLiteral("no page %1").arg(page)));
    // Exactly one label with this text must exist on the page, so a missing label and a duplicate
    // both fail.
    QCOMPARE(LabelsWithText(holder, text).size(), 1);
}

void TestForm1Layout::tabsAndFrames()
{
    Window w;
    // The top tab widget must carry these six titles in this order and start on General.
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    QCOMPARE(texts, (QStringList{"General", "CSG", "BSP", "VIS", "RAD", "Paths"}));
    QCOMPARE(tabs->currentIndex(), 0);

    FIND(pages, QTabWidget, w.form, "SSTab2");
    // OwningPage of the nested tab widget must be the RAD page, which puts Page 1 and Page 2
    // inside RAD rather than beside it.
    QCOMPARE(OwningPage(pages), Page(w.form, "RAD"));
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QStringLiteral("Page 1"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Page 2"));
    QCOMPARE(pages->currentIndex(), 0);
    FIND(performRad, QCheckBox, w.form, "Check5");
    QCOMPARE(OwningPage(performRad), Page(w.form, "RAD"));
    // The Perform Rad box sits on RAD itself, above the nested pages.
    QVERIFY(performRad->y() < pages->y());

    // Frame titles on each page; an empty title is a frame without caption.
    const QList<std::pair<QString, QStringList>> frames = {
        {"General", {"Files", "General Compiling Options", "Presets"}},
        {"CSG", {"", "CSG Compiling Options"}},
        {"BSP", {"BSP Compiling Options"}},
        {"VIS", {"VIS Compiling Options"}},
        {"RAD", {}},
        {"RAD/Page 1", {""}},
        {"RAD/Page 2", {""}},
        {"Paths", {"", ""}}};
    // Only frames whose nearest owning page is this page are counted, so RAD's own list is empty:
    // its frames belong to Page 1 and Page 2.
    for (const auto& [path, titles] : frames) {
        QWidget* page = Page(w.form, path);
        QVERIFY2(page, qPrintable(path));
        QStringList found;
        for (QGroupBox* frame : page->findChildren<QGroupBox*>()) {
            if (OwningPage(frame) == page)
                found << frame->title();
        }
        // Sorting makes the check order-free, and the expected lists are written sorted: "" sorts
        // before any title, which is why CSG lists its untitled frame first.
        found.sort();
        QCOMPARE(found, titles);
    }

    // The "Files" frame: label, box and button on one line, left to right.
    FIND(source, QLineEdit, w.form, "Text1");
    FIND(pick, QPushButton, w.form, "Command2");
    // The line edit's direct parent must be the Files frame, and the browse button must share that
    // parent.
    auto* files = qobject_cast<QGroupBox*>(source->parentWidget());
    QVERIFY(files && files->title() == QLatin1String("Files"));
    QCOMPARE(pick->parentWidget(), files);
    QVERIFY(source->x() < pick->x());
    QCOMPARE(LabelsWithText(files, QStringLiteral("Source File:")).size(), 1);
    // The "Source File:" label inside the frame must stand left of the box, completing label, box
    // and button left to right.
    QVERIFY(LabelsWithText(files, QStringLiteral("Source File:")).first()->x() < source->x());

    // The wad lists share the CSG tab; the buttons stand right of the shown list.
    FIND(list1, QListWidget, w.form, "List1");
    QCOMPARE(OwningPage(list1), Page(w.form, "CSG"));
    // Add, Remove and Clear share List1's parent, and each one's x is past the list's last pixel
    // column, since right() is left + width - 1.
    for (const char* name : {"Command18", "Command19", "Command20"}) {
        FIND(button, QPushButton, w.form, name);
        QCOMPARE(button->parentWidget(), list1->parentWidget());
        QVERIFY(button->x() > list1->geometry().right());
    }
}

void TestForm1Layout::hiddenControlsAndBullets()
{
    Window w;
    // isVisible only reports true for a shown window, so the window is shown before any visibility
    // is checked.
    ShowWindow(w.form);
    FIND(mapName, QLabel, w.form, "Label33");
    FIND(paths, QListWidget, w.form, "List2");
    // Label33 still carries its own object name as caption, and List2 starts empty.
    QCOMPARE(mapName->text(), QStringLiteral("Label33"));
    QCOMPARE(paths->count(), 0);
    // The lists' page is brought forward before the checks, so Label33 and List2 are hidden in
    // their own right, while List1 must still show.
    Reveal(paths);
    QVERIFY(!mapName->isVisible());
    QVERIFY(!paths->isVisible());
    FIND(list1, QListWidget, w.form, "List1");
    QVERIFY(list1->isVisible());

    // Shape1(0) to Shape1(69) and no other.
    const QList<QWidget*> bullets = w.form.findChildren<QWidget*>(QRegularExpression("^Shape1\\(\\d+\\)$"));
    QStringList bulletNames;
    for (const QWidget* bullet : bullets)
        bulletNames << bullet->objectName();
    QStringList expectedNames;
    for (int i = 0; i < 70; ++i)
        expectedNames << QStringLiteral("Shape1(%1)").arg(i);
    // Both lists are sorted as strings, which puts "Shape1(10)" before "Shape1(2)" on each side
    // alike, so only the set of names is compared, not findChildren's order.
    bulletNames.sort();
    expectedNames.sort();
    QCOMPARE(bulletNames, expectedNames);
    for (const QWidget* bullet : bullets)
        QCOMPARE(bullet->size(), QSize(9, 9));
    FIND(firstBullet, QWidget, w.form, "Shape1(0)");
    // Pixel (4, 4) is the middle of a 9 × 9 grab, and the first bullet must be grey 192, 192, 192
    // there.
    QCOMPARE(firstBullet->grab().toImage().pixelColor(4, 4), QColor(192, 192, 192));

    // One bullet at the left of every check-box line of the options, level with it: not the two "Perform"
    // boxes, nor the box of the presets frame.
    for (QCheckBox* box : w.form.findChildren<QCheckBox*>()) {
        // Every check box except the two "Perform" boxes and RunMapAfterCompile must have exactly
        // one bullet; those three must have none.
        const bool expected = box->objectName() != QLatin1String("Check4") &&
                              box->objectName() != QLatin1String("Check5") &&
                              box->objectName() != QLatin1String("RunMapAfterCompile");
        int found = 0;
        for (QWidget* bullet : bullets) {
            const QRect b = RectIn(bullet, &w.form);
            const QRect c = RectIn(box, &w.form);
            // A bullet counts for a box when they share a parent, their centres are within 1 px
            // vertically, and the bullet lies wholly left of the box with a gap under 12 px; for
            // example, a bullet ending at x 20 counts for a box starting at 28 (gap 8), but not
            // for one at 33 (gap 13).
            if (bullet->parentWidget() == box->parentWidget() && qAbs(b.center().y() - c.center().y()) <= 1 &&
                b.right() < c.left() && c.left() - b.right() < 12)
                ++found;
        }
        // found must equal the expected count exactly, so two bullets beside one box fail as
        // surely as none.
        QVERIFY2(found == (expected ? 1 : 0), qPrintable(box->objectName()));
    }

    // The rest stand at the caption lines: so many per page.
    const QList<std::pair<QString, int>> perPage = {{"General", 10},   {"CSG", 15}, {"BSP", 8},
                                                    {"VIS", 2},        {"RAD", 0},  {"RAD/Page 1", 27},
                                                    {"RAD/Page 2", 8}, {"Paths", 0}};
    // The counts add up to 70, every bullet, and OwningPage gives the innermost page, which is why
    // RAD itself has none and its two nested pages have 27 and 8.
    for (const auto& [path, count] : perPage) {
        int found = 0;
        for (QWidget* bullet : bullets)
            found += OwningPage(bullet) == Page(w.form, path) ? 1 : 0;
        QVERIFY2(found == count, qPrintable(QStringLiteral("%1: %2 bullets").arg(path).arg(found)));
    }
}

void TestForm1Layout::window()
{
    Window w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Velmora Batch Compiler Tool"));
    // Minimise and close are offered, maximise is not, yet the window stays resizable because its
    // minimum and maximum sizes differ.
    const Qt::WindowFlags flags = w.form.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.form.minimumSize() != w.form.maximumSize()); // sizable

    ShowWindow(w.form);
    // After showing, the client size must be exactly 885 × 653.
    QCOMPARE(w.form.size(), QSize(885, 653));
    const QPoint centre = w.form.screen()->availableGeometry().center();
    // The frame geometry, title bar included, must be centred on the screen's available area
    // within 2 px in total x and y offset.
    QVERIFY2((w.form.frameGeometry().center() - centre).manhattanLength() <= 2, "centred on the screen");
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    FIND(firstOnPage1, QCheckBox, w.form, "Check6(0)");
    FIND(onPage2, QLineEdit, w.form, "Text50");
    QCOMPARE(tabs->currentIndex(), 0);

    // The first visit to RAD shows its first page.
    tabs->setCurrentIndex(4);
    QVERIFY(firstOnPage1->isVisible());
    QVERIFY(!onPage2->isVisible());

    // One font throughout.
    for (QWidget* child : w.form.findChildren<QWidget*>()) {
        QVERIFY2(child->font() == w.form.font(), qPrintable(child->objectName()));
    }
}

// The window's font is every window's: the folder picker, the colour dialogs, the credits, message boxes
// and the file dialog; only the labels that name their own size keep it, in the same face.
void TestForm1Layout::everyWindowTakesTheWindowsFont()
{
    Window w;
    ShowWindow(w.form);
    const QFont font = w.form.font();
    QList<QWidget*> windows;
    FIND(pickFolder, QPushButton, w.form, "Command4");
    FIND(ambient0, QLineEdit, w.form, "Text31(0)");
    FIND(ambient1, QLineEdit, w.form, "Text31(1)");
    FIND(ambient2, QLineEdit, w.form, "Text31(2)");
    // Command4 opens the folder picker and OpenForm4 opens the colour dialog for the three ambient
    // boxes; both stay open as top-level windows while they are checked.
    pickFolder->click();
    OpenForm4(w.form, {ambient0, ambient1, ambient2});
    // Every visible top-level window other than the main one is collected, and there must be
    // exactly two, the two just opened.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != &w.form)
            windows << top;
    }
    QCOMPARE(windows.size(), 2);
    // The credits, a message box and a file dialog are only constructed, not shown, so their fonts
    // are checked as built.
    Form6 credits;
    QMessageBox box;
    QFileDialog files;
    windows << &credits << &box << &files;
    for (QWidget* window : std::as_const(windows)) {
        QList<QWidget*> controls = window->findChildren<QWidget*>();
        // The window itself is checked alongside its children.
        controls << window;
        for (QWidget* control : std::as_const(controls)) {
            const QString where = window->objectName() + QLatin1Char('/') + control->objectName();
            // Every control must share the main window's family.
            QVERIFY2(control->font().family() == font.family(), qPrintable(where));
            // A control may keep 13 px instead of the window's pixel size only when it is a
            // Label2( array element or belongs to the credits window.
            const bool ownSize =
                control->font().pixelSize() == 13 &&
                (control->objectName().startsWith(QLatin1String("Label2(")) || window == &credits);
            QVERIFY2(control->font().pixelSize() == font.pixelSize() || ownSize, qPrintable(where));
        }
    }
    // Only the two windows opened by clicks are closed; the other three are locals destroyed when
    // the test returns.
    for (QWidget* window : windows.mid(0, 2))
        window->close();
}

void TestForm1Layout::controlsStayWhenResized()
{
    Window w;
    ShowWindow(w.form);
    // Placements snapshots the controls' positions before any resize, to be compared after each
    // one.
    const auto before = Placements(w.form);
    // The sizes go larger, then smaller, then back to the start, and every placement must match
    // the snapshot each time, so controls neither move nor stretch with the window.
    for (const QSize size : {QSize(1200, 900), QSize(500, 320), QSize(885, 653)}) {
        w.form.resize(size);
        // QTRY_COMPARE polls until the shown window reports the new size, since a resize of a
        // visible window can take effect after resize() returns.
        QTRY_COMPARE(w.form.size(), size);
        QCOMPARE(Placements(w.form), before);
    }
}

void TestForm1Layout::controlsFitAndDoNotOverlap()
{
    Window w;
    ShowWindow(w.form);
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    // Each fault is one line of text, and all of them are joined into the failure message.
    const QStringList faults = LayoutFaults(*tabs);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestForm1Layout::layoutCheckFindsFaults_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("move"); // by so much
    QTest::addColumn<int>("width");   // 0: as it is
    QTest::addColumn<QString>("fault");
    // The fault column is matched as a substring of one reported fault, and each row targets a
    // different page or kind of fault.
    QTest::newRow("out of its frame")
        << "Text21" << QPoint(400, 0) << 0 << "RAD/Page 1: Text21 \"25\" sticks out";
    QTest::newRow("out of a frame on the last page")
        << "Command3" << QPoint(0, 40) << 0 << "Paths: Command3 \"...\" sticks out";
    QTest::newRow("on the nested second page")
        << "Command55" << QPoint(0, 400) << 0 << "RAD/Page 2: Command55 \"E\" sticks out";
    // Moving Command8 left by 10 px puts it onto Command7, and the overlap is reported with
    // Command7 named first.
    QTest::newRow("onto its neighbour")
        << "Command8" << QPoint(-10, 0) << 0 << "General: Command7 \"-\" overlaps Command8 \"+\"";
    // Only the start of the message is fixed, up to "(120 px of", because what follows depends on
    // the caption's measured width in the font in use.
    QTest::newRow("caption cut short")
        << "Check2(3)" << QPoint() << 120
        << "CSG: Check2(3) \"NoSkyClip             (D\" cuts its caption (120 px of";
}

// The one check that the window's size trial and the fit test share finds each kind of fault on every
// page, nested pages too.
void TestForm1Layout::layoutCheckFindsFaults()
{
    QFETCH(QString, control);
    QFETCH(QPoint, move);
    QFETCH(int, width);
    QFETCH(QString, fault);
    Window w;
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    // The layout must be clean before the change, so any fault found afterwards comes from this
    // one move or resize.
    QCOMPARE(LayoutFaults(*tabs), QStringList());
    FIND(moved, QWidget, w.form, control);
    // move is an offset added to the control's current position, and a zero width leaves the
    // control's width unchanged.
    moved->move(moved->pos() + move);
    if (width > 0)
        moved->resize(width, moved->height());
    const QStringList faults = LayoutFaults(*tabs);
    // QStringList::filter keeps the entries containing the expected text, so the row passes when
    // any one reported fault contains it.
    QVERIFY2(!faults.filter(fault).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The window takes the largest size, up to 11 px, at which the check passes, and every window of the
// program takes the window's font.
void TestForm1Layout::chosenSizeIsTheLargestThatFits()
{
    Window w;
    const int size = w.form.font().pixelSize();
    // The chosen pixel size must lie between 8 and 11 inclusive.
    QVERIFY2(size >= 8 && size <= 11, qPrintable(QString::number(size)));
    QCOMPARE(w.form.font().family(), DialogFace());
    // The application font equals the window's, which is how windows built later inherit the same
    // font.
    QCOMPARE(QApplication::font(), w.form.font());
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    QCOMPARE(LayoutFaults(*tabs), QStringList());
    // Said for the report of a run: the face asked for, the face drawn, the size.
    qInfo("%s (%s) at %d px", qPrintable(DialogFace()), qPrintable(QFontInfo(w.form.font()).family()), size);
    // 11 px is the upper bound, so there is no larger size to prove too big.
    if (size == 11)
        return;
    // The same tabs are rebuilt with fresh fields in a bare widget of the window's size, at one
    // pixel larger; for example, a chosen 10 px is tried at 11 px. At least one fault must appear,
    // which shows the chosen size is the largest that fits.
    QWidget larger;
    larger.resize(w.form.size());
    larger.setFont(DialogFont(size + 1));
    FormFields fields;
    const QStringList faults = LayoutFaults(*MakeTabs(larger, fields));
    QVERIFY(!faults.isEmpty());
    qInfo("%s at %d px", qPrintable(faults.constFirst()), size + 1);
}

void TestForm1Layout::captionColumns_data()
{
    QTest::addColumn<QString>("page");
    // For each column of lines on the page, left to right: how many lines it has and how many columns
    // their parts make.
    QTest::addColumn<QList<QPoint>>("linesAndColumns");
    // x is the number of lines in a column and y the most parts any of its lines has; for example,
    // CSG's {14, 3} and {1, 2} mean a left column of 14 lines with up to 3 parts each and a right
    // column of one line with 2.
    QTest::newRow("General") << "General" << QList<QPoint>{{10, 3}};
    QTest::newRow("CSG") << "CSG" << QList<QPoint>{{14, 3}, {1, 2}};
    QTest::newRow("BSP") << "BSP" << QList<QPoint>{{8, 3}};
    QTest::newRow("VIS") << "VIS" << QList<QPoint>{{2, 2}};
    QTest::newRow("RAD/Page 1") << "RAD/Page 1" << QList<QPoint>{{17, 3}, {10, 2}};
    QTest::newRow("RAD/Page 2") << "RAD/Page 2" << QList<QPoint>{{8, 2}};
}

// The parts of the captions (what stands between runs of blanks) start at one x for each column of a
// column of lines, and none runs into the next or out of its control.
void TestForm1Layout::captionColumns()
{
    QFETCH(QString, page);
    QFETCH(QList<QPoint>, linesAndColumns);
    Window w;
    ShowWindow(w.form);
    QWidget* holder = Page(w.form, page);
    QVERIFY(holder);
    // The page is brought forward before any geometry or font measurement is taken from its
    // controls.
    Reveal(holder);

    // A line's parts in the coordinates of its frame, keyed by the x of the bullet that heads the line.
    struct Part
    {
        QString text;
        int left;
        int right;
    };
    // QMap orders its keys, so columns come out left to right by bullet x and lines top to bottom
    // by bullet y, the same order as linesAndColumns.
    QMap<int, QMap<int, QList<Part>>> lines; // bullet x -> line y -> parts, left to right
    const QList<QWidget*> bullets = holder->findChildren<QWidget*>(QRegularExpression("^Shape1\\(\\d+\\)$"));
    for (QWidget* control : holder->findChildren<QWidget*>()) {
        // Only labels and check boxes whose innermost page is this one are measured, so a nested
        // page's captions are not counted on its parent.
        if (OwningPage(control) != holder ||
            !(qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control)))
            continue;
        // The heading bullet must share the control's parent, stand to its left and be level
        // within 2 px; among several, the one with the largest x, the nearest, wins.
        const QWidget* head = nullptr;
        for (QWidget* bullet : bullets) {
            if (bullet->parentWidget() == control->parentWidget() && bullet->x() < control->x() &&
                qAbs(bullet->geometry().center().y() - control->geometry().center().y()) <= 2 &&
                (!head || bullet->x() > head->x()))
                head = bullet;
        }
        // Captions with no bullet beside them belong to no line and are skipped.
        if (!head)
            continue;
        // Reading the caption through the text property serves QLabel and QCheckBox alike.
        const QString text = control->property("text").toString();
        const QStringList parts = CaptionParts(text);
        QList<int> starts = CaptionPartStarts(*control);
        // When the control reports no part positions, the caption must be a single part, and one
        // fallback start is supplied so the counts below match.
        if (starts.isEmpty()) {
            QVERIFY2(parts.size() == 1, qPrintable(text + " is drawn whole"));
            starts << (qobject_cast<QCheckBox*>(control) ? control->width() - control->sizeHint().width()
                                                         : 0);
        }
        QCOMPARE(starts.size(), parts.size());
        // Parts from every control headed by the same bullet gather on one line, so a name label
        // and its description label form a single line.
        QList<Part>& line = lines[head->x()][head->y()];
        for (int i = 0; i < parts.size(); ++i) {
            const int left = control->x() + starts[i];
            // A part's right edge is its left plus its measured advance in the control's own font.
            const int right = left + control->fontMetrics().horizontalAdvance(parts[i]);
            // geometry().right() + 1 is the first pixel past the control, so a part may end
            // exactly at the control's edge but not beyond it.
            QVERIFY2(right <= control->geometry().right() + 1, qPrintable(text + " runs out of its control"));
            line.append({parts[i], left, right});
        }
        // Sorting after each control keeps a line's parts in left-to-right order even when its
        // controls arrive out of order.
        std::sort(line.begin(), line.end(), [](const Part& a, const Part& b) { return a.left < b.left; });
    }

    QList<QPoint> found;
    for (const QMap<int, QList<Part>>& column : std::as_const(lines)) {
        QMap<int, int> columnX; // part index -> x shared by the lines
        int columns = 0;
        for (const QList<Part>& line : column) {
            // The column count is the most parts found on any single line of this column.
            columns = std::max(columns, int(line.size()));
            for (int i = 0; i < line.size(); ++i) {
                // The comparison is strict, so two parts that touch without a gap also fail.
                if (i > 0)
                    QVERIFY2(line[i - 1].right < line[i].left,
                             qPrintable(line[i - 1].text + " runs into " + line[i].text));
                // The first part is not aligned, since only the later parts are expected to form
                // shared columns.
                if (i == 0)
                    continue;
                // The first line to have a part at index i fixes that column's x, and every later
                // line must match it exactly; if the first line's second part starts at 140 and a
                // later one at 141, the message reads "starts at 141, not 140".
                if (!columnX.contains(i))
                    columnX[i] = line[i].left;
                QVERIFY2(line[i].left == columnX[i], qPrintable(QStringLiteral("%1 starts at %2, not %3")
                                                                    .arg(line[i].text)
                                                                    .arg(line[i].left)
                                                                    .arg(columnX[i])));
            }
        }
        // Each column of lines yields its line count and its widest line's part count, compared at
        // the end with the table row as a whole.
        found << QPoint(int(column.size()), columns);
    }
    QCOMPARE(found, linesAndColumns);
}

// Each caption breaks the top line of its frame: the line runs left and right of the caption, at the
// caption's middle, and not through it.
void TestForm1Layout::frameCaptionsInTheTopLine()
{
    Window w;
    ShowWindow(w.form);
    const QList<QGroupBox*> frames = w.form.findChildren<QGroupBox*>();
    int titled = 0;
    for (QGroupBox* frame : frames) {
        if (frame->title().isEmpty())
            continue;
        ++titled;
        // Each frame's page is brought forward before grabbing, so the grab shows the frame as
        // drawn on screen.
        Reveal(frame);
        const QImage image = frame->grab().toImage();
        const QFontMetrics metrics = frame->fontMetrics();
        // The colour 10 px in from the bottom-right corner is taken as the frame's background for
        // every comparison below.
        const QColor background = image.pixelColor(frame->width() - 10, frame->height() - 10);
        // The first row from the top with ink at the frame's right end is its top line.
        int top = -1;
        // The search for the top line stays within one text-line height from the top, at x width -
        // 10, clear of the caption.
        for (int y = 0; y < metrics.height() && top < 0; ++y) {
            if (image.pixelColor(frame->width() - 10, y) != background)
                top = y;
        }
        // top must be greater than 0, so the top line lies below the frame's top edge, and within
        // the caption's height, so it runs beside the caption.
        QVERIFY2(top > 0 && top < metrics.height(),
                 qPrintable(frame->title() + ": no top line beside its caption"));
        // The top line must also have ink near the frame's left end, at x 3.
        QVERIFY2(image.pixelColor(3, top) != background, qPrintable(frame->title()));
        // The line breaks just before the caption and just after it.
        const auto breaksWithin = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                if (image.pixelColor(x, top) == background && image.pixelColor(x + 1, top) == background)
                    return true;
            }
            return false;
        };
        // The caption is taken to start near x 10, so its end is 10 plus its advance; a title 80
        // px wide gives captionRight 90, and a break is then sought between x 88 and 98.
        const int captionRight = 10 + metrics.horizontalAdvance(frame->title());
        QVERIFY2(breaksWithin(4, 14), qPrintable(frame->title() + ": the line runs into its caption"));
        QVERIFY2(breaksWithin(captionRight - 2, captionRight + 8),
                 qPrintable(frame->title() + ": the line runs into its caption's end"));
        // No line stands above the caption.
        for (int y = 0; y < top; ++y)
            QCOMPARE(image.pixelColor(frame->width() - 10, y), background);
    }
    // Six frames carry titles: Files, General Compiling Options, Presets, and the CSG, BSP and VIS
    // option frames listed in tabsAndFrames.
    QCOMPARE(titled, 6);
}

// QTEST_MAIN supplies main, calling initMain before building the application; the moc include
// follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestForm1Layout)
#include "test_form1_layout.moc"
