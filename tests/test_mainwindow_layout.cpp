#include "core/compileaction.h"
#include "core/presets.h"
#include "core/runmap.h"
#include "core/toollines.h"
#include "mainwindowsupport.h"
#include "persistence/fontsizefile.h"
#include "testsupport.h"
#include "ui/captions.h"
#include "ui/colouropeners.h"
#include "ui/creditswindow.h"
#include "ui/custompairs.h"
#include "ui/dialogfont.h"
#include "ui/layoutcheck.h"
#include "ui/maintabs.h"
#include "ui/mainwindow.h"
#include "ui/pathlines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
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
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <optional>
#include <variant>

using namespace vbc;
using namespace vbc::test;

namespace {

// The tables of the switches, each with the title of the tab that holds its options.
QList<std::pair<QString, const QList<ToolSwitch>*>> TablesByTab(const MainWindow& form)
{
    QList<std::pair<QString, const QList<ToolSwitch>*>> tables{
        {QStringLiteral("General"), &CommonSwitchTable()}};
    const auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    for (Tool tool : kTools)
        tables.append({tabs ? tabs->tabText(int(TabOf(tool))) : QString(), &ToolSwitchTable(tool)});
    return tables;
}

// The title of the main window's tab that holds the control.
QString TabTitle(const MainWindow& form, const QWidget* control)
{
    const auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(control))
            return tabs->tabText(i);
    }
    return {};
}

// The labels of the caption line above a control in its frame, left to right: the nearest line above it
// that stands over it.
QList<QLabel*> CaptionLineAbove(const QWidget* control)
{
    QList<QLabel*> line;
    for (QLabel* label : control->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->geometry().bottom() >= control->y() || label->geometry().right() < control->x())
            continue;
        if (!line.isEmpty() && label->y() < line.constFirst()->y() - 2)
            continue;
        if (!line.isEmpty() && label->y() > line.constFirst()->y() + 2)
            line.clear();
        line << label;
    }
    std::sort(line.begin(), line.end(), [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    if (!line.isEmpty() && line.constFirst()->x() > control->x() + 30)
        return {};
    return line;
}

// Whether two choice fields are one: each reads back every button index that the other sets.
bool SameChoice(ChoiceField a, ChoiceField b, int buttons)
{
    for (int i = 0; i < buttons; ++i) {
        CompileSettings s;
        a.set(s, i);
        if (b.get(s) != i)
            return false;
    }
    return true;
}

// The control of the window that a row of the switch tables sets, its option buttons where it has some,
// and the labels of its caption line where the control has no caption of its own.
struct RowControl
{
    QWidget* control = nullptr;
    QButtonGroup* group = nullptr;
    QList<QLabel*> captions;

    QString caption() const
    {
        return captions.isEmpty() ? control->property("text").toString() : captions.constFirst()->text();
    }
};

RowControl ControlOf(const FormFields& fields, const ToolSwitch& row)
{
    const auto text = [&fields](QString CompileSettings::*field) {
        for (const FormFields::Text& text : fields.texts) {
            if (text.field == field)
                return RowControl{text.box, nullptr, CaptionLineAbove(text.box)};
        }
        return RowControl{};
    };
    return std::visit(
        Visit{
            [&](const FlagSwitch& r) {
                for (const auto& [field, box] : fields.flags) {
                    if (field == r.field)
                        return RowControl{box, nullptr, {}};
                }
                return RowControl{};
            },
            [&](const ChoiceSwitch& r) {
                for (const auto& [field, group] : fields.choices) {
                    if (SameChoice(r.field, field, int(r.names.size())) && !group->buttons().isEmpty())
                        return RowControl{group->buttons().constFirst(), group,
                                          CaptionLineAbove(group->buttons().constFirst())};
                }
                return RowControl{};
            },
            [&](const ValueSwitch& r) {
                for (const FormFields::Pair& pair : fields.pairs) {
                    if (pair.field == r.field)
                        return RowControl{pair.custom, pair.custom->group(), pair.captions};
                }
                return RowControl{};
            },
            [&](const FileSwitch& r) { return text(r.field); },
            [&](const TextSwitch& r) { return text(r.field); },
            [&](const WadIncludeSwitch&) {
                QWidget* frame = fields.wadList.titles ? fields.wadList.titles->parentWidget() : nullptr;
                return frame ? RowControl{fields.wadList.titles, nullptr, CaptionLineAbove(frame)}
                             : RowControl{};
            },
        },
        row);
}

} // namespace

// The main window as built: every control at its place, with its caption and start value.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsAtTheStartValues();
    void defaultsAgreeWithStartValues();
    void everyOptionRowHasAControlAndAPresetKey();
    void unitsAndPathCaptionsOnTheirLines();
    void tabsAndFrames();
    void hiddenControlsAndBullets();
    void window();
    void everyWindowTakesTheWindowsFont();
    void controlsStayWhenResized();
    void controlsFitAndDoNotOverlap();
    void layoutCheckFindsFaults_data();
    void layoutCheckFindsFaults();
    void chosenSizeIsTheLargestThatFits();
    void keptSize_data();
    void keptSize();
    void captionParts_data();
    void captionParts();
    void captionColumns_data();
    void captionColumns();
    void frameCaptionsInTheTopLine();
};

// Run again for one face by test_mainwindow_faces: that face alone is on offer, and the window, given no
// other folders of faces, must take it.
void TestMainWindowLayout::initTestCase()
{
    const QString face = qEnvironmentVariable(kFaceVariable);
    if (face.isEmpty())
        return;
    Window w;
    QVERIFY2(QFontInfo(w.form.font()).family() == face,
             qPrintable(QStringLiteral("%1 given, %2 taken").arg(face, QFontInfo(w.form.font()).family())));
}

// The window starts at the record's start values, which are its rows' own, and every control a user sets
// is usable at start but for the boxes and buttons of a Default/Custom pair, which wait for its Custom.
void TestMainWindowLayout::startsAtTheStartValues()
{
    Window w;
    const CompileSettings start;
    QCOMPARE(ValuesOf(w.form.settings()), ValuesOf(start));
    const FormFields& fields = w.form.fields();
    for (const auto& [field, box] : fields.flags)
        QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
    for (const auto& [field, group] : fields.choices) {
        for (const QAbstractButton* button : group->buttons())
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }
    for (const FormFields::Text& text : fields.texts) {
        const QString name = text.box->objectName();
        QVERIFY2(text.box->text() == start.*text.field, qPrintable(name + ": " + text.box->text()));
        QVERIFY2(text.box->isEnabled() && !text.box->isReadOnly(), qPrintable(name));
        if (text.picker)
            QVERIFY2(text.picker->text() == u"..." && text.picker->isEnabled(), qPrintable(name));
        if (text.editor)
            QVERIFY2(text.editor->text() == u"E" && text.editor->isEnabled(), qPrintable(name));
    }
    for (const FormFields::Pair& pair : fields.pairs) {
        for (const QLineEdit* box : pair.boxes)
            QVERIFY2(!box->isEnabled() && box->isReadOnly(), qPrintable(box->objectName()));
        for (const QAbstractButton* button : pair.buttons)
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }
    for (const QAbstractButton* button : {fields.wadList.add, fields.wadList.remove, fields.wadList.clear})
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    for (const auto& [name, caption] :
         {std::pair{"Command1", "Compile !"}, std::pair{"Command21", "Run Map"}}) {
        FIND(button, QPushButton, w.form, QLatin1String(name));
        QCOMPARE(button->text(), QLatin1String(caption));
        QVERIFY(button->isEnabled());
    }
}

// Where a caption says what an option is at start, "(Default On)", "(Default Normal)" or a button's
// "(Default)", that is the start value of the option's row; no caption says it of anything else.
void TestMainWindowLayout::defaultsAgreeWithStartValues()
{
    Window w;
    const FormFields& fields = w.form.fields();
    const CompileSettings start;
    static const QRegularExpression said(QStringLiteral("\\(Default(?: ([^)]+))?\\)"));
    QSet<const QWidget*> agreed;
    const auto saidBy = [&agreed](const QWidget* control) {
        const QRegularExpressionMatch match = said.match(control->property("text").toString());
        if (match.hasMatch())
            agreed << control;
        return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
    };
    for (const auto& [tab, table] : TablesByTab(w.form)) {
        for (const ToolSwitch& row : *table) {
            const RowControl found = ControlOf(fields, row);
            QVERIFY(found.control);
            std::visit(Visit{
                           [&](const FlagSwitch& r) {
                               const std::optional<QString> value = saidBy(found.control);
                               QVERIFY2(value, qPrintable(found.caption() + ": says no default"));
                               QCOMPARE(*value, r.start ? QStringLiteral("On") : QStringLiteral("Off"));
                           },
                           [&](const ChoiceSwitch& r) {
                               const QList<QAbstractButton*> buttons = found.group->buttons();
                               for (qsizetype i = 0; i < buttons.size(); ++i) {
                                   if (saidBy(buttons[i]))
                                       QVERIFY2(i == r.start, qPrintable(buttons[i]->text()));
                               }
                               for (const QLabel* label : found.captions) {
                                   if (const std::optional<QString> value = saidBy(label))
                                       QCOMPARE(*value, QLatin1String(r.names.value(r.start)));
                               }
                           },
                           [&](const ValueSwitch& r) {
                               for (const QAbstractButton* button : found.group->buttons()) {
                                   if (saidBy(button))
                                       QVERIFY2(button != found.control && !(start.*r.field).custom,
                                                qPrintable(button->text()));
                               }
                           },
                           [](const auto&) {},
                       },
                       row);
        }
    }
    for (const QWidget* control : w.form.findChildren<QWidget*>()) {
        const bool says = said.match(control->property("text").toString()).hasMatch();
        QVERIFY2(!says || agreed.contains(control),
                 qPrintable(control->objectName() + " says a default of no option's row"));
    }
}

// Every row of the switch tables has its control on the tab that its preset key names, captioned with
// the row's name, and the key is one that the presets read and write.
void TestMainWindowLayout::everyOptionRowHasAControlAndAPresetKey()
{
    Window w;
    QStringList keys;
    for (const auto& [key, value] : ValuesOf(CompileSettings{}))
        keys << key;
    for (const auto& [tab, table] : TablesByTab(w.form)) {
        for (const ToolSwitch& row : *table) {
            const QString name = QLatin1String(std::visit([](const auto& r) { return r.name; }, row));
            const QString key = tab + QLatin1Char('.') + name;
            QVERIFY2(keys.contains(key) && IsOptionKey(key), qPrintable(key));
            const RowControl found = ControlOf(w.form.fields(), row);
            QVERIFY2(found.control, qPrintable(key + ": no control"));
            QCOMPARE(TabTitle(w.form, found.control), tab);
            const QString caption = found.caption();
            QVERIFY2(CaptionParts(caption).value(0).remove(QLatin1Char(' ')).startsWith(name),
                     qPrintable(key + " is captioned \"" + caption + "\""));
            // A choice's values in a preset are the captions of its buttons, as they start.
            if (const auto* choice = std::get_if<ChoiceSwitch>(&row)) {
                const QList<QAbstractButton*> buttons = found.group->buttons();
                QCOMPARE(buttons.size(), choice->names.size());
                for (qsizetype i = 0; i < buttons.size(); ++i)
                    QVERIFY2(buttons[i]->text().startsWith(QLatin1String(choice->names[i])),
                             qPrintable(key + ": " + buttons[i]->text()));
            }
        }
    }
}

// A pair's unit stands right of its row, a path's caption left of its box, each on its line.
void TestMainWindowLayout::unitsAndPathCaptionsOnTheirLines()
{
    Window w;
    const auto onLine = [](const QWidget* a, const QWidget* b) {
        return a->parentWidget() == b->parentWidget() &&
               qAbs(a->geometry().center().y() - b->geometry().center().y()) <= 3;
    };
    const auto labelsOf = [](const QWidget* beside, const QString& text) {
        QList<const QLabel*> found;
        for (const QLabel* label :
             beside->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->text() == text)
                found << label;
        }
        return found;
    };
    int units = 0;
    for (const FormFields::Pair& pair : w.form.fields().pairs) {
        if (!pair.entry->unit)
            continue;
        ++units;
        const QWidget* last =
            pair.buttons.isEmpty() ? static_cast<QWidget*>(pair.boxes.constLast()) : pair.buttons.constLast();
        const QList<const QLabel*> found = labelsOf(last, QString::fromUtf8(pair.entry->unit));
        QVERIFY2(found.size() == 1 && onLine(found.constFirst(), last) &&
                     found.constFirst()->x() > last->geometry().right(),
                 pair.entry->unit);
    }
    QVERIFY(units > 0);
    for (const PathLine& line : PathLines()) {
        const QLineEdit* box = w.form.fields().box(line.field);
        const QList<const QLabel*> found = labelsOf(box, QString::fromUtf8(line.caption));
        QVERIFY2(found.size() == 1 && onLine(found.constFirst(), box) &&
                     found.constFirst()->geometry().right() < box->x(),
                 line.caption);
    }
}

void TestMainWindowLayout::tabsAndFrames()
{
    Window w;
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    QCOMPARE(texts, (QStringList{"General", "CSG", "BSP", "VIS", "RAD", "Paths"}));
    QCOMPARE(tabs->currentIndex(), 0);

    FIND(pages, QTabWidget, w.form, "SSTab2");
    QCOMPARE(OwningPage(pages), Page(w.form, "RAD"));
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QStringLiteral("Page 1"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Page 2"));
    QCOMPARE(pages->currentIndex(), 0);
    FIND(performRad, QCheckBox, w.form, "Check5");
    QCOMPARE(OwningPage(performRad), Page(w.form, "RAD"));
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
    auto* files = qobject_cast<QGroupBox*>(source->parentWidget());
    QVERIFY(files && files->title() == QLatin1String("Files"));
    QCOMPARE(pick->parentWidget(), files);
    QVERIFY(source->x() < pick->x());
    QCOMPARE(LabelsWithText(files, QStringLiteral("Source File:")).size(), 1);
    QVERIFY(LabelsWithText(files, QStringLiteral("Source File:")).first()->x() < source->x());

    // The wad lists share the CSG tab; the buttons stand right of the shown list.
    FIND(list1, QListWidget, w.form, "List1");
    QCOMPARE(OwningPage(list1), Page(w.form, "CSG"));
    for (const char* name : {"Command18", "Command19", "Command20"}) {
        FIND(button, QPushButton, w.form, name);
        QCOMPARE(button->parentWidget(), list1->parentWidget());
        QVERIFY(button->x() > list1->geometry().right());
    }
}

void TestMainWindowLayout::hiddenControlsAndBullets()
{
    Window w;
    ShowWindow(w.form);
    FIND(mapName, QLabel, w.form, "Label33");
    FIND(paths, QListWidget, w.form, "List2");
    QCOMPARE(mapName->text(), QStringLiteral("Label33"));
    QCOMPARE(paths->count(), 0);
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
    bulletNames.sort();
    expectedNames.sort();
    QCOMPARE(bulletNames, expectedNames);
    for (const QWidget* bullet : bullets)
        QCOMPARE(bullet->size(), QSize(9, 9));
    FIND(firstBullet, QWidget, w.form, "Shape1(0)");
    QCOMPARE(firstBullet->grab().toImage().pixelColor(4, 4), QColor(192, 192, 192));

    // One bullet at the left of every check-box line of the options, level with it: not the two "Perform"
    // boxes, nor the box of the presets frame.
    for (QCheckBox* box : w.form.findChildren<QCheckBox*>()) {
        const bool expected = box->objectName() != QLatin1String("Check4") &&
                              box->objectName() != QLatin1String("Check5") &&
                              box->objectName() != QLatin1String("RunMapAfterCompile");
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
    for (const auto& [path, count] : perPage) {
        int found = 0;
        for (QWidget* bullet : bullets)
            found += OwningPage(bullet) == Page(w.form, path) ? 1 : 0;
        QVERIFY2(found == count, qPrintable(QStringLiteral("%1: %2 bullets").arg(path).arg(found)));
    }
}

void TestMainWindowLayout::window()
{
    Window w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Velmora Batch Compiler Tool"));
    const Qt::WindowFlags flags = w.form.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.form.minimumSize() != w.form.maximumSize()); // sizable

    ShowWindow(w.form);
    QCOMPARE(w.form.size(), QSize(885, 653));
    const QPoint centre = w.form.screen()->availableGeometry().center();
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
void TestMainWindowLayout::everyWindowTakesTheWindowsFont()
{
    Window w;
    ShowWindow(w.form);
    const QFont font = w.form.font();
    QList<QWidget*> windows;
    FIND(pickFolder, QPushButton, w.form, "Command4");
    FIND(ambient0, QLineEdit, w.form, "Text31(0)");
    FIND(ambient1, QLineEdit, w.form, "Text31(1)");
    FIND(ambient2, QLineEdit, w.form, "Text31(2)");
    pickFolder->click();
    OpenIntensityDialog(w.form, {ambient0, ambient1, ambient2});
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != &w.form)
            windows << top;
    }
    QCOMPARE(windows.size(), 2);
    CreditsWindow credits;
    QMessageBox box;
    QFileDialog files;
    windows << &credits << &box << &files;
    for (QWidget* window : std::as_const(windows)) {
        QList<QWidget*> controls = window->findChildren<QWidget*>();
        controls << window;
        for (QWidget* control : std::as_const(controls)) {
            const QString where = window->objectName() + QLatin1Char('/') + control->objectName();
            QVERIFY2(control->font().family() == font.family(), qPrintable(where));
            const bool ownSize =
                control->font().pixelSize() == 13 &&
                (control->objectName().startsWith(QLatin1String("Label2(")) || window == &credits);
            QVERIFY2(control->font().pixelSize() == font.pixelSize() || ownSize, qPrintable(where));
        }
    }
    for (QWidget* window : windows.mid(0, 2))
        window->close();
}

void TestMainWindowLayout::controlsStayWhenResized()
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

void TestMainWindowLayout::controlsFitAndDoNotOverlap()
{
    Window w;
    ShowWindow(w.form);
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    const QStringList faults = LayoutFaults(*tabs);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestMainWindowLayout::layoutCheckFindsFaults_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("move"); // by so much
    QTest::addColumn<int>("width");   // 0: as it is
    QTest::addColumn<QString>("fault");
    QTest::newRow("out of its frame")
        << "Text21" << QPoint(400, 0) << 0 << "RAD/Page 1: Text21 \"25\" sticks out";
    QTest::newRow("out of a frame on the last page")
        << "Command3" << QPoint(0, 40) << 0 << "Paths: Command3 \"...\" sticks out";
    QTest::newRow("on the nested second page")
        << "Command55" << QPoint(0, 400) << 0 << "RAD/Page 2: Command55 \"E\" sticks out";
    QTest::newRow("onto its neighbour")
        << "Command8" << QPoint(-10, 0) << 0 << "General: Command7 \"-\" overlaps Command8 \"+\"";
    QTest::newRow("caption cut short")
        << "Check2(3)" << QPoint() << 120
        << "CSG: Check2(3) \"NoSkyClip             (D\" cuts its caption (120 px of";
}

// The one check that the window's size trial and the fit test share finds each kind of fault on every
// page, nested pages too.
void TestMainWindowLayout::layoutCheckFindsFaults()
{
    QFETCH(QString, control);
    QFETCH(QPoint, move);
    QFETCH(int, width);
    QFETCH(QString, fault);
    Window w;
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    QCOMPARE(LayoutFaults(*tabs), QStringList());
    FIND(moved, QWidget, w.form, control);
    moved->move(moved->pos() + move);
    if (width > 0)
        moved->resize(width, moved->height());
    const QStringList faults = LayoutFaults(*tabs);
    QVERIFY2(!faults.filter(fault).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The window takes the largest size, up to 11 px, at which the check passes, and every window of the
// program takes the window's font.
void TestMainWindowLayout::chosenSizeIsTheLargestThatFits()
{
    Window w;
    const int size = w.form.font().pixelSize();
    QVERIFY2(size >= 8 && size <= 11, qPrintable(QString::number(size)));
    const QString face = ChooseDialogFace(TestFaceFolders());
    QCOMPARE(w.form.font().family(), face);
    QCOMPARE(QApplication::font(), w.form.font());
    FIND(tabs, QTabWidget, w.form, "SSTab1");
    QCOMPARE(LayoutFaults(*tabs), QStringList());
    // Said for the report of a run: the face asked for, the face drawn, the size.
    qInfo("%s (%s) at %d px", qPrintable(face), qPrintable(QFontInfo(w.form.font()).family()), size);
    if (size == 11)
        return;
    QWidget larger;
    larger.resize(w.form.size());
    larger.setFont(DialogFont(face, size + 1));
    FormFields fields;
    MainTabs largerTabs(larger, fields);
    largerTabs.fillAllPages();
    const QStringList faults = LayoutFaults(largerTabs.control());
    QVERIFY(!faults.isEmpty());
    qInfo("%s at %d px", qPrintable(faults.constFirst()), size + 1);
}

void TestMainWindowLayout::keptSize_data()
{
    QTest::addColumn<QString>("change"); // of the size file that the first window kept
    QTest::addColumn<bool>("taken");     // whether the next window takes the size the file then gives

    QTest::newRow("as kept") << "" << true;
    QTest::newRow("a smaller size, with the face's measure at it") << "size" << true;
    QTest::newRow("kept by another build") << "key" << false;
    QTest::newRow("the face measures otherwise") << "width" << false;
    QTest::newRow("a size beyond those tried") << "too large" << false;
    QTest::newRow("a line cut short") << "cut" << false;
    QTest::newRow("no text") << "bytes" << false;
    QTest::newRow("a folder in its place") << "folder" << false;
}

// The size the window chose is kept beside the program and taken at the next start, for the same face,
// build and screen, while the face measures as it did; anything else in the file is passed over, the sizes
// are tried again and the file is written anew.
void TestMainWindowLayout::keptSize()
{
    QFETCH(QString, change);
    QFETCH(bool, taken);
    Window first;
    const QString file = first.fixture.path(QString::fromLatin1(kFontSizeFileName));
    const QStringList kept = QString::fromUtf8(readAll(file)).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(kept.size(), 1);
    const QString face = first.form.font().family();
    const int chosen = first.form.font().pixelSize();
    const QString key = kept[0].section(u'\t', 0, -3);
    const auto line = [&face](const QString& key, int size, double shift = 0) {
        return QStringLiteral("%1\t%2\t%3\n")
            .arg(key)
            .arg(size)
            .arg(SampleLineWidth(DialogFont(face, size)) + shift, 0, 'g', 17)
            .toUtf8();
    };
    // Another size than the check would choose, so that where it is taken, the file was read.
    const int other = chosen == 8 ? 9 : chosen - 1;
    const QMap<QString, QByteArray> files{
        {"", readAll(file)},
        {"size", line(key, other)},
        {"key", line(QStringLiteral("0") + key, other)},
        {"width", line(key, other, 0.5)},
        {"too large", line(key, 12)},
        {"cut", line(key, other).left(line(key, other).lastIndexOf('\t'))},
        {"bytes", QByteArray("\xff\xfe\x00\x01\t\t\n\x80", 8)},
    };
    QFile::remove(file);
    if (change == u"folder")
        QVERIFY(QDir().mkpath(file));
    else
        first.fixture.writeFile(QString::fromLatin1(kFontSizeFileName), files.value(change));

    const MainWindow next(first.fixture.services, TestFaceFolders());
    const int expected = change == u"size" ? other : chosen;
    QCOMPARE(next.font().pixelSize(), expected);
    QCOMPARE(first.fixture.messages.shown, QStringList());
    if (taken || change == u"folder")
        return;
    const QStringList written = QString::fromUtf8(readAll(file)).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(written.value(0), QString::fromUtf8(line(key, chosen)).trimmed());
    QCOMPARE(written.size(), change == u"key" ? 2 : 1); // the other build's size is kept behind
}

void TestMainWindowLayout::captionParts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("three parts") << "Chart       (Display bsp statistics)  (Default Off)"
                                 << QStringList{"Chart", "(Display bsp statistics)", "(Default Off)"};
    QTest::newRow("one blank belongs to the text") << "Source File:" << QStringList{"Source File:"};
    QTest::newRow("runs at both ends")
        << "   Fade:  (Set global fade)   " << QStringList{"Fade:", "(Set global fade)"};
    QTest::newRow("a lone blank at an end") << " Chop " << QStringList{"Chop"};
    QTest::newRow("blanks only") << "     " << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

// What stands between runs of two blanks or more, each part without blanks around it.
void TestMainWindowLayout::captionParts()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, parts);
    QCOMPARE(CaptionParts(caption), parts);
}

void TestMainWindowLayout::captionColumns_data()
{
    QTest::addColumn<QString>("page");
    // For each column of lines on the page, left to right: how many lines it has and how many columns
    // their parts make.
    QTest::addColumn<QList<QPoint>>("linesAndColumns");
    QTest::newRow("General") << "General" << QList<QPoint>{{10, 3}};
    QTest::newRow("CSG") << "CSG" << QList<QPoint>{{14, 3}, {1, 2}};
    QTest::newRow("BSP") << "BSP" << QList<QPoint>{{8, 3}};
    QTest::newRow("VIS") << "VIS" << QList<QPoint>{{2, 2}};
    QTest::newRow("RAD/Page 1") << "RAD/Page 1" << QList<QPoint>{{17, 3}, {10, 2}};
    QTest::newRow("RAD/Page 2") << "RAD/Page 2" << QList<QPoint>{{8, 2}};
}

// The parts of the captions (what stands between runs of blanks) start at one x for each column of a
// column of lines, and none runs into the next or out of its control.
void TestMainWindowLayout::captionColumns()
{
    QFETCH(QString, page);
    QFETCH(QList<QPoint>, linesAndColumns);
    Window w;
    ShowWindow(w.form);
    QWidget* holder = Page(w.form, page);
    QVERIFY(holder);
    Reveal(holder);

    // A line's parts in the coordinates of its frame, keyed by the x of the bullet that heads the line.
    struct Part
    {
        QString text;
        int left;
        int right;
    };
    QMap<int, QMap<int, QList<Part>>> lines; // bullet x -> line y -> parts, left to right
    const QList<QWidget*> bullets = holder->findChildren<QWidget*>(QRegularExpression("^Shape1\\(\\d+\\)$"));
    for (QWidget* control : holder->findChildren<QWidget*>()) {
        if (OwningPage(control) != holder ||
            !(qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control)))
            continue;
        const QWidget* head = nullptr;
        for (QWidget* bullet : bullets) {
            if (bullet->parentWidget() == control->parentWidget() && bullet->x() < control->x() &&
                qAbs(bullet->geometry().center().y() - control->geometry().center().y()) <= 2 &&
                (!head || bullet->x() > head->x()))
                head = bullet;
        }
        if (!head)
            continue;
        const QString text = control->property("text").toString();
        const QStringList parts = CaptionParts(text);
        QList<int> starts = CaptionPartStarts(*control);
        if (starts.isEmpty()) {
            QVERIFY2(parts.size() == 1, qPrintable(text + " is drawn whole"));
            starts << (qobject_cast<QCheckBox*>(control) ? control->width() - control->sizeHint().width()
                                                         : 0);
        }
        QCOMPARE(starts.size(), parts.size());
        QList<Part>& line = lines[head->x()][head->y()];
        for (int i = 0; i < parts.size(); ++i) {
            const int left = control->x() + starts[i];
            const int right = left + control->fontMetrics().horizontalAdvance(parts[i]);
            QVERIFY2(right <= control->geometry().right() + 1, qPrintable(text + " runs out of its control"));
            line.append({parts[i], left, right});
        }
        std::sort(line.begin(), line.end(), [](const Part& a, const Part& b) { return a.left < b.left; });
    }

    QList<QPoint> found;
    for (const QMap<int, QList<Part>>& column : std::as_const(lines)) {
        QMap<int, int> columnX; // part index -> x shared by the lines
        int columns = 0;
        for (const QList<Part>& line : column) {
            columns = std::max(columns, int(line.size()));
            for (int i = 0; i < line.size(); ++i) {
                if (i > 0)
                    QVERIFY2(line[i - 1].right < line[i].left,
                             qPrintable(line[i - 1].text + " runs into " + line[i].text));
                if (i == 0)
                    continue;
                if (!columnX.contains(i))
                    columnX[i] = line[i].left;
                QVERIFY2(line[i].left == columnX[i], qPrintable(QStringLiteral("%1 starts at %2, not %3")
                                                                    .arg(line[i].text)
                                                                    .arg(line[i].left)
                                                                    .arg(columnX[i])));
            }
        }
        found << QPoint(int(column.size()), columns);
    }
    QCOMPARE(found, linesAndColumns);
}

// Each caption breaks the top line of its frame: the line runs left and right of the caption, at the
// caption's middle, and not through it.
void TestMainWindowLayout::frameCaptionsInTheTopLine()
{
    Window w;
    ShowWindow(w.form);
    const QList<QGroupBox*> frames = w.form.findChildren<QGroupBox*>();
    int titled = 0;
    for (QGroupBox* frame : frames) {
        if (frame->title().isEmpty())
            continue;
        ++titled;
        Reveal(frame);
        const QImage image = frame->grab().toImage();
        const QFontMetrics metrics = frame->fontMetrics();
        const QColor background = image.pixelColor(frame->width() - 10, frame->height() - 10);
        // The first row from the top with ink at the frame's right end is its top line.
        int top = -1;
        for (int y = 0; y < metrics.height() && top < 0; ++y) {
            if (image.pixelColor(frame->width() - 10, y) != background)
                top = y;
        }
        QVERIFY2(top > 0 && top < metrics.height(),
                 qPrintable(frame->title() + ": no top line beside its caption"));
        QVERIFY2(image.pixelColor(3, top) != background, qPrintable(frame->title()));
        // The line breaks just before the caption and just after it.
        const auto breaksWithin = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                if (image.pixelColor(x, top) == background && image.pixelColor(x + 1, top) == background)
                    return true;
            }
            return false;
        };
        const int captionRight = 10 + metrics.horizontalAdvance(frame->title());
        QVERIFY2(breaksWithin(4, 14), qPrintable(frame->title() + ": the line runs into its caption"));
        QVERIFY2(breaksWithin(captionRight - 2, captionRight + 8),
                 qPrintable(frame->title() + ": the line runs into its caption's end"));
        // No line stands above the caption.
        for (int y = 0; y < top; ++y)
            QCOMPARE(image.pixelColor(frame->width() - 10, y), background);
    }
    QCOMPARE(titled, 6);
}

QTEST_MAIN(TestMainWindowLayout)
#include "test_mainwindow_layout.moc"
