#include "ui/custompairs.h"

#include "core/toollines.h"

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
        // General
        {&S::Threads,      "Option2",  {"Text2"},  {"Command7", "Command8"},   false, "Automatic",     kCustomColon, nullptr,
         "Threads:", "(Manually specify the number of threads to run)"},
        {&S::LightData,    "Option4",  {"Text3"},  {"Command9", "Command10"},  false, kDefault,        kCustomColon, "Mb",
         "LightData:", "(Set custom lightdata maximum (Mb))"},
        {&S::TexData,      "Option5",  {"Text4"},  {"Command11", "Command12"}, false, kDefault,        kCustomColon, "Kb",
         "TexData:", "(Alter maximum texture memory limit (in Kb))"},
        // CSG
        {&S::BrushUnion,   "Option6",  {"Text10"}, {"Command13", "Command14"}, false, "Off (Default)", kCustomColon, "%",
         "BrushUnion:                (Threshold to warn about overlapping brushes (in %))"},
        {&S::Tiny,         "Option8",  {"Text13"}, {},                         true,  kDefault,        kCustomColon, nullptr,
         "Tiny:                          (Minimum brush face surface area before it is discarded (in Square Units))"},
        // BSP
        {&S::MaxNodeSize,  "Option9",  {"Text16"}, {"Command31", "Command30"}, false, kDefault,        kCustomColon, nullptr,
         "MaxNodeSize:       (Sets the maximum portal node size)"},
        {&S::SubDivide,    "Option10", {"Text17"}, {"Command33", "Command32"}, false, kDefault,        kCustomColon, nullptr,
         "SubDivide:             (Sets the face subdivide size)"},
        // VIS
        {&S::MaxDistance,  "Option12", {"Text18"}, {},                         true,  kDefault,        kCustomColon, nullptr,
         "MaxDistance:         (Set the maximum visibility distance (in units))"},
        // RAD, page 1
        {&S::Bounce,       "Option14", {"Text20"}, {"Command28", "Command27"}, true,  kDefault,        kCustom,      nullptr,
         "Bounce:                       (Set number of radiosity bounces)"},
        {&S::Chop,         "Option15", {"Text19"}, {"Command29", "Command25"}, true,  kDefault,        kCustom,      nullptr,
         "Chop:                           (Set radiosity patch size for normal textures)"},
        {&S::DLight,       "Option17", {"Text21"}, {},                         true,  kDefault,        kCustom,      nullptr,
         "DLight:      (Set direct lighting threshold)"},
        {&S::DScale,       "Option18", {"Text22"}, {"Command35", "Command34"}, false, kDefault,        kCustom,      nullptr,
         "DScale:     (Set direct lighting scale)"},
        {&S::Fade,         "Option19", {"Text23"}, {},                         true,  kDefault,        kCustom,      nullptr,
         "Fade:         (Set global fade (larger values = shorter lights))"},
        {&S::FallOff,      "Option20", {"Text24"}, {"Command37"},              false, kDefault,        kCustom,      nullptr,
         "FallOff:       (Set global falloff mode (1 = inv linear, 2 = inv square))"},
        {&S::Gamma,        "Option16", {"Text25"}, {"Command38", "Command36"}, false, kDefault,        kCustom,      nullptr,
         "Gamma:     (Set global gamma value)"},
        {&S::MaxLight,     "Option21", {"Text26"}, {"Command40", "Command39"}, true,  kDefault,        kCustom,      nullptr,
         "MaxLight:   (Set maximum light intensity value)"},
        {&S::Scale,        "Option22", {"Text27"}, {"Command41", "Command42"}, false, kDefault,        kCustom,      nullptr,
         "Scale:        (Set global light scaling value)"},
        {&S::TexChop,      "Option23", {"Text28"}, {"Command43", "Command44"}, true,  kDefault,        kCustom,      nullptr,
         "TexChop:   (Set radiosity patch size for texture light faces)"},
        {&S::Sky,          "Option24", {"Text29"}, {"Command45", "Command46"}, false, kDefault,        kCustom,      nullptr,
         "Sky:           (Set radiosity patch size for texture light faces)"},
        {&S::Smooth,       "Option25", {"Text30"}, {"Command47", "Command48"}, true,  kDefault,        kCustom,      "\xC2\xB0",
         "Smooth:     (Set smoothing threshold for blending (in degrees))"},
        // RAD, page 2
        {&S::Ambient,      "Option26", {"Text31(0)", "Text31(1)", "Text31(2)"},              {"Command49"}, false, kDefault, kCustom, nullptr,
         "Ambient:               (Set ambient world light (0.0 to 1.0, r g b))"},
        {&S::ColourGamma,  "Option27", {"Text32(0)", "Text32(1)", "Text32(2)"},              {"Command50"}, false, kDefault, kCustom, nullptr,
         "ColourGamma:      (Sets different gamma values for r, g, b)"},
        {&S::ColourJitter, "Option28", {"Text33(0)", "Text33(1)", "Text33(2)"},              {"Command51"}, false, kDefault, kCustom, nullptr,
         "ColourJitter:          (Adds noise, independent colours, for dithering r,g,b)"},
        {&S::ColourScale,  "Option29", {"Text34(0)", "Text34(1)", "Text34(2)"},              {"Command52"}, false, kDefault, kCustom, nullptr,
         "ColourScale:        (Sets different lightscale values for r, g ,b)"},
        {&S::Jitter,       "Option30", {"Text35(0)", "Text35(1)", "Text35(2)"},              {"Command53"}, false, kDefault, kCustom, nullptr,
         "Jitter:                   (Adds noise, monochromatic, for dithering (r,g,b))"},
        {&S::SoftLight,    "Option31", {"Text36(0)", "Text36(1)", "Text36(2)", "Text36(3)"}, {"Command54"}, false, kDefault, kCustom, nullptr,
         "SoftLight:            (Scaling values for backwards-light hack (r,g,b,d))"},
        {&S::Coring,       "Option32", {"Text50"}, {},                         true,  kDefault,        kCustom,      nullptr,
         "Coring:                (Set lighting threshold before blackness)"},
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

PairKind KindOf(const CustomPair& pair)
{
    if (pair.boxes.size() > 1)
        return PairKind::ColourRow;
    const StepRule* step = StepRuleOf(pair.field);
    if (!step)
        return PairKind::Typed;
    if (step->toggle)
        return PairKind::Toggled;
    return pair.alsoTyped ? PairKind::TypedAndStepped : PairKind::Stepped;
}

void ApplyPairState(const FormFields::Pair& pair, bool custom)
{
    const bool typing = custom && BoxTakesTyping(KindOf(*pair.entry));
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
