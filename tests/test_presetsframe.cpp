#include "filedialog.h"
#include "form1support.h"
#include "presets.h"
#include "presetsframe.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vbc;
using namespace vbc::test;

namespace {

// Stands in for the user's answers to the frame's questions while a test runs.
struct Answers
{
    QString name;
    bool yes = true;
    int asked = 0;

    Answers()
    {
        PresetQuestions::setAnswerers(
            [this](const QString&) {
                ++asked;
                return std::optional<QString>(name);
            },
            [this](const QString&) {
                ++asked;
                return yes;
            });
    }
    ~Answers() { PresetQuestions::setAnswerers({}, {}); }
};

bool Select(Form1& form, const QString& name)
{
    auto* list = Find<QListWidget>(form, QStringLiteral("PresetList"));
    const QList<QListWidgetItem*> found =
        list ? list->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (found.isEmpty())
        return false;
    list->setCurrentItem(found.constFirst());
    return true;
}

void Click(Form1& form, const char* name)
{
    if (auto* button = Find<QAbstractButton>(form, QLatin1String(name)))
        button->click();
}

bool LoadPreset(Form1& form, const QString& name)
{
    if (!Select(form, name))
        return false;
    Click(form, "PresetLoad");
    return true;
}

QStringList PresetNames(const Form1& form)
{
    QStringList names;
    if (auto* list = Find<QListWidget>(form, QStringLiteral("PresetList"))) {
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
    }
    return names;
}

} // namespace

// The presets frame of the General tab: what Save keeps, Load gives back as a user's changes would, and
// what Delete and a hand-edited file do.
class TestPresetsFrame : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void finalPreset();
    void deleteAsksFirst();
    void skippedLinesAreNamed();
    void builtInNamesAreRefused();
};

void TestPresetsFrame::roundTrip_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("flag ticked") << "click" << QStringList{"Check2(0)"};
    QTest::newRow("flag cleared, on at start") << "click" << QStringList{"Check1(1)"};
    QTest::newRow("the box of the frame") << "click" << QStringList{"RunMapAfterCompile"};
    QTest::newRow("choice") << "click" << QStringList{"Option11(2)"};
    QTest::newRow("choice of many") << "click" << QStringList{"Option3(6)"};
    QTest::newRow("custom value, typed") << "custom" << QStringList{"Option14", "Text20", "7"};
    QTest::newRow("custom value, stepped") << "custom" << QStringList{"Option2", "Text2", "4"};
    QTest::newRow("blanks and a comma kept") << "custom" << QStringList{"Option6", "Text10", " 9,5 "};
    QTest::newRow("text kept on Default") << "default" << QStringList{"Option17", "Text21", "30"};
    QTest::newRow("colour row of three")
        << "custom" << QStringList{"Option26", "Text31(0)", "0.1", "Text31(1)", "0.2", "Text31(2)", "0.3"};
    QTest::newRow("colour row of four")
        << "custom"
        << QStringList{"Option31", "Text36(0)", "1", "Text36(1)", "2", "Text36(2)", "3", "Text36(3)", "4"};
    QTest::newRow("file") << "type" << QStringList{"Text11", "%1/hull files/h\u00e9.txt"};
    QTest::newRow("lights file") << "type" << QStringList{"Text37", "%1/lights.rad"};
    QTest::newRow("wad configuration") << "type" << QStringList{"Text15", " my = config "};
    QTest::newRow("wad include list") << "wads" << QStringList{"%1/a.wad", "%1/b b.wad"};
}

void TestPresetsFrame::roundTrip()
{
    QFETCH(QString, action);
    QFETCH(QStringList, arguments);
    Window w;
    Answers answers;
    answers.name = QStringLiteral("Mine \u00e9=");
    for (QString& argument : arguments)
        argument = w.fixture.inFolder(argument);

    if (action == u"click") {
        FIND(button, QAbstractButton, w.form, arguments[0]);
        Reveal(button);
        button->click();
    } else if (action == u"custom" || action == u"default") {
        FIND(custom, QRadioButton, w.form, arguments[0] + QStringLiteral("(1)"));
        custom->click();
        for (int i = 1; i + 1 < arguments.size(); i += 2) {
            FIND(box, QLineEdit, w.form, arguments[i]);
            box->setText(arguments[i + 1]);
        }
        if (action == u"default") {
            FIND(standard, QRadioButton, w.form, arguments[0] + QStringLiteral("(0)"));
            standard->click();
        }
    } else if (action == u"type") {
        FIND(box, QLineEdit, w.form, arguments[0]);
        box->setText(arguments[1]);
    } else if (action == u"wads") {
        for (const QString& wad : std::as_const(arguments)) {
            w.fixture.writeFile(QFileInfo(wad).fileName());
            FileDialog::setAnswerer([&wad](const FileDialog&) { return QDir::toNativeSeparators(wad); });
            Click(w.form, "Command18");
        }
        FileDialog::setAnswerer({});
    }
    const CompileSettings changed = w.form.settings();
    QVERIFY(ValuesOf(changed) != ValuesOf(CompileSettings()));

    Click(w.form, "PresetSave");
    QCOMPARE(w.fixture.messages.shown, QStringList());
    QVERIFY(PresetNames(w.form).contains(answers.name));

    QVERIFY(LoadPreset(w.form, QStringLiteral("Start values")));
    QCOMPARE(ValuesOf(w.form.settings()), ValuesOf(CompileSettings()));

    // A new run of the program finds the preset in the file beside it.
    Form1 again(w.fixture.services);
    QVERIFY(LoadPreset(again, answers.name));
    QCOMPARE(w.fixture.messages.shown, QStringList());
    QCOMPARE(ValuesOf(again.settings()), ValuesOf(changed));
    FIND(loaded, QLabel, again, QStringLiteral("PresetLoaded"));
    QVERIFY2(loaded->text().contains(answers.name), qPrintable(loaded->text()));

    // The window's rules follow a Load as they follow a click: a pair's boxes are usable while its
    // custom alternative is chosen.
    for (const FormFields::Pair& pair : again.fields().pairs) {
        for (const QLineEdit* box : pair.boxes)
            QCOMPARE(box->isEnabled(), pair.custom->isChecked());
    }
}

void TestPresetsFrame::finalPreset()
{
    Window w;
    FIND(bounce, QRadioButton, w.form, QStringLiteral("Option14(1)"));
    bounce->click();
    QVERIFY(LoadPreset(w.form, QStringLiteral("Final")));
    FIND(full, QRadioButton, w.form, QStringLiteral("Option11(2)"));
    FIND(extra, QRadioButton, w.form, QStringLiteral("Option13(1)"));
    QVERIFY(full->isChecked());
    QVERIFY(extra->isChecked());
    CompileSettings expected;
    expected.VisLevel = VisLevel::Full;
    expected.RadQuality = RadQuality::Extra;
    QCOMPARE(ValuesOf(w.form.settings()), ValuesOf(expected));
    QVERIFY(!bounce->isChecked());
}

void TestPresetsFrame::deleteAsksFirst()
{
    Window w;
    Answers answers;
    answers.name = QStringLiteral("Quick");
    Click(w.form, "PresetSave");
    FIND(remove, QPushButton, w.form, QStringLiteral("PresetDelete"));

    // The presets that come with the program cannot be deleted.
    QVERIFY(Select(w.form, QStringLiteral("Start values")));
    QVERIFY(!remove->isEnabled());
    QVERIFY(Select(w.form, QStringLiteral("Final")));
    QVERIFY(!remove->isEnabled());

    QVERIFY(Select(w.form, QStringLiteral("Quick")));
    QVERIFY(remove->isEnabled());
    answers.yes = false;
    answers.asked = 0;
    remove->click();
    QCOMPARE(answers.asked, 1);
    QVERIFY(PresetNames(w.form).contains(QStringLiteral("Quick")));

    answers.yes = true;
    remove->click();
    QVERIFY(!PresetNames(w.form).contains(QStringLiteral("Quick")));
    Form1 again(w.fixture.services);
    QCOMPARE(PresetNames(again), QStringList({QStringLiteral("Start values"), QStringLiteral("Final")}));
    QCOMPARE(w.fixture.messages.shown, QStringList());
}

// A file edited by hand or written by a newer version: what can be used is loaded, the rest is named.
void TestPresetsFrame::skippedLinesAreNamed()
{
    Window w;
    w.fixture.writeFile(QStringLiteral("presets.ini"),
                        "[Edited]\r\nGeneral.Chart = On\r\nGeneral.Sparkle = On\r\n"
                        "RAD.Bounce = Maybe\r\n");
    Form1 form(w.fixture.services);
    QVERIFY(LoadPreset(form, QStringLiteral("Edited")));
    FIND(chart, QCheckBox, form, QStringLiteral("Check1(0)"));
    QVERIFY(chart->isChecked());
    QCOMPARE(w.fixture.messages.shown.size(), 1);
    const QString& message = w.fixture.messages.shown.constFirst();
    QVERIFY2(message.contains(QStringLiteral("General.Sparkle")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("RAD.Bounce")), qPrintable(message));
}

void TestPresetsFrame::builtInNamesAreRefused()
{
    Window w;
    Answers answers;
    for (const QString& name : {QStringLiteral("Final"), QStringLiteral("  "), QStringLiteral("a\nb")}) {
        answers.name = name;
        w.fixture.messages.shown.clear();
        Click(w.form, "PresetSave");
        QCOMPARE(w.fixture.messages.shown.size(), 1);
    }
    QVERIFY(!QFileInfo::exists(w.fixture.path(QStringLiteral("presets.ini"))));
}

QTEST_MAIN(TestPresetsFrame)
#include "test_presetsframe.moc"
