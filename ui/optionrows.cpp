/*
 * Defines, once, every option row of the tabs: where it stands, the tab and for RAD also the page
 * and column, and which controls make it, a check box, a choice, a Default/Custom pair with value
 * boxes and buttons, a file row or a text row. Each row binds its controls to a CompileSettings
 * field by member pointer and gives the object names the controls are made with. The rows of one
 * place follow one another in the list. CustomPairs and FindCustomPair search this same static
 * list, so the pointers they hand out stay valid for the rest of the run.
 */
#include "ui/optionrows.h"

namespace vbc {

namespace {

using S = CompileSettings;

// The captions of a pair's two choices: the pairs on the General, CSG, BSP and VIS tabs use the
// custom caption with a colon and every RAD pair the one without, while some pairs replace the
// default caption with their own, such as "Automatic" or "Off (Default)".
constexpr const char* kDefault = "Default";
constexpr const char* kCustomColon = "Custom:";
constexpr const char* kCustom = "Custom";

// A tab alone places rows on a page with one column of rows; the wad list on the CSG page is built
// apart from them.
constexpr Place kGeneral{Tab::General};
constexpr Place kCsg{Tab::Csg};
constexpr Place kBsp{Tab::Bsp};
constexpr Place kVis{Tab::Vis};
// RAD places name a page and a column by index: page 0 holds a left column, 0, and a right one, 1;
// page 1 holds one column. These are the places the RAD page builders ask for.
constexpr Place kRadPage1Left{Tab::Rad, 0, 0};
constexpr Place kRadPage1Right{Tab::Rad, 0, 1};
constexpr Place kRadPage2{Tab::Rad, 1, 0};

} // namespace

// The list is built on the first call and every later call returns the same object; C++ runs that
// first construction once even where several threads call at the same time. Rows are never added
// or removed after that, so the address of a row, or of the control set inside it, stays fixed. A
// pair gives one value box per component: Ambient and the other colour pairs on RAD page 2 take
// three, r, g and b, and SoftLight four, adding d. A pair whose button list is empty, such as
// Tiny, MaxDistance, DLight, Fade or Coring, names no buttons.
const QList<OptionRow>& OptionRows()
{
    // Captions are kept whole, blanks included: runs of two or more blanks part a caption into the name,
    // description and default that its column lines up.
    // clang-format off
    static const QList<OptionRow> rows = {
        // General
        {kGeneral, CheckRow{&S::Chart, "Check1(0)", "Chart           (Display bsp statitics)                                      (Default Off)"}},
        {kGeneral, CheckRow{&S::Estimate, "Check1(1)", "Estimate      (Display estimated time during compile)          (Default On)"}},
        {kGeneral, CheckRow{&S::Verbose, "Check1(2)", "Verbose      (Compile with verbose messages)                   (Default Off)"}},
        {kGeneral, CheckRow{&S::NoInfo, "Check1(3)", "NoInfo        (Do not show tool configuration information)   (Default Off)"}},
        {kGeneral, CheckRow{&S::NoLog, "Check1(4)", "NoLog        (Don't generate the compile logfiles)               (Default Off)"}},
        {kGeneral, ChoiceRow{ChoiceOf<&S::Priority>(), "Option1", {"Low", "Normal", "High"}, "Priority Level:",
            " (Run program an altered priority level)            (Default Normal)"}},
        {kGeneral, ChoiceRow{ChoiceOf<&S::DeveloperLevel>(), "Option3", {"Off", "Error", "Warning", "Info", "Fluff", "Spam", "MegaSpam"},
            "Developer Msg:", "(Compile with developer message)             (Default Off)"}},
        {kGeneral, CustomPair{&S::Threads,      "Option2",  {"Text2"},  {"Command7", "Command8"},   false, "Automatic",     kCustomColon, nullptr,
            "Threads:", "(Manually specify the number of threads to run)"}},
        {kGeneral, CustomPair{&S::LightData,    "Option4",  {"Text3"},  {"Command9", "Command10"},  false, kDefault,        kCustomColon, "Mb",
            "LightData:", "(Set custom lightdata maximum (Mb))"}},
        {kGeneral, CustomPair{&S::TexData,      "Option5",  {"Text4"},  {"Command11", "Command12"}, false, kDefault,        kCustomColon, "Kb",
            "TexData:", "(Alter maximum texture memory limit (in Kb))"}},
        // CSG, its left column; the wad include list stands right of the check boxes
        {kCsg, CheckRow{&S::CsgNoClip, "Check2(0)", "NoClip                    (Don't create clipping hull)                                              (Default Off)"}},
        {kCsg, CheckRow{&S::NoClipEconomy, "Check2(1)", "NoClipEconomy     (Disables redundant clipnode stripping)                          (Default Off)"}},
        {kCsg, CheckRow{&S::CsgNoNullTex, "Check2(2)", "NoNullTex             (Disables NULL texture stripping)                                    (Default Off)"}},
        {kCsg, CheckRow{&S::NoSkyClip, "Check2(3)", "NoSkyClip             (Disable automatic clipping of SKY brushes)                   (Default Off)"}},
        {kCsg, CheckRow{&S::NoWadTextures, "Check2(4)", "NoWadTextures    (Include all used textures into bsp)                                 (Default Off)"}},
        {kCsg, CheckRow{&S::OnlyEnts, "Check2(5)", "OnlyEnts               (Do an entity update from .map to .bsp)                          (Default Off)"}},
        {kCsg, CheckRow{&S::WadAutoDetect, "Check2(6)", "WadAutoDetect    (Enable automatic wad detection)                                  (Default On)"}},
        {kCsg, CustomPair{&S::BrushUnion,   "Option6",  {"Text10"}, {"Command13", "Command14"}, false, "Off (Default)", kCustomColon, "%",
            "BrushUnion:                (Threshold to warn about overlapping brushes (in %))"}},
        {kCsg, ChoiceRow{ChoiceOf<&S::ClipType>(), "Option7", {"Legacy (Default)", "Smallest", "Normalized", "Simple", "Precise"},
            "ClipType:                    (Select the clip hull generation method)"}},
        {kCsg, CustomPair{&S::Tiny,         "Option8",  {"Text13"}, {},                         true,  kDefault,        kCustomColon, nullptr,
            "Tiny:                          (Minimum brush face surface area before it is discarded (in Square Units))"}},
        {kCsg, FileRow{&S::HullFile, "Text11", "Command15", "Command26", "HullFile:                      (Load a custom hullfile)"}},
        {kCsg, FileRow{&S::NullFile, "Text12", "Command16", "Command23",
            "NullFile:                      (Specify a file containing a list of entities to retexture with the NULL texture)"}},
        {kCsg, FileRow{&S::WadCfgFile, "Text14", "Command17", "Command24", "WadCfgFile:              (Manually specifies the path to the wad.cfg file)"}},
        {kCsg, TextRow{&S::WadConfig, "Text15", "Name:", 200,
            "WadConfig:              (Use a custom wad configuration in the wad.cfg custom wad configuration file)"}},
        // BSP
        {kBsp, CheckRow{&S::LeakOnly, "Check3(0)", "LeakOnly         (Run BSP only enough to check for LEAKs)                             (Default Off)"}},
        {kBsp, CheckRow{&S::NoOpt, "Check3(1)", "NoOpt             (Skip plane optimization on output)                                             (Default Off)"}},
        {kBsp, CheckRow{&S::BspNoClip, "Check3(2)", "NoClip             (Don't process the clipping hull (not for final runs))                      (Default Off)"}},
        {kBsp, CheckRow{&S::NoFill, "Check3(3)", "NoFill               (Don't fill outside (will mask LEAKs) (not for final runs))               (Default Off)"}},
        {kBsp, CheckRow{&S::BspNoNullTex, "Check3(4)", "NoNullTex       (Disables NULL texture stripping)                                               (Default Off)"}},
        {kBsp, CheckRow{&S::NoTJunc, "Check3(5)", "NoTJunc         (Don't break edges on t-junctions (not for final runs))                 (Default Off)"}},
        {kBsp, CustomPair{&S::MaxNodeSize,  "Option9",  {"Text16"}, {"Command31", "Command30"}, false, kDefault,        kCustomColon, nullptr,
            "MaxNodeSize:       (Sets the maximum portal node size)"}},
        {kBsp, CustomPair{&S::SubDivide,    "Option10", {"Text17"}, {"Command33", "Command32"}, false, kDefault,        kCustomColon, nullptr,
            "SubDivide:             (Sets the face subdivide size)"}},
        // VIS, under its "Perform Vis" box
        {kVis, ChoiceRow{ChoiceOf<&S::VisLevel>(), "Option11", {"Fast", "Normal", "Full"},
            "Compiling Level:     (Fast and Normal For Testing Purposes, Full For Final Releases)"}},
        {kVis, CustomPair{&S::MaxDistance,  "Option12", {"Text18"}, {},                         true,  kDefault,        kCustomColon, nullptr,
            "MaxDistance:         (Set the maximum visibility distance (in units))"}},
        // RAD, page 1, left column
        {kRadPage1Left, CheckRow{&S::Circus, "Check6(0)", "Circus                      (Enable 'circus' mode for locating unlit lightmaps)               (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::CustomShadow, "Check6(1)", "CustomShadow       (Enable custom shadows for bounced light)                       (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::Dump, "Check6(2)", "Dump                      (Dumps light patches to a file for hlrad debugging info)       (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::Incremental, "Check6(3)", "Incremental             (Use or create an incremental transfer list file)                     (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoDiffuse, "Check6(4)", "NoDiffuse                (Disables light_environment diffuse hack)                           (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoDynBounce, "Check6(5)", "NoDynBounce        (Turn off bounces for dyanmic lights)                                  (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoLerp, "Check6(6)", "NoLerp                    (Disable three multi-point interpolation for blending)            (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoMatrix, "Check6(7)", "NoMatrix                  (Disable usage of vismatrix entirely)                                    (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoOpaque, "Check6(8)", "NoOpaque              (Disable all entities using zhlt_lightflags 2 to block light)      (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoSkyFix, "Check6(9)", "NoSkyFix                (Disable light_environment being global)                             (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoSpotPoints, "Check6(10)", "NoSpotPoints          (Disables light_spot spherical point sources)                       (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::RGBTransfers, "Check6(11)", "RGBTransfers         (Enables RGB Transfers (for custom shadows))                  (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::Sparse, "Check6(12)", "Sparse                    (Enable low memory vismatrix algorithm)                              (Default Off)"}},
        {kRadPage1Left, CheckRow{&S::NoTexScale, "Check6(13)", "NoTexScale:          (Do not scale radiosity patches with texture scale)              (Default Off)"}},
        {kRadPage1Left, ChoiceRow{ChoiceOf<&S::RadQuality>(), "Option13", {"Normal", "Extra"},
            "Compiling Quality:     (Normal For Testing Purposes, Extra For Final Releases)"}},
        {kRadPage1Left, CustomPair{&S::Bounce,       "Option14", {"Text20"}, {"Command28", "Command27"}, true,  kDefault,        kCustom,      nullptr,
            "Bounce:                       (Set number of radiosity bounces)"}},
        {kRadPage1Left, CustomPair{&S::Chop,         "Option15", {"Text19"}, {"Command29", "Command25"}, true,  kDefault,        kCustom,      nullptr,
            "Chop:                           (Set radiosity patch size for normal textures)"}},
        // RAD, page 1, right column
        {kRadPage1Right, CustomPair{&S::DLight,       "Option17", {"Text21"}, {},                         true,  kDefault,        kCustom,      nullptr,
            "DLight:      (Set direct lighting threshold)"}},
        {kRadPage1Right, CustomPair{&S::DScale,       "Option18", {"Text22"}, {"Command35", "Command34"}, false, kDefault,        kCustom,      nullptr,
            "DScale:     (Set direct lighting scale)"}},
        {kRadPage1Right, CustomPair{&S::Fade,         "Option19", {"Text23"}, {},                         true,  kDefault,        kCustom,      nullptr,
            "Fade:         (Set global fade (larger values = shorter lights))"}},
        {kRadPage1Right, CustomPair{&S::FallOff,      "Option20", {"Text24"}, {"Command37"},              false, kDefault,        kCustom,      nullptr,
            "FallOff:       (Set global falloff mode (1 = inv linear, 2 = inv square))"}},
        {kRadPage1Right, CustomPair{&S::Gamma,        "Option16", {"Text25"}, {"Command38", "Command36"}, false, kDefault,        kCustom,      nullptr,
            "Gamma:     (Set global gamma value)"}},
        {kRadPage1Right, CustomPair{&S::MaxLight,     "Option21", {"Text26"}, {"Command40", "Command39"}, true,  kDefault,        kCustom,      nullptr,
            "MaxLight:   (Set maximum light intensity value)"}},
        {kRadPage1Right, CustomPair{&S::Scale,        "Option22", {"Text27"}, {"Command41", "Command42"}, false, kDefault,        kCustom,      nullptr,
            "Scale:        (Set global light scaling value)"}},
        {kRadPage1Right, CustomPair{&S::TexChop,      "Option23", {"Text28"}, {"Command43", "Command44"}, true,  kDefault,        kCustom,      nullptr,
            "TexChop:   (Set radiosity patch size for texture light faces)"}},
        {kRadPage1Right, CustomPair{&S::Sky,          "Option24", {"Text29"}, {"Command45", "Command46"}, false, kDefault,        kCustom,      nullptr,
            "Sky:           (Set radiosity patch size for texture light faces)"}},
        {kRadPage1Right, CustomPair{&S::Smooth,       "Option25", {"Text30"}, {"Command47", "Command48"}, true,  kDefault,        kCustom,      "\xC2\xB0",
            "Smooth:     (Set smoothing threshold for blending (in degrees))"}},
        // RAD, page 2
        {kRadPage2, CustomPair{&S::Ambient,      "Option26", {"Text31(0)", "Text31(1)", "Text31(2)"},              {"Command49"}, false, kDefault, kCustom, nullptr,
            "Ambient:               (Set ambient world light (0.0 to 1.0, r g b))"}},
        {kRadPage2, CustomPair{&S::ColourGamma,  "Option27", {"Text32(0)", "Text32(1)", "Text32(2)"},              {"Command50"}, false, kDefault, kCustom, nullptr,
            "ColourGamma:      (Sets different gamma values for r, g, b)"}},
        {kRadPage2, CustomPair{&S::ColourJitter, "Option28", {"Text33(0)", "Text33(1)", "Text33(2)"},              {"Command51"}, false, kDefault, kCustom, nullptr,
            "ColourJitter:          (Adds noise, independent colours, for dithering r,g,b)"}},
        {kRadPage2, CustomPair{&S::ColourScale,  "Option29", {"Text34(0)", "Text34(1)", "Text34(2)"},              {"Command52"}, false, kDefault, kCustom, nullptr,
            "ColourScale:        (Sets different lightscale values for r, g ,b)"}},
        {kRadPage2, CustomPair{&S::Jitter,       "Option30", {"Text35(0)", "Text35(1)", "Text35(2)"},              {"Command53"}, false, kDefault, kCustom, nullptr,
            "Jitter:                   (Adds noise, monochromatic, for dithering (r,g,b))"}},
        {kRadPage2, CustomPair{&S::SoftLight,    "Option31", {"Text36(0)", "Text36(1)", "Text36(2)", "Text36(3)"}, {"Command54"}, false, kDefault, kCustom, nullptr,
            "SoftLight:            (Scaling values for backwards-light hack (r,g,b,d))"}},
        {kRadPage2, CustomPair{&S::Coring,       "Option32", {"Text50"}, {},                         true,  kDefault,        kCustom,      nullptr,
            "Coring:                (Set lighting threshold before blackness)"}},
        {kRadPage2, FileRow{&S::LightsFile, "Text37", "Command56", "Command55", "Lights:                (Manually specify a lights.rad file to use)"}},
    };
    // clang-format on
    return rows;
}

// Collects every Default/Custom pair in the order of OptionRows, for code that treats all pairs
// alike.
QList<const CustomPair*> CustomPairs()
{
    // Holds pointers into the static list, so nothing is copied and the pointers outlive this
    // call.
    QList<const CustomPair*> pairs;
    // Walks every row, whatever its place, so the result runs from General's Threads, LightData
    // and TexData through the CSG, BSP and VIS pairs to Coring on RAD page 2, 27 pairs in all.
    for (const OptionRow& row : OptionRows()) {
        // get_if yields null for rows holding any other kind of control, so check boxes, choices,
        // file rows and text rows are passed over.
        if (const auto* pair = std::get_if<CustomPair>(&row.controls))
            pairs << pair;
    }
    // Never empty while the list holds its pairs.
    return pairs;
}

// Finds the pair bound to one CustomValue field by comparing member pointers. Each pair in the
// list has a different field, so the first match is the only one. The parameter's type admits only
// CustomValue fields, so fields of check boxes or choices cannot be passed in.
const CustomPair* FindCustomPair(CustomValue CompileSettings::*field)
{
    // A linear walk of the whole list on every call, in list order.
    for (const OptionRow& row : OptionRows()) {
        // Null for rows that are not pairs, which the next test skips.
        const auto* pair = std::get_if<CustomPair>(&row.controls);
        // Two member pointers are equal only when they name the same member, so the match does not
        // depend on any settings object.
        if (pair && pair->field == field)
            return pair;
    }
    // Returned when no pair holds the field; callers get null rather than a pair of another field.
    return nullptr;
}

} // namespace vbc
