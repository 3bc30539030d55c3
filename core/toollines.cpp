#include "toollines.h"

#include "commandline.h"
#include "files.h"
#include "textnumber.h"

namespace vbc {
namespace {

using S = CompileSettings;
using K = ToolSwitch::Kind;

ToolSwitch flag(bool S::*field, const char* option)
{
    return {K::Flag, option, field};
}

ToolSwitch value(K kind, CustomValue S::*field, const char* option)
{
    return {kind, option, nullptr, field};
}

ToolSwitch file(QString S::*field, const char* option, K kind = K::File)
{
    return {kind, option, nullptr, nullptr, field};
}

ToolSwitch choice(ChoiceField field, QList<const char*> texts)
{
    return {K::Choice, "", nullptr, nullptr, nullptr, field, std::move(texts)};
}

QString quoted(const QString& path)
{
    return QLatin1Char('"') + ScriptQuotedText(path) + QLatin1Char('"');
}

// What one row adds to a line.
QString written(const ToolSwitch& row, const CompileSettings& s)
{
    const QLatin1String option(row.option);
    switch (row.kind) {
    case K::Flag:
        return s.*row.flag ? QString(option) : QString();
    case K::Choice:
        return QLatin1String(row.choices.value(row.choice.get(s), ""));
    case K::Trimmed:
    case K::Untrimmed:
    case K::Components: {
        const CustomValue& custom = s.*row.value;
        if (!custom.custom)
            return {};
        if (row.kind == K::Untrimmed)
            return option + custom.texts.value(0);
        if (row.kind == K::Trimmed)
            return option + TrimSpaces(custom.texts.value(0));
        QStringList components;
        for (const QString& text : custom.texts)
            components << TrimSpaces(text);
        return option + components.join(QLatin1Char(' '));
    }
    case K::File:
        return WritesFileSwitch(s.*row.text) ? option + quoted(s.*row.text) : QString();
    case K::Text:
        return IsFilledIn(s.*row.text) ? option + s.*row.text : QString();
    case K::WadIncludes: {
        QString line;
        for (const WadInclude& wad : s.WadIncludes)
            line += option + quoted(wad.path);
        return line;
    }
    }
    return {};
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

QString ToolSwitch::switchWord(int choiceIndex) const
{
    const char* words = kind == Kind::Choice ? choices.value(choiceIndex, "") : option;
    return QString::fromLatin1(words).trimmed().section(QLatin1Char(' '), 0, 0);
}

const QList<ToolSwitch>& CommonSwitchTable()
{
    static const QList<ToolSwitch> table{
        flag(&S::Chart, " -chart"),
        flag(&S::Estimate, " -estimate"),
        flag(&S::Verbose, " -verbose"),
        flag(&S::NoInfo, " -noinfo"),
        flag(&S::NoLog, " -nolog"),
        choice(ChoiceOf<&S::Priority>(), {" -low", "", " -high"}),
        value(K::Trimmed, &S::Threads, " -threads "),
        choice(ChoiceOf<&S::DeveloperLevel>(),
               {"", " -dev 1", " -dev 2", " -dev 3", " -dev 4", " -dev 5", " -dev 6"}),
        value(K::Trimmed, &S::LightData, " -lightdata "),
        value(K::Trimmed, &S::TexData, " -texdata "),
    };
    return table;
}

const QList<ToolSwitch>& ToolSwitchTable(Tool tool)
{
    static const QList<ToolSwitch> csg{
        flag(&S::CsgNoClip, " -noclip"),
        flag(&S::NoClipEconomy, " -noclipeconomy"),
        flag(&S::CsgNoNullTex, " -nonulltex"),
        flag(&S::NoSkyClip, " -noskyclip"),
        flag(&S::NoWadTextures, " -nowadtextures"),
        flag(&S::OnlyEnts, " -onlyents"),
        flag(&S::WadAutoDetect, " -wadautodetect"),
        value(K::Untrimmed, &S::BrushUnion, " -brushunion "),
        choice(ChoiceOf<&S::ClipType>(), {"", " -cliptype smallest", " -cliptype normalized",
                                          " -cliptype simple", " -cliptype precise"}),
        value(K::Untrimmed, &S::Tiny, " -tiny "),
        file(&S::HullFile, " -hullfile "),
        file(&S::NullFile, " -nullfile "),
        file(&S::WadCfgFile, " -wadcfgfile "),
        file(&S::WadConfig, " -wadconfig ", K::Text),
        {K::WadIncludes, " -wadinclude "},
    };
    static const QList<ToolSwitch> bsp{
        flag(&S::LeakOnly, " -leakonly"),
        flag(&S::NoOpt, " -noopt"),
        flag(&S::BspNoClip, " -noclip"),
        flag(&S::NoFill, " -nofill"),
        flag(&S::BspNoNullTex, " -nonulltex"),
        flag(&S::NoTJunc, " -notjunc"),
        value(K::Trimmed, &S::MaxNodeSize, " -maxnodesize "),
        value(K::Trimmed, &S::SubDivide, " -subdivide "),
    };
    static const QList<ToolSwitch> vis{
        choice(ChoiceOf<&S::VisLevel>(), {" -fast", "", " -full"}),
        value(K::Trimmed, &S::MaxDistance, " -maxdistance "),
    };
    static const QList<ToolSwitch> rad{
        flag(&S::Circus, " -circus"),
        flag(&S::CustomShadow, " -customshadowwithbounce"),
        flag(&S::Dump, " -dump"),
        flag(&S::Incremental, " -incremental"),
        flag(&S::NoDiffuse, " -nodiffuse"),
        flag(&S::NoDynBounce, " -nodynbounce"),
        flag(&S::NoLerp, " -nolerp"),
        flag(&S::NoMatrix, " -nomatrix"),
        flag(&S::NoOpaque, " -nopaque"),
        flag(&S::NoSkyFix, " -noskyfix"),
        flag(&S::NoSpotPoints, " -nospotpoints"),
        flag(&S::RGBTransfers, " -rgbtransfers"),
        flag(&S::Sparse, " -sparse"),
        flag(&S::NoTexScale, " -notexscale"),
        choice(ChoiceOf<&S::RadQuality>(), {"", " -extra"}),
        value(K::Trimmed, &S::Bounce, " -bounce "),
        value(K::Trimmed, &S::Chop, " -chop "),
        value(K::Trimmed, &S::DLight, " -dlight "),
        value(K::Trimmed, &S::DScale, " -dscale "),
        value(K::Trimmed, &S::Fade, " -fade "),
        value(K::Trimmed, &S::FallOff, " -falloff "),
        value(K::Trimmed, &S::Gamma, " -gamma "),
        value(K::Trimmed, &S::MaxLight, " -maxlight "),
        value(K::Trimmed, &S::Scale, " -scale "),
        value(K::Trimmed, &S::TexChop, " -texchop "),
        value(K::Trimmed, &S::Sky, " -sky "),
        value(K::Trimmed, &S::Smooth, " -smooth "),
        value(K::Components, &S::Ambient, " -ambient "),
        value(K::Components, &S::ColourGamma, " -colourgamma "),
        value(K::Components, &S::ColourJitter, " -colourjitter "),
        value(K::Components, &S::ColourScale, " -colourscale "),
        value(K::Components, &S::Jitter, " -jitter "),
        value(K::Components, &S::SoftLight, " -softlight "),
        value(K::Trimmed, &S::Coring, " -coring "),
        file(&S::LightsFile, " -lights "),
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
        const QString option = QString::fromLatin1(row.option);
        switch (row.kind) {
        case K::Flag:
            add(option);
            break;
        case K::Choice:
            for (const char* choice : row.choices)
                add(QString::fromLatin1(choice));
            break;
        case K::Trimmed:
        case K::Untrimmed:
        case K::Components: {
            QStringList values;
            for (const QString& text : (start.*row.value).texts)
                values << TrimSpaces(text);
            add(option, values);
            break;
        }
        case K::File:
        case K::Text:
        case K::WadIncludes:
            add(option, {QStringLiteral("sample")});
            break;
        }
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
