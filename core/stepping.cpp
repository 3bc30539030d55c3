/*
 * Works out the text that one click of a Default/Custom value's button leaves, from the rule and
 * the box's current text alone.
 */
#include "core/stepping.h"

#include "core/textnumber.h"

namespace vbc {

namespace {

QString PointForComma(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

std::optional<QString> SteppedText(const StepRule& rule, const QString& text, StepDirection direction,
                                   bool custom)
{
    QString result = text;
    if (rule.toggle) {
        if (custom)
            result = text == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("2");
    } else {
        if (rule.decimal)
            result = PointForComma(result);
        const double number = TextToNumber(result);
        // The bound is tested on the number before the step. For BrushUnion, Counter(5, 0, 100), a
        // "+" from 97 acts because 97 < 100 and gives 102.
        const bool acts = direction == StepDirection::Down ? number > rule.lower : number < rule.upper;
        if (custom && acts) {
            result = NumberToText(direction == StepDirection::Down ? number - rule.step : number + rule.step);
            if (rule.decimal)
                result = PointForComma(result);
        }
    }
    // A decimal rule turns commas into points even when `custom` is off, so "1,5" still comes back
    // as "1.5". Only a text that stays exactly as it was gives nothing.
    if (result == text)
        return std::nullopt;
    return result;
}

} // namespace vbc
