/*
 * Reads and writes the numbers in the settings' text boxes: trims spaces, tests whether a value is
 * one number as the tools read it, reads the number at the head of a text, rounds to a 16-bit
 * whole number and writes with "." as the decimal point. TextToNumber builds an ASCII copy and
 * cuts out the sign, digits and exponent by hand. It then hands them to std::from_chars, which
 * does not depend on the locale.
 */
#include "core/textnumber.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vbc {

QString TrimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == u' ')
        ++first;
    while (end > first && text.at(end - 1) == u' ')
        --end;
    return text.sliced(first, end - first);
}

bool IsFilledIn(const QString& text)
{
    return !TrimSpaces(text).isEmpty();
}

bool IsToolNumber(const QString& text)
{
    // Anchored at both ends after trimming, so "1 2" and "1," fail. "5." passes through the first
    // branch with an empty fraction.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(TrimSpaces(text)).hasMatch();
}

namespace {

// The power of ten of the first significant digit of a number written as digits (one "." at most)
// and a decimal exponent: 2 for "123.4", -3 for "0.00123", 1 for "0.1e2". Huge exponents saturate.
long long magnitude(const std::string& digits, long long exponent)
{
    // find gives npos when there is no point, and min turns that into the end of the digits, so
    // "123" has its point after the 3.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    // Digits without any nonzero one stand for zero, whose magnitude is taken as 0.
    const std::size_t first = digits.find_first_not_of("0.");
    if (first == std::string::npos)
        return 0;
    // For "0.00123" the point is at 1 and the first nonzero digit at 4, giving -(4 - 1) = -3. For
    // "123.4" the point is at 3 and the first digit at 0, giving 3 - 0 - 1 = 2.
    const long long place =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    return place + exponent;
}

} // namespace

double TextToNumber(const QString& text)
{
    std::string digits;
    digits.reserve(text.size());
    // Blanks are dropped wherever they stand, so "1 000" reads as 1000. The first character beyond
    // ASCII ends the copy.
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (c.unicode() > 127)
            break;
        digits += char(c.unicode());
    }

    std::size_t at = 0;
    auto digitAt = [&](std::size_t i) { return i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; };
    std::string number;
    if (at < digits.size() && (digits[at] == '+' || digits[at] == '-'))
        number += digits[at++];
    bool anyDigit = false;
    while (digitAt(at)) {
        number += digits[at++];
        anyDigit = true;
    }
    if (at < digits.size() && digits[at] == '.') {
        number += digits[at++];
        while (digitAt(at)) {
            number += digits[at++];
            anyDigit = true;
        }
    }
    // A lone sign or point, or a text such as "e5", has no digit and reads as 0.
    if (!anyDigit)
        return 0.0;
    // The unsigned digits are what magnitude() measures if from_chars finds the value out of
    // range.
    const std::string mantissa = number.substr(number.front() == '+' || number.front() == '-' ? 1 : 0);
    long long exponent = 0;
    if (at < digits.size() &&
        (digits[at] == 'E' || digits[at] == 'e' || digits[at] == 'D' || digits[at] == 'd')) {
        std::size_t next = at + 1;
        // The exponent is always written with "e", so a "D" exponent becomes one that from_chars
        // reads.
        std::string part = "e";
        if (next < digits.size() && (digits[next] == '+' || digits[next] == '-'))
            part += digits[next++];
        // An exponent letter without digits after it, as in "2e" or "2e+", is left out of the
        // number, which then reads as 2.
        if (digitAt(next)) {
            constexpr long long limit = 1'000'000'000'000LL; // far past any double, and no overflow
            while (digitAt(next)) {
                // The exponent is capped at 10^12 while it accumulates, so a long run of digits
                // cannot overflow. from_chars still sees every digit.
                exponent = std::min(limit, exponent * 10 + (digits[next] - '0'));
                part += digits[next++];
            }
            if (part[1] == '-')
                exponent = -exponent;
            number += part;
        }
    }

    const char* first = number.data();
    // std::from_chars takes a leading "-" but not a "+", so the "+" is stepped over.
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of a double: too large reads as the largest magnitude, too small as zero.
        const bool negative = number.front() == '-';
        // "1e400" has magnitude 400 and reads as the largest double. "-1e-400" has magnitude -400
        // and reads as -0.0.
        if (magnitude(mantissa, exponent) < 0)
            return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    return value;
}

qint16 RoundToWhole(double value)
{
    if (std::isnan(value))
        return 0;
    // Rounding comes before clamping: 2.5 gives 2, 3.5 gives 4, 40000 gives 32767 and -40000 gives
    // -32768.
    const double whole = std::nearbyint(value); // the default rounding mode takes halves to even
    if (whole >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (whole <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return static_cast<qint16>(whole);
}

QString NumberToText(double value)
{
    // -0.0 compares equal to 0.0, so this assignment replaces a negative zero with a positive one.
    if (value == 0.0)
        value = 0.0; // no "-0"
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 writes as "0.3". A large number
    // takes an exponent: 1e20 writes as "1e+20".
    return QString::number(value, 'g', 15);
}

} // namespace vbc
