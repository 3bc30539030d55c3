/*
 * Checks the three conversions between text and numbers: TextToNumber reads the number at the head
 * of a text, RoundToWhole turns a double into a whole, and NumberToText writes a double back as
 * text. Each check is a _data method that fills a table of rows and a method of the same name that
 * fetches one row and compares. The rows show the reading skips blanks, tabs and line feeds
 * anywhere, takes E or D as the exponent letter, stops at the first character that cannot continue
 * the number, and gives zero when no digit comes first.
 */
#include "core/textnumber.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace vbc;

class TestTextNumber : public QObject
{
    Q_OBJECT
private slots:
    void textToNumber_data();
    void textToNumber();
    void textToNumberBeyondRange_data();
    void textToNumberBeyondRange();
    void roundToWhole_data();
    void roundToWhole();
    void numberToText_data();
    void numberToText();
};

void TestTextNumber::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("whole") << "42" << 42.0;
    QTest::newRow("decimal") << "0.5" << 0.5;
    QTest::newRow("no leading digit") << ".25" << 0.25;
    QTest::newRow("negative") << "-3.5" << -3.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    // The blanks are skipped wherever they stand, so " 1 2 . 5 " reads as 12.5.
    QTest::newRow("blanks anywhere") << " 1 2 . 5 " << 12.5;
    QTest::newRow("tabs and line feeds") << "\t1\n0" << 10.0;
    QTest::newRow("exponent E") << "1.5E2" << 150.0;
    // D serves as an exponent letter like E: 2 × 10^-1 gives 0.2.
    QTest::newRow("exponent D") << "2d-1" << 0.2;
    // An exponent letter with no digits after it is ignored, and the 3 read before it stands.
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    // A comma is not taken as a decimal mark, so reading stops at it and 32 remains.
    QTest::newRow("comma ends the number") << "32,5" << 32.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("letters after") << "12abc" << 12.0;
    // Nothing is read before the first letter, so the result is zero, as it is for the empty text,
    // a sign alone and a point alone.
    QTest::newRow("letters first") << "abc12" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
}

void TestTextNumber::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(TextToNumber(text), number);
}

void TestTextNumber::textToNumberBeyondRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("whole"); // as a colour dialog rounds it
    // The 400 zeros put the digits beyond the range of a double by their place alone, so the rows
    // check whether the exponent brings them back: "1" and 400 zeros with "e-400" is 10^400 ×
    // 10^-400 = 1.
    const QString zeros(400, u'0');
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("tiny by its digits") << "0." + zeros + "1" << 0.0 << 0;
    QTest::newRow("tiny and negative") << "-0." + zeros + "1" << 0.0 << 0;
    // 10^400 moved down by one place is still 10^399, beyond the largest double, so it reads as
    // that largest value and rounds to 32767.
    QTest::newRow("huge by its digits, small exponent") << "1" + zeros + "e-1" << largest << 32767;
    QTest::newRow("huge and negative") << "-1" + zeros + "e-1" << -largest << -32768;
    QTest::newRow("huge by its digits") << "1" + zeros << largest << 32767;
    QTest::newRow("long digits brought into range") << "1" + zeros + "e-400" << 1.0 << 1;
    QTest::newRow("long fraction brought into range") << "0." + zeros + "25E400" << 0.25 << 0;
    // 255 × 10^-403 moved up by 403 places gives exactly 255.
    QTest::newRow("long fraction, point moved up") << "0." + zeros + "255d+403" << 255.0 << 255;
    QTest::newRow("in range, many zeros") << "0." + QString(300, u'0') + "1" << 1e-301 << 0;
    // The exponent is too large for any whole type, and the reading still ends at the largest
    // magnitude.
    QTest::newRow("huge exponent") << "2e99999999999999999999" << largest << 32767;
    QTest::newRow("tiny exponent") << "2e-99999999999999999999" << 0.0 << 0;
    // A value of zero stays zero whatever its exponent.
    QTest::newRow("all zeros, huge exponent") << "0.000e99999999999999999999" << 0.0 << 0;
}

// Numbers beyond a double read by their value: too large as the largest magnitude, too small as zero.
void TestTextNumber::textToNumberBeyondRange()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(int, whole);
    const double read = TextToNumber(text);
    QCOMPARE(read, number);
    QCOMPARE(RoundToWhole(read), whole);
}

void TestTextNumber::roundToWhole_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");
    // Halves round to the even whole: 0.5 to 0, 1.5 to 2, 178.5 to 178 and 229.5 to 230; -2.5 goes
    // to -2.
    QTest::newRow("0.5 to even") << 0.5 << 0;
    QTest::newRow("1.5 to even") << 1.5 << 2;
    QTest::newRow("229.5") << 229.5 << 230;
    QTest::newRow("178.5") << 178.5 << 178;
    QTest::newRow("127.5") << 127.5 << 128;
    QTest::newRow("below half") << 76.4 << 76;
    QTest::newRow("above half") << 25.6 << 26;
    QTest::newRow("negative half") << -2.5 << -2;
}

void TestTextNumber::roundToWhole()
{
    QFETCH(double, value);
    QFETCH(int, whole);
    QCOMPARE(int(RoundToWhole(value)), whole);
}

void TestTextNumber::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("below one") << 0.4 << "0.4";
    QTest::newRow("negative") << -0.5 << "-0.5";
    // 0.3 - 0.1 is not exactly 0.2 in a double, and the text must still read "0.2".
    QTest::newRow("zero from a subtraction") << (0.1 - 0.1) << "0";
    QTest::newRow("rounding error hidden") << (0.3 - 0.1) << "0.2";
    QTest::newRow("1.9 plus a tenth") << (1.9 + 0.1) << "2";
    QTest::newRow("large whole") << 8192.0 << "8192";
}

void TestTextNumber::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // A German default would write a comma as the decimal mark; resetting to the C locale
    // afterwards keeps it from reaching later rows and tests.
    QLocale::setDefault(QLocale(QLocale::German)); // the separator must not follow the locale
    QCOMPARE(NumberToText(value), text);
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestTextNumber)
#include "test_textnumber.moc"
