#include "custompairs.h"
#include "form1.h"
#include "stepping.h"
#include "testsupport.h"
#include "toollines.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <optional>

using namespace vbc;
using vbc::test::Fixture;

namespace {

// The names of a stepper's controls: its box, its pair and its "-" and "+" buttons.
struct StepperNames
{
    const char* box;
    const char* pair;
    const char* minusButton;
    const char* plusButton;
};

std::optional<StepperNames> stepperOf(const QString& field)
{
    // A pair's caption starts with the name of its value.
    for (const CustomPair& pair : CustomPairs()) {
        const StepRule* rule = StepRuleOf(pair.field);
        if (rule && !rule->toggle && QString::fromUtf8(pair.caption).startsWith(field + u':'))
            return StepperNames{pair.boxes[0], pair.group, pair.buttons[0], pair.buttons[1]};
    }
    return std::nullopt;
}

QString repeated(QChar click, int times)
{
    return QString(times, click);
}

} // namespace

class TestSteppers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void steps_data();
    void steps();
    void commaLocale_data();
    void commaLocale();
    void fallOff_data();
    void fallOff();

private:
    // Sets the box, chooses the pair's alternative and clicks "-" and "+" as the clicks text spells.
    void run(const QString& field, bool custom, const QString& start, const QString& clicks, QString* result);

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

void TestSteppers::run(const QString& field, bool custom, const QString& start, const QString& clicks,
                       QString* result)
{
    const std::optional<StepperNames> stepper = stepperOf(field);
    QVERIFY2(stepper, qPrintable(QStringLiteral("No stepper for %1").arg(field)));
    Fixture fixture;
    Form1 form(fixture.services);

    FIND(box, QLineEdit, form, QLatin1String(stepper->box));
    const QString pair = QLatin1String(stepper->pair);
    FIND(alternative, QAbstractButton, form, pair + (custom ? "(1)" : "(0)"));
    FIND(minus, QAbstractButton, form, QLatin1String(stepper->minusButton));
    FIND(plus, QAbstractButton, form, QLatin1String(stepper->plusButton));

    alternative->click();
    // With the default chosen the buttons are disabled; enable them so that the stepper's own test shows.
    minus->setEnabled(true);
    plus->setEnabled(true);
    box->setText(start);
    for (const QChar click : clicks)
        (click == QLatin1Char('-') ? minus : plus)->click();
    *result = box->text();
}

void TestSteppers::steps_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, const char* field, const QString& start, const QString& clicks,
                  const char* expected, bool custom = true) {
        QTest::newRow(name) << field << custom << start << clicks << expected;
    };
    row("Threads: - at 1 does nothing", "Threads", "1", "-", "1");
    row("Threads: + from 1", "Threads", "1", "+", "2");
    row("Threads: + at 999 does nothing", "Threads", "999", "+", "999");
    row("LightData: + at 16 does nothing", "LightData", "16", "+", "16");
    row("LightData: - at 1 does nothing", "LightData", "1", "-", "1");
    row("TexData: + at start does nothing", "TexData", "4096", "+", "4096");
    row("TexData: + after a -", "TexData", "4096", "+-+", "4096");
    row("TexData: three - reach 1024", "TexData", "4096", "---", "1024");
    row("TexData: a fourth - does nothing", "TexData", "4096", "----", "1024");
    row("BrushUnion: + gives 100", "BrushUnion", "95", "+", "100");
    row("BrushUnion: then nothing", "BrushUnion", "95", "++", "100");
    row("BrushUnion: 19 - reach 0", "BrushUnion", "95", repeated('-', 19), "0");
    row("BrushUnion: a 20th - does nothing", "BrushUnion", "95", repeated('-', 20), "0");
    row("MaxNodeSize: 60 - reach 64", "MaxNodeSize", "1024", repeated('-', 60), "64");
    row("MaxNodeSize: the 61st does nothing", "MaxNodeSize", "1024", repeated('-', 61), "64");
    row("MaxNodeSize: + stops at 8192", "MaxNodeSize", "1024", repeated('+', 449), "8192");
    row("SubDivide: bounds 64 and 512", "SubDivide", "496", "++", "512");
    row("SubDivide: - at 64 does nothing", "SubDivide", "64", "-", "64");
    row("Bounce: bounds 0 and 999", "Bounce", "998", "++", "999");
    row("DScale: bounds 0 and 4", "DScale", "2", "+++", "4");
    row("DScale: - at 0 does nothing", "DScale", "0", "-", "0");
    row("Smooth: bounds 0 and 359", "Smooth", "358", "++", "359");
    row("Smooth: - at 0 does nothing", "Smooth", "0", "-", "0");
    row("Chop: bounds 16 and 256", "Chop", "240", "++", "256");
    row("TexChop: bounds 16 and 128", "TexChop", "16", "-", "16");
    row("MaxLight: - at 0 does nothing", "MaxLight", "0", "-", "0");

    row("Gamma: + at 4.9 gives 5", "Gamma", "4.9", "+", "5");
    row("Gamma: then nothing", "Gamma", "4.9", "++", "5");
    row("Gamma: - at 0.1 gives 0", "Gamma", "0.1", "-", "0");
    row("Gamma: then nothing", "Gamma", "0.1", "--", "0");
    row("Gamma: tenths down from 0.5", "Gamma", "0.5", "----", "0.1");
    row("Gamma: 1.9 plus a step is 2", "Gamma", "1.9", "+", "2");
    row("Scale: + at 4.9 gives 5", "Scale", "4.9", "++", "5");
    row("Scale: - at 0.1 gives 0", "Scale", "0.1", "--", "0");
    row("Sky: a step from 1.0", "Sky", "1.0", "+", "1.1");
    row("Sky: ten tenths from 1.0 give 2", "Sky", "1.0", repeated('+', 10), "2");
    row("Sky: 40 tenths from 1.0 give 5", "Sky", "1.0", repeated('+', 40), "5");
    row("Sky: then nothing", "Sky", "1.0", repeated('+', 41), "5");
    row("Sky: down and up again", "Sky", "1.0", "---+++", "1");
    row("Gamma: a comma becomes a point", "Gamma", "0,5", "-", "0.4");

    row("Chop: typed 20, -", "Chop", "20", "-", "4");
    row("Chop: typed 20, +", "Chop", "20", "+", "36");
    row("Bounce: typed 0.5, -", "Bounce", "0.5", "-", "-0.5");
    row("Bounce: typed 0.5, - twice", "Bounce", "0.5", "--", "-0.5");
    row("Bounce: typed 0.5, - then +", "Bounce", "0.5", "-+", "0.5");
    row("MaxLight: typed 300, +", "MaxLight", "300", "+", "300");
    row("MaxLight: typed 300, -", "MaxLight", "300", "-", "299");
    row("TexChop: typed 12abc, +", "TexChop", "12abc", "+", "28");
    row("Chop: empty, -", "Chop", "", "-", "");
    row("Chop: empty, +", "Chop", "", "+", "16");
    row("Chop: letters, -", "Chop", "abc", "-", "abc");
    row("Chop: letters, +", "Chop", "abc", "+", "16");

    row("Threads: default chosen, + does nothing", "Threads", "5", "+", "5", false);
    row("MaxLight: default chosen, - does nothing", "MaxLight", "255", "-", "255", false);
    row("Gamma: default chosen, - does nothing", "Gamma", "0.5", "-", "0.5", false);
    row("Sky: default chosen, the comma still goes", "Sky", "1,5", "+", "1.5", false);
}

void TestSteppers::steps()
{
    QFETCH(QString, field);
    QFETCH(bool, custom);
    QFETCH(QString, start);
    QFETCH(QString, clicks);
    QFETCH(QString, expected);

    QString result;
    run(field, custom, start, clicks, &result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result, expected);
}

// The steppers write "." whatever the user's number format; a comma would be read back as the end of the
// number and silently cut the value.
void TestSteppers::commaLocale_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Gamma: - from 0.5") << "Gamma"
                                       << "0.5"
                                       << "-"
                                       << "0.4";
    QTest::newRow("Gamma: every later click") << "Gamma"
                                              << "0.5"
                                              << "---"
                                              << "0.2";
    QTest::newRow("Scale: + from 1.0") << "Scale"
                                       << "1.0"
                                       << "++"
                                       << "1.2";
    QTest::newRow("TexChop: typed 32.5, +") << "TexChop"
                                            << "32.5"
                                            << "+"
                                            << "48.5";
    QTest::newRow("TexChop: typed 32.5, + twice") << "TexChop"
                                                  << "32.5"
                                                  << "++"
                                                  << "64.5";
    QTest::newRow("Bounce: typed 2.5, -") << "Bounce"
                                          << "2.5"
                                          << "-"
                                          << "1.5";
}

void TestSteppers::commaLocale()
{
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QString, clicks);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QString result;
    run(field, true, start, clicks, &result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result, expected);
}

void TestSteppers::fallOff_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1 becomes 2") << true << "1" << 1 << "2";
    QTest::newRow("2 becomes 1") << true << "2" << 1 << "1";
    QTest::newRow("two clicks come back") << true << "1" << 2 << "1";
    QTest::newRow("anything but 2 becomes 2") << true << "7" << 1 << "2";
    QTest::newRow("2 with a blank is not 2") << true << "2 " << 1 << "2";
    QTest::newRow("default chosen, nothing") << false << "1" << 1 << "1";
}

void TestSteppers::fallOff()
{
    QFETCH(bool, custom);
    QFETCH(QString, start);
    QFETCH(int, clicks);
    QFETCH(QString, expected);

    Fixture fixture;
    Form1 form(fixture.services);
    FIND(box, QLineEdit, form, "Text24");
    FIND(alternative, QAbstractButton, form, custom ? "Option20(1)" : "Option20(0)");
    FIND(toggle, QAbstractButton, form, "Command37");

    QCOMPARE(box->text(), QStringLiteral("1"));
    alternative->click();
    toggle->setEnabled(true);
    box->setText(start);
    for (int i = 0; i < clicks; ++i)
        toggle->click();
    QCOMPARE(box->text(), expected);
}

QTEST_MAIN(TestSteppers)
#include "test_steppers.moc"
