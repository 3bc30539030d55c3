#include "textnumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vbc {

bool IsFilledIn(const QString& text)
{
    return !text.trimmed().isEmpty();
}

double TextToNumber(const QString& text)
{
    std::string digits;
    digits.reserve(text.size());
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
    if (!anyDigit)
        return 0.0;
    if (at < digits.size() &&
        (digits[at] == 'E' || digits[at] == 'e' || digits[at] == 'D' || digits[at] == 'd')) {
        std::size_t exponent = at + 1;
        std::string part = "e";
        if (exponent < digits.size() && (digits[exponent] == '+' || digits[exponent] == '-'))
            part += digits[exponent++];
        if (digitAt(exponent)) {
            while (digitAt(exponent))
                part += digits[exponent++];
            number += part;
        }
    }

    const char* first = number.data();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large reads as the largest magnitude, too small as zero.
        const bool negative = number.front() == '-';
        const bool huge = number.find("e-") == std::string::npos;
        if (!huge)
            return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    return value;
}

qint16 RoundToWhole(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::nearbyint(value); // the default rounding mode takes halves to even
    if (whole >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (whole <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return static_cast<qint16>(whole);
}

QString NumberToText(double value)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    return QString::number(value, 'g', 15);
}

} // namespace vbc
