#include "stepping.h"

#include "textnumber.h"

namespace vbc {

namespace {

using S = CompileSettings;

StepRule Counter(const char* name, CustomValue S::*field, double step, double lower, double upper,
                 bool decimal = false)
{
    return {name, field, step, lower, upper, decimal, false};
}

QString PointForComma(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

const QList<StepRule>& StepRules()
{
    static const QList<StepRule> rules = {
        Counter("Threads", &S::Threads, 1, 1, 999),
        Counter("LightData", &S::LightData, 1, 1, 16),
        Counter("TexData", &S::TexData, 1024, 1024, 4096),
        Counter("BrushUnion", &S::BrushUnion, 5, 0, 100),
        Counter("MaxNodeSize", &S::MaxNodeSize, 16, 64, 8192),
        Counter("SubDivide", &S::SubDivide, 16, 64, 512),
        Counter("Bounce", &S::Bounce, 1, 0, 999),
        Counter("Chop", &S::Chop, 16, 16, 256),
        Counter("DScale", &S::DScale, 1, 0, 4),
        Counter("Gamma", &S::Gamma, 0.1, 0, 5, true),
        Counter("MaxLight", &S::MaxLight, 1, 0, 255),
        Counter("Scale", &S::Scale, 0.1, 0, 5, true),
        Counter("TexChop", &S::TexChop, 16, 16, 128),
        Counter("Sky", &S::Sky, 0.1, 0, 5, true),
        Counter("Smooth", &S::Smooth, 1, 0, 359),
        {"FallOff", &S::FallOff, 0, 0, 0, false, true},
    };
    return rules;
}

const StepRule* StepRuleOf(CustomValue CompileSettings::*field)
{
    for (const StepRule& rule : StepRules()) {
        if (rule.field == field)
            return &rule;
    }
    return nullptr;
}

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
        const bool acts = direction == StepDirection::Down ? number > rule.lower : number < rule.upper;
        if (custom && acts) {
            result = NumberToText(direction == StepDirection::Down ? number - rule.step : number + rule.step);
            if (rule.decimal)
                result = PointForComma(result);
        }
    }
    if (result == text)
        return std::nullopt;
    return result;
}

} // namespace vbc
