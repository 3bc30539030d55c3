/*
 * Tests the arithmetic of the "-" and "+" buttons through SteppedText, one StepRule per settings
 * field, with no window. A click reads the current text and gives back either a new text or
 * nothing. clicked chains clicks the way a box hands its text to each click afresh, and reports
 * kNoChange when no click acted. The rows cover each field's bounds and step, typed text that is
 * off the grid or not a number, decimal commas, the default choice, the FallOff toggle, and output
 * that keeps a point under a comma locale.
 */
#include "core/stepping.h"
#include "core/toollines.h"

#include <QHash>
#include <QLocale>
#include <QTest>

using namespace vbc;

namespace {

using S = CompileSettings;

// Maps a row's field name to its member pointer and asks StepRuleOf for the rule. An unknown name
// gives nullptr, which step and pointWhateverTheLocale report through QVERIFY2.
const StepRule* ruleNamed(const QString& name)
{
    static const QHash<QString, CustomValue S::*> fields = {
        {"Threads", &S::Threads},         {"LightData", &S::LightData},
        {"TexData", &S::TexData},         {"BrushUnion", &S::BrushUnion},
        {"MaxNodeSize", &S::MaxNodeSize}, {"SubDivide", &S::SubDivide},
        {"Bounce", &S::Bounce},           {"Chop", &S::Chop},
        {"DScale", &S::DScale},           {"Gamma", &S::Gamma},
        {"MaxLight", &S::MaxLight},       {"Scale", &S::Scale},
        {"TexChop", &S::TexChop},         {"Sky", &S::Sky},
        {"Smooth", &S::Smooth},           {"FallOff", &S::FallOff}};
    return fields.contains(name) ? StepRuleOf(fields.value(name)) : nullptr;
}

// What a test row writes when no click changes the text.
const QString kNoChange = QStringLiteral("(no change)");

// Builds click strings too long to type, for example repeated('-', 20) for twenty "-" clicks.
QString repeated(QChar click, int times)
{
    return QString(times, click);
}

// The text after the clicks that `clicks` spells with "-" and "+", each reading the text the one before
// left, as a box hands its text to every click afresh.
QString clicked(const StepRule& rule, const QString& text, const QString& clicks, bool custom)
{
    // A click that returns nothing keeps the text, and later clicks read it again. For BrushUnion
    // "95" with "++", the first click gives "100" and the second gives nothing, so the result is
    // "100".
    QString result = text;
    bool changed = false;
    for (const QChar click : clicks) {
        // Any character other than '-' counts as Up.
        const StepDirection direction = click == QLatin1Char('-') ? StepDirection::Down : StepDirection::Up;
        if (const std::optional<QString> next = SteppedText(rule, result, direction, custom)) {
            result = *next;
            changed = true;
        }
    }
    // kNoChange only when no click in the string acted; a change undone by later clicks still
    // returns the text.
    return changed ? result : kNoChange;
}

} // namespace

// The arithmetic behind the "-" and "+" buttons, without a window: the window only hands it the box's text.
class TestStepping : public QObject
{
    Q_OBJECT
private slots:
    // init and cleanup keep and restore the default locale, because pointWhateverTheLocale
    // switches it to German and the next test must not inherit that.
    void init();
    void cleanup();
    void step_data();
    void step();
    void pointWhateverTheLocale_data();
    void pointWhateverTheLocale();

private:
    QLocale m_locale;
};

void TestStepping::init()
{
    m_locale = QLocale();
}

void TestStepping::cleanup()
{
    QLocale::setDefault(m_locale);
}

void TestStepping::step_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("expected");

    // Builds one data row; custom is true unless a row passes false for the default choice.
    auto row = [](const char* name, const char* rule, const QString& text, const QString& clicks,
                  const QString& expected, bool custom = true) {
        QTest::newRow(name) << rule << text << clicks << custom << expected;
    };
    // The bounds of each counter, and a counter's steps from its start text up to them.
    row("Threads: - at 1", "Threads", "1", "-", kNoChange);
    row("Threads: + from 1", "Threads", "1", "+", "2");
    row("Threads: + at 999", "Threads", "999", "+", kNoChange);
    row("LightData: + at 16", "LightData", "16", "+", kNoChange);
    row("LightData: - at 1", "LightData", "1", "-", kNoChange);
    row("TexData: + at start", "TexData", "4096", "+", kNoChange);
    // TexData steps by 1024, so 4096 minus one step is 3072.
    row("TexData: a step of 1024", "TexData", "4096", "-", "3072");
    row("TexData: + after a -", "TexData", "4096", "+-+", "4096");
    // From 4096 the "-" clicks give 3072, 2048 and 1024; the fourth finds the lower bound and does
    // nothing.
    row("TexData: three - reach 1024, a fourth does nothing", "TexData", "4096", "----", "1024");
    row("BrushUnion: + gives 100, then nothing", "BrushUnion", "95", "++", "100");
    // BrushUnion steps by 5: nineteen clicks take 95 down to 0, and the twentieth does nothing.
    row("BrushUnion: 19 - reach 0, a 20th does nothing", "BrushUnion", "95", repeated('-', 20), "0");
    // MaxNodeSize steps by 16, so (1024 - 64) / 16 = 60 clicks reach 64.
    row("MaxNodeSize: 60 - reach 64, the 61st does nothing", "MaxNodeSize", "1024", repeated('-', 61), "64");
    // (8192 - 1024) / 16 = 448 clicks reach 8192, and the 449th does nothing.
    row("MaxNodeSize: + stops at 8192", "MaxNodeSize", "1024", repeated('+', 449), "8192");
    // The bound is tested before the step, and the step is not clamped: 8191 is below 8192, so "+"
    // gives 8191 + 16 = 8207.
    row("MaxNodeSize: + below the bound", "MaxNodeSize", "8191", "+", "8207");
    row("SubDivide: bounds 64 and 512", "SubDivide", "496", "++", "512");
    row("SubDivide: - at 64", "SubDivide", "64", "-", kNoChange);
    row("Bounce: + from 1", "Bounce", "1", "+", "2");
    row("Bounce: - from 1", "Bounce", "1", "-", "0");
    row("Bounce: - at the lower bound", "Bounce", "0", "-", kNoChange);
    row("Bounce: + at the upper bound", "Bounce", "999", "+", kNoChange);
    row("Bounce: bounds 0 and 999", "Bounce", "998", "++", "999");
    row("DScale: bounds 0 and 4", "DScale", "2", "+++", "4");
    row("DScale: - at 0", "DScale", "0", "-", kNoChange);
    row("Smooth: bounds 0 and 359", "Smooth", "358", "++", "359");
    row("Smooth: - at 0", "Smooth", "0", "-", kNoChange);
    row("Chop: bounds 16 and 256", "Chop", "240", "++", "256");
    row("TexChop: bounds 16 and 128", "TexChop", "16", "-", kNoChange);
    row("MaxLight: - at 0", "MaxLight", "0", "-", kNoChange);

    // The decimal counters: tenths without rounding fuzz.
    row("Gamma: tenths", "Gamma", "0.5", "-", "0.4");
    // Four tenths down from 0.5 give 0.1, written without rounding digits.
    row("Gamma: tenths down from 0.5", "Gamma", "0.5", "----", "0.1");
    row("Gamma: no rounding fuzz at 2", "Gamma", "1.9", "+", "2");
    row("Gamma: + at 4.9 gives 5, then nothing", "Gamma", "4.9", "++", "5");
    row("Gamma: - at 0.1 gives 0, then nothing", "Gamma", "0.1", "--", "0");
    row("Scale: + at 4.9 gives 5", "Scale", "4.9", "++", "5");
    row("Scale: - at 0.1 gives 0", "Scale", "0.1", "--", "0");
    row("Sky: a step from 1.0", "Sky", "1.0", "+", "1.1");
    // Ten tenths from 1.0 give "2", written without a trailing ".0".
    row("Sky: ten tenths from 1.0 give 2", "Sky", "1.0", repeated('+', 10), "2");
    // 40 clicks reach 5, and the 41st does nothing.
    row("Sky: 40 tenths from 1.0 give 5, then nothing", "Sky", "1.0", repeated('+', 41), "5");
    row("Sky: down and up again", "Sky", "1.0", "---+++", "1");

    // Typed texts: the number at the head counts, off the grid or not.
    row("Chop: typed 20, -", "Chop", "20", "-", "4");
    // Chop steps by 16 from whatever was typed: 20 + 16 = 36, and 20 - 16 = 4 in the row above,
    // even though 4 lies below the lower bound 16.
    row("Chop: typed 20, +", "Chop", "20", "+", "36");
    // 0.5 lies above Bounce's lower bound 0, so the step of 1 goes to -0.5. The next "-" then
    // finds it below the bound.
    row("Bounce: a typed number off the grid steps past the bound", "Bounce", "0.5", "-", "-0.5");
    row("Bounce: typed 0.5, - twice", "Bounce", "0.5", "--", "-0.5");
    row("Bounce: typed 0.5, - then +", "Bounce", "0.5", "-+", "0.5");
    // 300 already lies at or above MaxLight's upper bound, so "+" does nothing, while "-" in the
    // next row acts.
    row("MaxLight: typed 300, +", "MaxLight", "300", "+", kNoChange);
    row("MaxLight: typed 300, -", "MaxLight", "300", "-", "299");
    // Text with no number at its head reads as 0. For Chop, "+" gives 0 + 16 = 16, and "-" is
    // refused because 0 is not above the bound 16.
    row("Chop: empty reads as 0, + acts", "Chop", "", "+", "16");
    row("Chop: empty reads as 0, - does not", "Chop", "", "-", kNoChange);
    row("Chop: letters, -", "Chop", "abc", "-", kNoChange);
    row("Chop: letters, +", "Chop", "abc", "+", "16");
    // The digits 12 at the head are read and the rest dropped: 12 + 16 = 28.
    row("TexChop: digits at the head count", "TexChop", "12abc", "+", "28");
    row("Gamma: a comma becomes a point first", "Gamma", "0,5", "-", "0.4");
    // 5,0 sits at Gamma's upper bound, so there is no step; the comma is still turned into a
    // point, which counts as a change.
    row("Gamma: a comma goes even at the bound", "Gamma", "5,0", "+", "5.0");
    // In a whole-number field the comma ends the number, so 20,5 reads as 20 and gives 36.
    row("Chop: a comma ends the number of a whole-number field", "Chop", "20,5", "+", "36");

    // With the default chosen nothing changes but a decimal field's comma.
    row("Bounce: default chosen", "Bounce", "5", "+", kNoChange, false);
    // With the default chosen, a decimal field only has its comma turned into a point; with no
    // comma, as in the next row, nothing changes.
    row("Sky: a comma goes with the default chosen", "Sky", "1,5", "+", "1.5", false);
    row("Sky: a point stays with the default chosen", "Sky", "1.5", "+", kNoChange, false);

    // The FallOff toggle ignores the direction.
    row("FallOff: 1 becomes 2", "FallOff", "1", "+", "2");
    row("FallOff: 2 becomes 1, whichever button", "FallOff", "2", "-", "1");
    row("FallOff: two clicks come back", "FallOff", "1", "++", "1");
    // Only the exact text "2" turns into 1; "2 " with a trailing blank is another text and becomes
    // 2.
    row("FallOff: anything but 2 becomes 2", "FallOff", "2 ", "+", "2");
    row("FallOff: already 2 after any text", "FallOff", "7", "+", "2");
    // Even the toggle does nothing while the default is chosen.
    row("FallOff: default chosen", "FallOff", "1", "+", kNoChange, false);
}

void TestStepping::step()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QString, clicks);
    QFETCH(bool, custom);
    QFETCH(QString, expected);

    const StepRule* found = ruleNamed(rule);
    QVERIFY2(found, qPrintable(rule));
    QCOMPARE(clicked(*found, text, clicks, custom), expected);
}

// The result is written with "." whatever the user's number format: a comma would be read back as the
// end of the number and silently cut the value.
void TestStepping::pointWhateverTheLocale_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Scale: + from 1.0") << "Scale"
                                       << "1.0"
                                       << "+"
                                       << "1.1";
    QTest::newRow("Scale: + twice from 1.0") << "Scale"
                                             << "1.0"
                                             << "++"
                                             << "1.2";
    QTest::newRow("Gamma: - from 0.5") << "Gamma"
                                       << "0.5"
                                       << "-"
                                       << "0.4";
    QTest::newRow("Gamma: every later click") << "Gamma"
                                              << "0.5"
                                              << "---"
                                              << "0.2";
    // A whole-number field keeps a point in the typed text: 32.5 + 16 = 48.5, written with a
    // point.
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

void TestStepping::pointWhateverTheLocale()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QString, clicks);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Makes sure the locale really uses a comma, so the point in each result shows it is not taken
    // from the locale.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    const StepRule* found = ruleNamed(rule);
    QVERIFY2(found, qPrintable(rule));
    QCOMPARE(clicked(*found, text, clicks, true), expected);
}

QTEST_APPLESS_MAIN(TestStepping)
#include "test_stepping.moc"
