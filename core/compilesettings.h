#pragma once

#include <QString>
#include <QStringList>

namespace vbc {

// A Default/Custom pair and its texts. The texts are kept while the pair is on its default, and
// count again once custom is selected again.
struct CustomValue
{
    bool custom = false;
    QStringList texts;
};

enum class Priority { Low, Normal, High };
enum class DeveloperLevel { Off, Error, Warning, Info, Fluff, Spam, MegaSpam };
enum class ClipType { Legacy, Smallest, Normalized, Simple, Precise };
enum class VisLevel { Fast, Normal, Full };
enum class RadQuality { Normal, Extra };

// One wad include: the file title shown in the list and the full path given to the tool.
struct WadInclude
{
    QString title;
    QString path;
};

// What the game is started with until the user changes it; the paths file keeps the user's own.
inline constexpr char kStartGameParameters[] = "-console -dev -game cstrike";

// Every value the actions read, with the values the window starts from. Enumerations follow the
// element order of their option buttons.
struct CompileSettings
{
    // General
    QString SourceMapPath;
    bool Chart = false;
    bool Estimate = true;
    bool Verbose = false;
    bool NoInfo = false;
    bool NoLog = false;
    vbc::Priority Priority = vbc::Priority::Normal;
    vbc::DeveloperLevel DeveloperLevel = vbc::DeveloperLevel::Off;
    CustomValue Threads{false, {QStringLiteral("1")}};
    CustomValue LightData{false, {QStringLiteral("6")}};
    CustomValue TexData{false, {QStringLiteral("4096")}};

    // CSG
    bool CsgNoClip = false;
    bool NoClipEconomy = false;
    bool CsgNoNullTex = false;
    bool NoSkyClip = false;
    bool NoWadTextures = false;
    bool OnlyEnts = false;
    bool WadAutoDetect = true;
    CustomValue BrushUnion{false, {QStringLiteral("95")}};
    vbc::ClipType ClipType = vbc::ClipType::Legacy;
    CustomValue Tiny{false, {QStringLiteral("0.5")}};
    QString HullFile;
    QString NullFile;
    QString WadCfgFile;
    QString WadConfig;
    QList<WadInclude> WadIncludes;

    // BSP
    bool LeakOnly = false;
    bool NoOpt = false;
    bool BspNoClip = false;
    bool NoFill = false;
    bool BspNoNullTex = false;
    bool NoTJunc = false;
    CustomValue MaxNodeSize{false, {QStringLiteral("1024")}};
    CustomValue SubDivide{false, {QStringLiteral("240")}};

    // VIS
    bool PerformVis = true;
    vbc::VisLevel VisLevel = vbc::VisLevel::Normal;
    CustomValue MaxDistance{false, {QStringLiteral("4096")}};

    // RAD
    bool PerformRad = true;
    bool Circus = false;
    bool CustomShadow = false;
    bool Dump = false;
    bool Incremental = false;
    bool NoDiffuse = false;
    bool NoDynBounce = false;
    bool NoLerp = false;
    bool NoMatrix = false;
    bool NoOpaque = false;
    bool NoSkyFix = false;
    bool NoSpotPoints = false;
    bool RGBTransfers = false;
    bool Sparse = false;
    bool NoTexScale = false;
    vbc::RadQuality RadQuality = vbc::RadQuality::Normal;
    CustomValue Bounce{false, {QStringLiteral("1")}};
    CustomValue Chop{false, {QStringLiteral("64")}};
    CustomValue DLight{false, {QStringLiteral("25")}};
    CustomValue DScale{false, {QStringLiteral("2")}};
    CustomValue Fade{false, {QStringLiteral("1")}};
    CustomValue FallOff{false, {QStringLiteral("1")}};
    CustomValue Gamma{false, {QStringLiteral("0.5")}};
    CustomValue MaxLight{false, {QStringLiteral("255")}};
    CustomValue Scale{false, {QStringLiteral("1.0")}};
    CustomValue TexChop{false, {QStringLiteral("32")}};
    CustomValue Sky{false, {QStringLiteral("1.0")}};
    CustomValue Smooth{false, {QStringLiteral("50")}};
    CustomValue Ambient{false, {QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("0.0")}};
    CustomValue ColourGamma{false, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    CustomValue ColourJitter{false, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    CustomValue ColourScale{false, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    CustomValue Jitter{false, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    CustomValue SoftLight{
        false, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    CustomValue Coring{false, {QStringLiteral("0")}};
    QString LightsFile;

    // Paths
    QString GameExecutable;
    QString GameParameters = QString::fromLatin1(kStartGameParameters);
    QString MapFilesFolder;
    QString WadFilesFolder;
    QString CompiledMapsFolder;

    // The base name of the last map picked; the hidden label's caption until then.
    QString MapName = QStringLiteral("Label33");
};

} // namespace vbc
