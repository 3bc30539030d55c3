#include "toollines.h"

#include "commandline.h"
#include "files.h"
#include "textnumber.h"

#include <initializer_list>
#include <utility>

namespace vbc {
namespace {

using Flags = std::initializer_list<std::pair<bool, const char*>>;

void appendFlags(QString& line, Flags flags)
{
    for (const auto& [set, text] : flags) {
        if (set)
            line += QLatin1String(text);
    }
}

// A switch with the custom text as it stands, outer blanks included.
void appendUntrimmed(QString& line, const char* option, const CustomValue& value)
{
    if (value.custom)
        line += QLatin1String(option) + value.texts.value(0);
}

void appendTrimmed(QString& line, const char* option, const CustomValue& value)
{
    if (value.custom)
        line += QLatin1String(option) + TrimSpaces(value.texts.value(0));
}

void appendComponents(QString& line, const char* option, const CustomValue& value)
{
    if (!value.custom)
        return;
    QStringList components;
    for (const QString& text : value.texts)
        components << TrimSpaces(text);
    line += QLatin1String(option) + components.join(QLatin1Char(' '));
}

QString quoted(const QString& path)
{
    return QLatin1Char('"') + ScriptQuotedText(path) + QLatin1Char('"');
}

// An optional file switch, written only for a file that exists.
void appendFile(QString& line, const char* option, const QString& path)
{
    if (WritesFileSwitch(path))
        line += QLatin1String(option) + quoted(path);
}

template <typename Choice>
void appendChoice(QString& line, Choice choice, std::initializer_list<const char*> texts)
{
    const char* text = *(texts.begin() + static_cast<int>(choice));
    line += QLatin1String(text);
}

QString commonSwitches(const CompileSettings& s)
{
    QString line;
    appendFlags(line, {{s.Chart, " -chart"},
                       {s.Estimate, " -estimate"},
                       {s.Verbose, " -verbose"},
                       {s.NoInfo, " -noinfo"},
                       {s.NoLog, " -nolog"}});
    appendChoice(line, s.Priority, {" -low", "", " -high"});
    appendTrimmed(line, " -threads ", s.Threads);
    appendChoice(line, s.DeveloperLevel,
                 {"", " -dev 1", " -dev 2", " -dev 3", " -dev 4", " -dev 5", " -dev 6"});
    appendTrimmed(line, " -lightdata ", s.LightData);
    appendTrimmed(line, " -texdata ", s.TexData);
    return line;
}

QString csgSwitches(const CompileSettings& s)
{
    QString line;
    appendFlags(line, {{s.CsgNoClip, " -noclip"},
                       {s.NoClipEconomy, " -noclipeconomy"},
                       {s.CsgNoNullTex, " -nonulltex"},
                       {s.NoSkyClip, " -noskyclip"},
                       {s.NoWadTextures, " -nowadtextures"},
                       {s.OnlyEnts, " -onlyents"},
                       {s.WadAutoDetect, " -wadautodetect"}});
    appendUntrimmed(line, " -brushunion ", s.BrushUnion);
    appendChoice(
        line, s.ClipType,
        {"", " -cliptype smallest", " -cliptype normalized", " -cliptype simple", " -cliptype precise"});
    appendUntrimmed(line, " -tiny ", s.Tiny);
    appendFile(line, " -hullfile ", s.HullFile);
    appendFile(line, " -nullfile ", s.NullFile);
    appendFile(line, " -wadcfgfile ", s.WadCfgFile);
    if (IsFilledIn(s.WadConfig))
        line += QStringLiteral(" -wadconfig ") + s.WadConfig;
    for (const WadInclude& wad : s.WadIncludes)
        line += QStringLiteral(" -wadinclude ") + quoted(wad.path);
    return line;
}

QString bspSwitches(const CompileSettings& s)
{
    QString line;
    appendFlags(line, {{s.LeakOnly, " -leakonly"},
                       {s.NoOpt, " -noopt"},
                       {s.BspNoClip, " -noclip"},
                       {s.NoFill, " -nofill"},
                       {s.BspNoNullTex, " -nonulltex"},
                       {s.NoTJunc, " -notjunc"}});
    appendTrimmed(line, " -maxnodesize ", s.MaxNodeSize);
    appendTrimmed(line, " -subdivide ", s.SubDivide);
    return line;
}

QString visSwitches(const CompileSettings& s)
{
    QString line;
    appendChoice(line, s.VisLevel, {" -fast", "", " -full"});
    appendTrimmed(line, " -maxdistance ", s.MaxDistance);
    return line;
}

QString radSwitches(const CompileSettings& s)
{
    QString line;
    appendFlags(line, {{s.Circus, " -circus"},
                       {s.CustomShadow, " -customshadowwithbounce"},
                       {s.Dump, " -dump"},
                       {s.Incremental, " -incremental"},
                       {s.NoDiffuse, " -nodiffuse"},
                       {s.NoDynBounce, " -nodynbounce"},
                       {s.NoLerp, " -nolerp"},
                       {s.NoMatrix, " -nomatrix"},
                       {s.NoOpaque, " -nopaque"},
                       {s.NoSkyFix, " -noskyfix"},
                       {s.NoSpotPoints, " -nospotpoints"},
                       {s.RGBTransfers, " -rgbtransfers"},
                       {s.Sparse, " -sparse"},
                       {s.NoTexScale, " -notexscale"}});
    appendChoice(line, s.RadQuality, {"", " -extra"});
    const std::initializer_list<std::pair<const char*, const CustomValue*>> trimmed = {
        {" -bounce ", &s.Bounce},   {" -chop ", &s.Chop},         {" -dlight ", &s.DLight},
        {" -dscale ", &s.DScale},   {" -fade ", &s.Fade},         {" -falloff ", &s.FallOff},
        {" -gamma ", &s.Gamma},     {" -maxlight ", &s.MaxLight}, {" -scale ", &s.Scale},
        {" -texchop ", &s.TexChop}, {" -sky ", &s.Sky},           {" -smooth ", &s.Smooth}};
    for (const auto& [option, value] : trimmed)
        appendTrimmed(line, option, *value);
    appendComponents(line, " -ambient ", s.Ambient);
    appendComponents(line, " -colourgamma ", s.ColourGamma);
    appendComponents(line, " -colourjitter ", s.ColourJitter);
    appendComponents(line, " -colourscale ", s.ColourScale);
    appendComponents(line, " -jitter ", s.Jitter);
    appendComponents(line, " -softlight ", s.SoftLight);
    appendTrimmed(line, " -coring ", s.Coring);
    appendFile(line, " -lights ", s.LightsFile);
    return line;
}

} // namespace

bool WritesFileSwitch(const QString& path)
{
    return IsFilledIn(path) && FileExists(path);
}

ToolLines ComposeToolLines(const CompileSettings& settings)
{
    ToolLines lines;
    lines.CommonSwitches = commonSwitches(settings);
    const QString mapArgument = QLatin1Char(' ') + ScriptName(settings.MapName + QStringLiteral(".map"));
    auto toolLine = [&](const char* tool, const QString& own) {
        return QLatin1String(tool) + lines.CommonSwitches + own + mapArgument;
    };
    lines.CsgLine = toolLine("hlcsg.exe", csgSwitches(settings));
    lines.BspLine = toolLine("hlbsp.exe", bspSwitches(settings));
    if (settings.PerformVis)
        lines.VisLine = toolLine("hlvis.exe", visSwitches(settings));
    if (settings.PerformRad)
        lines.RadLine = toolLine("hlrad.exe", radSwitches(settings));
    return lines;
}

} // namespace vbc
