#include "core/stepping.h"
#include "core/toollines.h"
#include "testsupport.h"
#include "ui/custompairs.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

using namespace vbc;
using vbc::test::Find;
using vbc::test::Fixture;

namespace {

using S = CompileSettings;

// The window's steppers by their controls, and a start text from which each of their clicks acts. The
// starts differ from the boxes' own start texts, so that a click shows that it reads the box afresh.
struct Stepper
{
    const char* name;
    CustomValue S::*field;
    const char* box;
    const char* minusButton;
    const char* plusButton; // none for the FallOff toggle
    const char* start;
};

const QList<Stepper>& Steppers()
{
    // clang-format off
    static const QList<Stepper> steppers = {
        {"Threads",     &S::Threads,     "Text2",  "Command7",  "Command8",  "5"},
        {"LightData",   &S::LightData,   "Text3",  "Command9",  "Command10", "8"},
        {"TexData",     &S::TexData,     "Text4",  "Command11", "Command12", "2048"},
        {"BrushUnion",  &S::BrushUnion,  "Text10", "Command13", "Command14", "50"},
        {"MaxNodeSize", &S::MaxNodeSize, "Text16", "Command31", "Command30", "512"},
        {"SubDivide",   &S::SubDivide,   "Text17", "Command33", "Command32", "128"},
        {"Bounce",      &S::Bounce,      "Text20", "Command28", "Command27", "5"},
        {"Chop",        &S::Chop,        "Text19", "Command29", "Command25", "128"},
        {"DScale",      &S::DScale,      "Text22", "Command35", "Command34", "3"},
        {"Gamma",       &S::Gamma,       "Text25", "Command38", "Command36", "1.5"},
        {"MaxLight",    &S::MaxLight,    "Text26", "Command40", "Command39", "100"},
        {"Scale",       &S::Scale,       "Text27", "Command41", "Command42", "2.5"},
        {"TexChop",     &S::TexChop,     "Text28", "Command43", "Command44", "64"},
        {"Sky",         &S::Sky,         "Text29", "Command45", "Command46", "2.5"},
        {"Smooth",      &S::Smooth,      "Text30", "Command47", "Command48", "100"},
        {"FallOff",     &S::FallOff,     "Text24", "Command37", nullptr,     "2"},
    };
    // clang-format on
    return steppers;
}

const Stepper& stepperNamed(const QString& name)
{
    for (const Stepper& stepper : Steppers()) {
        if (name == QLatin1String(stepper.name))
            return stepper;
    }
    Q_UNREACHABLE();
}

// Every stepper box's text, by box.
QHash<QString, QString> boxTexts(const MainWindow& form)
{
    QHash<QString, QString> texts;
    for (const Stepper& stepper : Steppers()) {
        if (const auto* box = Find<QLineEdit>(form, QLatin1String(stepper.box)))
            texts.insert(QLatin1String(stepper.box), box->text());
    }
    return texts;
}

} // namespace

// What the window adds to the steppers' arithmetic: which button steps which box by which rule, and
// that it asks the pair's selection. The arithmetic itself is the stepping suite's.
class TestSteppers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everySteppedPairListed();
    void buttonsFollowTheirRule_data();
    void buttonsFollowTheirRule();
    void nothingWhileDefault_data();
    void nothingWhileDefault();

private:
    QLocale m_locale;
};

void TestSteppers::init()
{
    m_locale = QLocale();
}

void TestSteppers::cleanup()
{
    QLocale::setDefault(m_locale);
}

// The table above names every pair with a step rule, so that none goes untried.
void TestSteppers::everySteppedPairListed()
{
    QStringList listed;
    for (const Stepper& stepper : Steppers()) {
        QVERIFY2(StepRuleOf(stepper.field), stepper.name);
        const CustomPair* pair = FindCustomPair(stepper.field);
        QVERIFY2(pair, stepper.name);
        listed << QLatin1String(pair->group);
    }
    for (const CustomPair* pair : CustomPairs()) {
        if (StepRuleOf(pair->field))
            QVERIFY2(listed.contains(QLatin1String(pair->group)), pair->group);
    }
}

void TestSteppers::buttonsFollowTheirRule_data()
{
    QTest::addColumn<QString>("stepper");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("up");
    for (const Stepper& stepper : Steppers()) {
        QTest::addRow(stepper.plusButton ? "%s: %s, -" : "%s: %s", stepper.name, stepper.minusButton)
            << stepper.name << stepper.minusButton << false;
        if (stepper.plusButton)
            QTest::addRow("%s: %s, +", stepper.name, stepper.plusButton)
                << stepper.name << stepper.plusButton << true;
    }
}

// One click with custom chosen leaves in its box what the field's rule gives for the box's text, and
// touches no other box. The user's number format has a decimal comma, which the window must not bring in.
void TestSteppers::buttonsFollowTheirRule()
{
    QFETCH(QString, stepper);
    QFETCH(QString, button);
    QFETCH(bool, up);
    const Stepper& row = stepperNamed(stepper);
    const StepRule* rule = StepRuleOf(row.field);
    const CustomPair* pair = FindCustomPair(row.field);
    QVERIFY(rule && pair);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    Fixture fixture;
    MainWindow form(fixture.services);
    FIND(custom, QAbstractButton, form, QLatin1String(pair->group) + "(1)");
    FIND(box, QLineEdit, form, QLatin1String(row.box));
    FIND(clicked, QAbstractButton, form, button);
    custom->click();
    box->setText(QLatin1String(row.start));
    QHash<QString, QString> expected = boxTexts(form);

    const std::optional<QString> stepped =
        SteppedText(*rule, QLatin1String(row.start), up ? StepDirection::Up : StepDirection::Down, true);
    QVERIFY2(stepped, "the row's start text must let the click act");
    expected[QLatin1String(row.box)] = *stepped;
    QVERIFY(clicked->isEnabled());
    clicked->click();
    QCOMPARE(boxTexts(form), expected);
}

void TestSteppers::nothingWhileDefault_data()
{
    QTest::addColumn<QString>("stepper");
    for (const Stepper& stepper : Steppers())
        QTest::newRow(stepper.name) << stepper.name;
}

// Each button tests the pair's selection itself: with the default chosen it changes nothing, even where
// it is clicked while enabled.
void TestSteppers::nothingWhileDefault()
{
    QFETCH(QString, stepper);
    const Stepper& row = stepperNamed(stepper);
    const CustomPair* pair = FindCustomPair(row.field);
    QVERIFY(pair);

    Fixture fixture;
    MainWindow form(fixture.services);
    FIND(byDefault, QAbstractButton, form, QLatin1String(pair->group) + "(0)");
    FIND(box, QLineEdit, form, QLatin1String(row.box));
    byDefault->click();
    QVERIFY(byDefault->isChecked());
    box->setText(QLatin1String(row.start));
    for (const char* name : {row.minusButton, row.plusButton}) {
        if (!name)
            continue;
        FIND(button, QAbstractButton, form, QLatin1String(name));
        button->setEnabled(true);
        button->click();
        QVERIFY2(box->text() == QLatin1String(row.start), name);
    }
}

QTEST_MAIN(TestSteppers)
#include "test_steppers.moc"
