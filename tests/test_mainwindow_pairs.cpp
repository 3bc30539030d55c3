#include "core/compileaction.h"
#include "core/runmap.h"
#include "core/toollines.h"
#include "mainwindowsupport.h"
#include "testsupport.h"
#include "ui/custompairs.h"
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

// The Default/Custom pairs: which of their controls can be used, and what survives a switch.
class TestMainWindowPairs : public QObject
{
    Q_OBJECT
private slots:
    void pairStates_data();
    void pairStates();
    void textSurvivesSwitches();
    void steppedBoxRefusesTyping();
    void reselectingChangesNothing();
    void performVisLeavesVisUsable();
    void everyValueHasItsPair();
};

namespace {

// The pairs of the window's table, each moved by each method: its group, its boxes, its buttons ("-"
// first) and whether its box takes typing, which one whose value no button changes must.
void PairRows(const QStringList& methods)
{
    const auto names = [](const QList<const char*>& list) {
        QStringList all;
        for (const char* name : list)
            all << QLatin1String(name);
        return all;
    };
    for (const CustomPair* entry : CustomPairs()) {
        const CustomPair& pair = *entry;
        for (const QString& method : methods)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(pair.group), method)))
                << QString::fromLatin1(pair.group) << names(pair.boxes) << names(pair.buttons)
                << (pair.buttons.isEmpty() || pair.alsoTyped) << method;
    }
}

// Moves a pair's selection as a user does: a click on the button, or the arrow keys from the other one.
void Choose(QRadioButton* from, QRadioButton* to, const QString& method)
{
    Reveal(to);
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

void TestMainWindowPairs::pairStates_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("method");
    PairRows({"mouse", "arrow keys", "space"});
}

void TestMainWindowPairs::pairStates()
{
    QFETCH(QString, group);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, buttons);
    QFETCH(bool, typed);
    QFETCH(QString, method);
    Window w;
    ShowWindow(w.form);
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

    QStringList texts;
    for (const QString& name : boxes) {
        FIND(box, QLineEdit, w.form, name);
        texts << box->text();
    }
    const auto expectState = [&](bool isCustom) {
        QCOMPARE(custom->isChecked(), isCustom);
        QCOMPARE(standard->isChecked(), !isCustom);
        for (int i = 0; i < boxes.size(); ++i) {
            FIND(box, QLineEdit, w.form, boxes[i]);
            QVERIFY2(box->isEnabled() == isCustom, qPrintable(boxes[i]));
            QVERIFY2(box->isReadOnly() == !(isCustom && typed), qPrintable(boxes[i]));
            QCOMPARE(box->text(), texts[i]); // the rule changes no text
        }
        for (const QString& name : buttons) {
            FIND(button, QPushButton, w.form, name);
            QVERIFY2(button->isEnabled() == isCustom, qPrintable(name));
        }
    };

    // Default at start, then Custom, Default and Custom again as the user moves the selection.
    for (const bool isCustom : {false, true, false, true}) {
        if (isCustom != custom->isChecked())
            Choose(isCustom ? standard : custom, isCustom ? custom : standard, method);
        expectState(isCustom);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestMainWindowPairs::textSurvivesSwitches()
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
    QVERIFY(!w.form.settings().DLight.custom);
    QCOMPARE(w.form.settings().DLight.texts, QStringList{"30"});

    ClickIndicator(custom);
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->text(), QStringLiteral("30"));
    QTest::keyClicks(box, "5");
    QCOMPARE(box->text(), QStringLiteral("305"));
    QCOMPARE(w.form.settings().DLight.custom, true);
}

void TestMainWindowPairs::steppedBoxRefusesTyping()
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
    FIND(d, QLineEdit, w.form, "Text36(3)");
    ClickIndicator(colour);
    QTest::keyClicks(d, "9");
    QCOMPARE(d->text(), QStringLiteral("0"));
}

void TestMainWindowPairs::reselectingChangesNothing()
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
    FIND(texChop, QLineEdit, w.form, "Text28");
    FIND(texChopDefault, QRadioButton, w.form, "Option23(0)");
    QVERIFY(!texChop->isEnabled());
    QVERIFY(texChopDefault->isChecked());
}

void TestMainWindowPairs::performVisLeavesVisUsable()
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
    FIND(fullVis, QRadioButton, w.form, "Option11(2)");
    FIND(distanceCustom, QRadioButton, w.form, "Option12(1)");
    ClickIndicator(fullVis);
    QVERIFY(fullVis->isChecked());
    ClickIndicator(distanceCustom);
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
    ClickIndicator(performRad);
    FIND(radQuality, QRadioButton, w.form, "Option13(1)");
    FIND(radFlag, QCheckBox, w.form, "Check6(0)");
    QVERIFY(radQuality->isEnabled());
    QVERIFY(radFlag->isEnabled());
    QCOMPARE(ComposeToolLines(w.form.settings()).RadLine, QString());
}

// A custom value of the switch tables is shown by exactly one pair, with a box for each of its start texts
// holding it; a stepped value has its "-" and "+" right of its box on its row (a toggled one its one
// button), a colour row the button of its dialog, a typed value none. A pair shows a value that some tool
// line writes.
void TestMainWindowPairs::everyValueHasItsPair()
{
    Window w;
    QList<CustomValue CompileSettings::*> values;
    const auto collect = [&](const QList<ToolSwitch>& table) {
        for (const ToolSwitch& row : table) {
            const auto* value = std::get_if<ValueSwitch>(&row);
            if (!value)
                continue;
            values << value->field;
            QVERIFY2(FindCustomPair(value->field), value->option);
            const FormFields::Pair* pair = nullptr;
            for (const FormFields::Pair& made : w.form.fields().pairs) {
                if (made.field == value->field)
                    pair = &made;
            }
            QVERIFY2(pair, value->option);
            QStringList starts;
            for (const char* text : value->start)
                starts << QLatin1String(text);
            QStringList texts;
            for (const QLineEdit* box : pair->boxes)
                texts << box->text();
            QVERIFY2(texts == starts, value->option);

            QStringList captions;
            for (const QAbstractButton* button : pair->buttons) {
                captions << button->text();
                const QRect left = RectIn(pair->boxes.constLast(), &w.form);
                const QRect right = RectIn(button, &w.form);
                QVERIFY2(left.right() < right.left() && qAbs(left.center().y() - right.center().y()) <= 2,
                         value->option);
            }
            const QStringList expected = !value->step && starts.size() > 1 ? QStringList{""}
                                         : !value->step                    ? QStringList{}
                                         : value->step->toggle             ? QStringList{""}
                                                                           : QStringList{"-", "+"};
            QVERIFY2(captions == expected, value->option);
        }
    };
    collect(CommonSwitchTable());
    for (Tool tool : kTools)
        collect(ToolSwitchTable(tool));
    for (const CustomPair* pair : CustomPairs())
        QVERIFY2(values.count(pair->field) == 1, pair->group);
}

QTEST_MAIN(TestMainWindowPairs)
#include "test_mainwindow_pairs.moc"
