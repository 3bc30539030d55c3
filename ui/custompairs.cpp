#include "custompairs.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace vbc {

namespace {

using S = CompileSettings;

constexpr const char* kDefault = "Default";
constexpr const char* kCustomColon = "Custom:";
constexpr const char* kCustom = "Custom";

bool BoxTakesTyping(PairKind kind)
{
    return kind == PairKind::Typed || kind == PairKind::TypedAndStepped;
}

} // namespace

const QList<CustomPair>& CustomPairs()
{
    // clang-format off
    static const QList<CustomPair> pairs = {
        {"Option2",  &S::Threads,      {"Text2"},  {"Command7", "Command8"},   PairKind::Stepped,         "Automatic",     kCustomColon},
        {"Option4",  &S::LightData,    {"Text3"},  {"Command9", "Command10"},  PairKind::Stepped,         kDefault,        kCustomColon},
        {"Option5",  &S::TexData,      {"Text4"},  {"Command11", "Command12"}, PairKind::Stepped,         kDefault,        kCustomColon},
        {"Option6",  &S::BrushUnion,   {"Text10"}, {"Command13", "Command14"}, PairKind::Stepped,         "Off (Default)", kCustomColon},
        {"Option8",  &S::Tiny,         {"Text13"}, {},                         PairKind::Typed,           kDefault,        kCustomColon},
        {"Option9",  &S::MaxNodeSize,  {"Text16"}, {"Command31", "Command30"}, PairKind::Stepped,         kDefault,        kCustomColon},
        {"Option10", &S::SubDivide,    {"Text17"}, {"Command33", "Command32"}, PairKind::Stepped,         kDefault,        kCustomColon},
        {"Option12", &S::MaxDistance,  {"Text18"}, {},                         PairKind::Typed,           kDefault,        kCustomColon},
        {"Option14", &S::Bounce,       {"Text20"}, {"Command28", "Command27"}, PairKind::TypedAndStepped, kDefault,        kCustom},
        {"Option15", &S::Chop,         {"Text19"}, {"Command29", "Command25"}, PairKind::TypedAndStepped, kDefault,        kCustom},
        {"Option17", &S::DLight,       {"Text21"}, {},                         PairKind::Typed,           kDefault,        kCustom},
        {"Option18", &S::DScale,       {"Text22"}, {"Command35", "Command34"}, PairKind::Stepped,         kDefault,        kCustom},
        {"Option19", &S::Fade,         {"Text23"}, {},                         PairKind::Typed,           kDefault,        kCustom},
        {"Option20", &S::FallOff,      {"Text24"}, {"Command37"},              PairKind::Toggled,         kDefault,        kCustom},
        {"Option16", &S::Gamma,        {"Text25"}, {"Command38", "Command36"}, PairKind::Stepped,         kDefault,        kCustom},
        {"Option21", &S::MaxLight,     {"Text26"}, {"Command40", "Command39"}, PairKind::TypedAndStepped, kDefault,        kCustom},
        {"Option22", &S::Scale,        {"Text27"}, {"Command41", "Command42"}, PairKind::Stepped,         kDefault,        kCustom},
        {"Option23", &S::TexChop,      {"Text28"}, {"Command43", "Command44"}, PairKind::TypedAndStepped, kDefault,        kCustom},
        {"Option24", &S::Sky,          {"Text29"}, {"Command45", "Command46"}, PairKind::Stepped,         kDefault,        kCustom},
        {"Option25", &S::Smooth,       {"Text30"}, {"Command47", "Command48"}, PairKind::TypedAndStepped, kDefault,        kCustom},
        {"Option26", &S::Ambient,      {"Text31(0)", "Text31(1)", "Text31(2)"},              {"Command49"}, PairKind::ColourRow, kDefault, kCustom},
        {"Option27", &S::ColourGamma,  {"Text32(0)", "Text32(1)", "Text32(2)"},              {"Command50"}, PairKind::ColourRow, kDefault, kCustom},
        {"Option28", &S::ColourJitter, {"Text33(0)", "Text33(1)", "Text33(2)"},              {"Command51"}, PairKind::ColourRow, kDefault, kCustom},
        {"Option29", &S::ColourScale,  {"Text34(0)", "Text34(1)", "Text34(2)"},              {"Command52"}, PairKind::ColourRow, kDefault, kCustom},
        {"Option30", &S::Jitter,       {"Text35(0)", "Text35(1)", "Text35(2)"},              {"Command53"}, PairKind::ColourRow, kDefault, kCustom},
        {"Option31", &S::SoftLight,    {"Text36(0)", "Text36(1)", "Text36(2)", "Text36(3)"}, {"Command54"}, PairKind::ColourRow, kDefault, kCustom},
        {"Option32", &S::Coring,       {"Text50"}, {},                         PairKind::Typed,           kDefault,        kCustom},
    };
    // clang-format on
    return pairs;
}

const CustomPair* FindCustomPair(CustomValue CompileSettings::*field)
{
    for (const CustomPair& pair : CustomPairs()) {
        if (pair.field == field)
            return &pair;
    }
    return nullptr;
}

void ApplyPairState(const FormFields::Pair& pair, bool custom)
{
    const bool typing = custom && BoxTakesTyping(pair.row->kind);
    for (QLineEdit* box : pair.boxes) {
        box->setEnabled(custom);
        box->setReadOnly(!typing);
    }
    for (QAbstractButton* button : pair.buttons)
        button->setEnabled(custom);
}

void InstallCustomPairRule(QObject& context, const QList<FormFields::Pair>& pairs)
{
    for (const FormFields::Pair& pair : pairs) {
        ApplyPairState(pair, false);
        // Element 1 changes whenever the user moves the pair's selection, by mouse or keyboard.
        QObject::connect(pair.custom, &QAbstractButton::toggled, &context,
                         [pair](bool checked) { ApplyPairState(pair, checked); });
    }
}

} // namespace vbc
