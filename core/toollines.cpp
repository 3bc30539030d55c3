#include "toollines.h"

#include "commandline.h"
#include "files.h"
#include "textnumber.h"

namespace vbc {
namespace {

using S = CompileSettings;
using Form = ValueSwitch::Form;

// Calls the one of `visitors` that takes the row's kind.
template <typename... Visitors> struct Visit : Visitors...
{
    using Visitors::operator()...;
};

QString quoted(const QString& path)
{
    return QLatin1Char('"') + ScriptQuotedText(path) + QLatin1Char('"');
}

// What one row adds to a line.
QString written(const ToolSwitch& row, const CompileSettings& s)
{
    return std::visit(
        Visit{
            [&](const FlagSwitch& r) { return s.*r.field ? QString::fromLatin1(r.option) : QString(); },
            [&](const ChoiceSwitch& r) { return QString::fromLatin1(r.texts.value(r.field.get(s), "")); },
            [&](const ValueSwitch& r) {
                const CustomValue& custom = s.*r.field;
                if (!custom.custom)
                    return QString();
                const QLatin1String option(r.option);
                if (r.form == Form::Untrimmed)
                    return option + custom.texts.value(0);
                if (r.form == Form::Trimmed)
                    return option + TrimSpaces(custom.texts.value(0));
                QStringList components;
                for (const QString& text : custom.texts)
                    components << TrimSpaces(text);
                return option + components.join(QLatin1Char(' '));
            },
            [&](const FileSwitch& r) {
                return WritesFileSwitch(s.*r.field) ? QLatin1String(r.option) + quoted(s.*r.field)
                                                    : QString();
            },
            [&](const TextSwitch& r) {
                return IsFilledIn(s.*r.field) ? QLatin1String(r.option) + s.*r.field : QString();
            },
            [&](const WadIncludeSwitch& r) {
                QString line;
                for (const WadInclude& wad : s.WadIncludes)
                    line += QLatin1String(r.option) + quoted(wad.path);
                return line;
            },
        },
        row);
}

QString switches(const QList<ToolSwitch>& table, const CompileSettings& s)
{
    QString line;
    for (const ToolSwitch& row : table)
        line += written(row, s);
    return line;
}

} // namespace

QString ToolName(Tool tool)
{
    static const char* const names[] = {"hlcsg", "hlbsp", "hlvis", "hlrad"};
    return QString::fromLatin1(names[std::size_t(tool)]);
}

QString SwitchText(const ToolSwitch& row, int choiceIndex)
{
    const char* text = std::visit(Visit{[&](const ChoiceSwitch& r) { return r.texts.value(choiceIndex, ""); },
                                        [](const auto& r) { return r.option; }},
                                  row);
    return QString::fromLatin1(text).trimmed();
}

QString SwitchWord(const ToolSwitch& row, int choiceIndex)
{
    return SwitchText(row, choiceIndex).section(QLatin1Char(' '), 0, 0);
}

const QList<ToolSwitch>& CommonSwitchTable()
{
    static const QList<ToolSwitch> table{
        FlagSwitch{" -chart", &S::Chart},
        FlagSwitch{" -estimate", &S::Estimate},
        FlagSwitch{" -verbose", &S::Verbose},
        FlagSwitch{" -noinfo", &S::NoInfo},
        FlagSwitch{" -nolog", &S::NoLog},
        ChoiceSwitch{ChoiceOf<&S::Priority>(), {" -low", "", " -high"}},
        ValueSwitch{" -threads ", &S::Threads},
        ChoiceSwitch{ChoiceOf<&S::DeveloperLevel>(),
                     {"", " -dev 1", " -dev 2", " -dev 3", " -dev 4", " -dev 5", " -dev 6"}},
        ValueSwitch{" -lightdata ", &S::LightData},
        ValueSwitch{" -texdata ", &S::TexData},
    };
    return table;
}

const QList<ToolSwitch>& ToolSwitchTable(Tool tool)
{
    static const QList<ToolSwitch> csg{
        FlagSwitch{" -noclip", &S::CsgNoClip},
        FlagSwitch{" -noclipeconomy", &S::NoClipEconomy},
        FlagSwitch{" -nonulltex", &S::CsgNoNullTex},
        FlagSwitch{" -noskyclip", &S::NoSkyClip},
        FlagSwitch{" -nowadtextures", &S::NoWadTextures},
        FlagSwitch{" -onlyents", &S::OnlyEnts},
        FlagSwitch{" -wadautodetect", &S::WadAutoDetect},
        ValueSwitch{" -brushunion ", &S::BrushUnion, Form::Untrimmed},
        ChoiceSwitch{
            ChoiceOf<&S::ClipType>(),
            {"", " -cliptype smallest", " -cliptype normalized", " -cliptype simple", " -cliptype precise"}},
        ValueSwitch{" -tiny ", &S::Tiny, Form::Untrimmed},
        FileSwitch{" -hullfile ", &S::HullFile},
        FileSwitch{" -nullfile ", &S::NullFile},
        FileSwitch{" -wadcfgfile ", &S::WadCfgFile},
        TextSwitch{" -wadconfig ", &S::WadConfig},
        WadIncludeSwitch{" -wadinclude "},
    };
    static const QList<ToolSwitch> bsp{
        FlagSwitch{" -leakonly", &S::LeakOnly},         FlagSwitch{" -noopt", &S::NoOpt},
        FlagSwitch{" -noclip", &S::BspNoClip},          FlagSwitch{" -nofill", &S::NoFill},
        FlagSwitch{" -nonulltex", &S::BspNoNullTex},    FlagSwitch{" -notjunc", &S::NoTJunc},
        ValueSwitch{" -maxnodesize ", &S::MaxNodeSize}, ValueSwitch{" -subdivide ", &S::SubDivide},
    };
    static const QList<ToolSwitch> vis{
        ChoiceSwitch{ChoiceOf<&S::VisLevel>(), {" -fast", "", " -full"}},
        ValueSwitch{" -maxdistance ", &S::MaxDistance},
    };
    static const QList<ToolSwitch> rad{
        FlagSwitch{" -circus", &S::Circus},
        FlagSwitch{" -customshadowwithbounce", &S::CustomShadow},
        FlagSwitch{" -dump", &S::Dump},
        FlagSwitch{" -incremental", &S::Incremental},
        FlagSwitch{" -nodiffuse", &S::NoDiffuse},
        FlagSwitch{" -nodynbounce", &S::NoDynBounce},
        FlagSwitch{" -nolerp", &S::NoLerp},
        FlagSwitch{" -nomatrix", &S::NoMatrix},
        FlagSwitch{" -nopaque", &S::NoOpaque},
        FlagSwitch{" -noskyfix", &S::NoSkyFix},
        FlagSwitch{" -nospotpoints", &S::NoSpotPoints},
        FlagSwitch{" -rgbtransfers", &S::RGBTransfers},
        FlagSwitch{" -sparse", &S::Sparse},
        FlagSwitch{" -notexscale", &S::NoTexScale},
        ChoiceSwitch{ChoiceOf<&S::RadQuality>(), {"", " -extra"}},
        ValueSwitch{" -bounce ", &S::Bounce},
        ValueSwitch{" -chop ", &S::Chop},
        ValueSwitch{" -dlight ", &S::DLight},
        ValueSwitch{" -dscale ", &S::DScale},
        ValueSwitch{" -fade ", &S::Fade},
        ValueSwitch{" -falloff ", &S::FallOff},
        ValueSwitch{" -gamma ", &S::Gamma},
        ValueSwitch{" -maxlight ", &S::MaxLight},
        ValueSwitch{" -scale ", &S::Scale},
        ValueSwitch{" -texchop ", &S::TexChop},
        ValueSwitch{" -sky ", &S::Sky},
        ValueSwitch{" -smooth ", &S::Smooth},
        ValueSwitch{" -ambient ", &S::Ambient, Form::Components},
        ValueSwitch{" -colourgamma ", &S::ColourGamma, Form::Components},
        ValueSwitch{" -colourjitter ", &S::ColourJitter, Form::Components},
        ValueSwitch{" -colourscale ", &S::ColourScale, Form::Components},
        ValueSwitch{" -jitter ", &S::Jitter, Form::Components},
        ValueSwitch{" -softlight ", &S::SoftLight, Form::Components},
        ValueSwitch{" -coring ", &S::Coring},
        FileSwitch{" -lights ", &S::LightsFile},
    };
    static const QList<ToolSwitch>* const tables[] = {&csg, &bsp, &vis, &rad};
    return *tables[std::size_t(tool)];
}

QList<SwitchSample> SwitchSamples(Tool tool)
{
    const CompileSettings start;
    QList<SwitchSample> samples;
    const auto add = [&samples](const QString& words, const QStringList& values = {}) {
        const QStringList arguments = words.split(QLatin1Char(' '), Qt::SkipEmptyParts) + values;
        if (arguments.isEmpty())
            return;
        for (const SwitchSample& known : std::as_const(samples)) {
            if (known.word == arguments.first())
                return;
        }
        samples.append({arguments.first(), arguments});
    };
    for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
        std::visit(Visit{
                       [&](const FlagSwitch& r) { add(QLatin1String(r.option)); },
                       [&](const ChoiceSwitch& r) {
                           for (const char* text : r.texts)
                               add(QLatin1String(text));
                       },
                       [&](const ValueSwitch& r) {
                           QStringList values;
                           for (const QString& text : (start.*r.field).texts)
                               values << TrimSpaces(text);
                           add(QLatin1String(r.option), values);
                       },
                       [&](const auto& r) { add(QLatin1String(r.option), {QStringLiteral("sample")}); },
                   },
                   row);
    }
    return samples;
}

bool WritesFileSwitch(const QString& path)
{
    return IsFilledIn(path) && FileExists(path);
}

ToolLines ComposeToolLines(const CompileSettings& settings)
{
    ToolLines lines;
    lines.CommonSwitches = switches(CommonSwitchTable(), settings);
    const QString mapArgument = QLatin1Char(' ') + ScriptName(settings.MapName + QStringLiteral(".map"));
    const auto toolLine = [&](Tool tool) {
        return ToolName(tool) + QStringLiteral(".exe") + lines.CommonSwitches +
               switches(ToolSwitchTable(tool), settings) + mapArgument;
    };
    lines.CsgLine = toolLine(Tool::Csg);
    lines.BspLine = toolLine(Tool::Bsp);
    if (settings.PerformVis)
        lines.VisLine = toolLine(Tool::Vis);
    if (settings.PerformRad)
        lines.RadLine = toolLine(Tool::Rad);
    return lines;
}

} // namespace vbc
