#include "stepping.h"
#include "toollines.h"

#include <QHash>
#include <QLocale>
#include <QTest>

using namespace vbc;

Q_DECLARE_METATYPE(StepDirection)

namespace {

// The rule of the value that the window names `name`.
const StepRule* ruleNamed(const QString& name)
{
    using S = CompileSettings;
    static const QHash<QString, CustomValue S::*> fields{
        {"Bounce", &S::Bounce}, {"TexData", &S::TexData}, {"MaxNodeSize", &S::MaxNodeSize},
        {"Chop", &S::Chop},     {"TexChop", &S::TexChop}, {"Gamma", &S::Gamma},
        {"Sky", &S::Sky},       {"Scale", &S::Scale},     {"FallOff", &S::FallOff},
    };
    return fields.contains(name) ? StepRuleOf(fields.value(name)) : nullptr;
}

// What a test row writes for a click that leaves the text as it was.
const QString kNoChange = QStringLiteral("(no change)");

} // namespace

// The arithmetic behind the "-" and "+" buttons, without a window: the window only hands it the box's text.
class TestStepping : public QObject
{
    Q_OBJECT
private slots:
    void step_data();
    void step();
    void pointWhateverTheLocale();
};

void TestStepping::step_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<StepDirection>("direction");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("expected");

    const auto down = StepDirection::Down;
    const auto up = StepDirection::Up;
    auto row = [](const char* name, const char* rule, const char* text, StepDirection direction,
                  const QString& expected, bool custom = true) {
        QTest::newRow(name) << rule << text << direction << custom << expected;
    };
    row("Bounce: + from 1", "Bounce", "1", up, "2");
    row("Bounce: - from 1", "Bounce", "1", down, "0");
    row("Bounce: - at the lower bound", "Bounce", "0", down, kNoChange);
    row("Bounce: + at the upper bound", "Bounce", "999", up, kNoChange);
    row("Bounce: a typed number off the grid steps past the bound", "Bounce", "0.5", down, "-0.5");
    row("Bounce: default chosen", "Bounce", "5", up, kNoChange, false);
    row("TexData: a step of 1024", "TexData", "4096", down, "3072");
    row("MaxNodeSize: + below the bound", "MaxNodeSize", "8191", up, "8207");
    row("Chop: empty reads as 0, + acts", "Chop", "", up, "16");
    row("Chop: empty reads as 0, - does not", "Chop", "", down, kNoChange);
    row("TexChop: digits at the head count", "TexChop", "12abc", up, "28");
    row("Gamma: tenths", "Gamma", "0.5", down, "0.4");
    row("Gamma: no rounding fuzz at 2", "Gamma", "1.9", up, "2");
    row("Gamma: a comma becomes a point first", "Gamma", "0,5", down, "0.4");
    row("Gamma: a comma goes even at the bound", "Gamma", "5,0", up, "5.0");
    row("Sky: a comma goes with the default chosen", "Sky", "1,5", up, "1.5", false);
    row("Sky: a point stays with the default chosen", "Sky", "1.5", up, kNoChange, false);
    row("Chop: a comma ends the number of a whole-number field", "Chop", "20,5", up, "36");
    row("FallOff: 1 becomes 2", "FallOff", "1", up, "2");
    row("FallOff: 2 becomes 1, whichever button", "FallOff", "2", down, "1");
    row("FallOff: anything but 2 becomes 2", "FallOff", "2 ", up, "2");
    row("FallOff: already 2 after any text", "FallOff", "7", up, "2");
    row("FallOff: default chosen", "FallOff", "1", up, kNoChange, false);
}

void TestStepping::step()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(StepDirection, direction);
    QFETCH(bool, custom);
    QFETCH(QString, expected);

    const StepRule* found = ruleNamed(rule);
    QVERIFY2(found, qPrintable(rule));
    const std::optional<QString> result = SteppedText(*found, text, direction, custom);
    QCOMPARE(result.value_or(kNoChange), expected);
}

// The result is written with "." whatever the user's number format, so that it reads back whole.
void TestStepping::pointWhateverTheLocale()
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<QString> result = SteppedText(*ruleNamed("Scale"), "1.0", StepDirection::Up, true);
    QLocale::setDefault(saved);
    QCOMPARE(result.value_or(kNoChange), QStringLiteral("1.1"));
}

QTEST_APPLESS_MAIN(TestStepping)
#include "test_stepping.moc"
