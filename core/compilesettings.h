#pragma once

#include <QString>
#include <QStringList>

namespace vbc {

// A Default/Custom pair and its texts. The texts are kept while the pair is on its default, and
// count again once custom is selected again.
struct CustomValue
{
    bool custom{};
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

// The map's name before any source map is named: the caption of the hidden label that holds it.
inline constexpr char kStartMapName[] = "Label33";

// The map's name that a source map path gives: the file's name without its folder and without ".map" (in
// any case). The tools, the map copy and the compiled map all take this name; the start name where the
// path names no file.
QString MapNameOf(const QString& sourceMapPath);

// Every value the actions read. A record starts from the values the window starts from: those of the
// options from their rows in the switch tables (toollines.cpp), the others from here. Enumerations follow
// the element order of their option buttons.
struct CompileSettings
{
    CompileSettings();

    // General
    QString SourceMapPath;
    bool Chart{};
    bool Estimate{};
    bool Verbose{};
    bool NoInfo{};
    bool NoLog{};
    vbc::Priority Priority{};
    vbc::DeveloperLevel DeveloperLevel{};
    CustomValue Threads;
    CustomValue LightData;
    CustomValue TexData;
    bool RunMapAfterCompile = false; // the game is started on the map after a good compile

    // CSG
    bool CsgNoClip{};
    bool NoClipEconomy{};
    bool CsgNoNullTex{};
    bool NoSkyClip{};
    bool NoWadTextures{};
    bool OnlyEnts{};
    bool WadAutoDetect{};
    CustomValue BrushUnion;
    vbc::ClipType ClipType{};
    CustomValue Tiny;
    QString HullFile;
    QString NullFile;
    QString WadCfgFile;
    QString WadConfig;
    QList<WadInclude> WadIncludes;

    // BSP
    bool LeakOnly{};
    bool NoOpt{};
    bool BspNoClip{};
    bool NoFill{};
    bool BspNoNullTex{};
    bool NoTJunc{};
    CustomValue MaxNodeSize;
    CustomValue SubDivide;

    // VIS
    bool PerformVis = true;
    vbc::VisLevel VisLevel{};
    CustomValue MaxDistance;

    // RAD
    bool PerformRad = true;
    bool Circus{};
    bool CustomShadow{};
    bool Dump{};
    bool Incremental{};
    bool NoDiffuse{};
    bool NoDynBounce{};
    bool NoLerp{};
    bool NoMatrix{};
    bool NoOpaque{};
    bool NoSkyFix{};
    bool NoSpotPoints{};
    bool RGBTransfers{};
    bool Sparse{};
    bool NoTexScale{};
    vbc::RadQuality RadQuality{};
    CustomValue Bounce;
    CustomValue Chop;
    CustomValue DLight;
    CustomValue DScale;
    CustomValue Fade;
    CustomValue FallOff;
    CustomValue Gamma;
    CustomValue MaxLight;
    CustomValue Scale;
    CustomValue TexChop;
    CustomValue Sky;
    CustomValue Smooth;
    CustomValue Ambient;
    CustomValue ColourGamma;
    CustomValue ColourJitter;
    CustomValue ColourScale;
    CustomValue Jitter;
    CustomValue SoftLight;
    CustomValue Coring;
    QString LightsFile;

    // Paths
    QString GameExecutable;
    QString GameParameters = QString::fromLatin1(kStartGameParameters);
    QString MapFilesFolder;
    QString WadFilesFolder;
    QString CompiledMapsFolder;

    // The base name of the source map (MapNameOf), which the hidden label shows.
    QString MapName = QString::fromLatin1(kStartMapName);
};

} // namespace vbc
