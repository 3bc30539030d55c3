#pragma once

#include <QString>
#include <QtGlobal>

namespace vbc {

// The text without its leading and trailing spaces; tabs and other blanks stay.
QString TrimSpaces(const QString& text);

// A text is filled in when something remains after its leading and trailing spaces are removed.
bool IsFilledIn(const QString& text);

// Reads the number at the head of a text: blanks, tabs and line feeds are skipped wherever they stand;
// an optional sign, digits with at most one "." and an optional exponent (E or D). A comma always
// ends the number. A text without a number at its head reads as 0.
double TextToNumber(const QString& text);

// Whether a value, its outer spaces aside, is one number as the compile tools read their switches'
// values: an optional sign, digits with at most one ".", and an optional exponent ("1.5", "-1", ".5",
// "2e3"). A comma, a letter or a second number is not; the tools would read another value than the one
// meant (atoi("abc") is 0, atof("1e5x-3") is 100000).
bool IsToolNumber(const QString& text);

// The nearest whole number, an exact half going to the even neighbour.
qint16 RoundToWhole(double value);

// Writes a number with "." as its decimal point: 15 significant digits, no trailing zeros, no point for a
// whole number, a zero before the point below 1, "-" before negatives.
QString NumberToText(double value);

} // namespace vbc
