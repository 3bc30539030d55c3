/*
 * Holds the tables of the compile tools' switches and turns CompileSettings into the command lines
 * of hlcsg, hlbsp, hlvis and hlrad. Each row is a ToolSwitch variant: written() writes one row
 * from the settings and switches() joins a table. ComposeToolLines() puts together each tool's
 * ".exe" name, the common switches, the tool's own switches and the map's name. The same tables
 * give the settings their starting values, give the Default/Custom boxes their step rules and give
 * each tool its sample arguments. ArgumentsFor() adjusts the arguments for a tool that is not a
 * Windows program.
 */
#include "core/toollines.h"

#include "core/commandline.h"
#include "core/textnumber.h"
#include "platform/files.h"
#include "platform/windowsprogram.h"

#include <QThread>

#include <algorithm>

namespace vbc {
namespace {

using S = CompileSettings;
using Form = ValueSwitch::Form;

QString quoted(const QString& path)
{
    return QLatin1Char('"') + ScriptQuotedText(path) + QLatin1Char('"');
}

// A number of megabytes in kilobytes, whole as the tools read it; a text that is no number as it stands,
// for the compile to refuse.
QString kilobytes(const QString& megabytes)
{
    if (!IsToolNumber(megabytes))
        return TrimSpaces(megabytes);
    // LightData "6" gives 6144 and "1.5" gives 1536; "0.3" is 307.2 kilobytes, which qRound64
    // writes as 307.
    return QString::number(qRound64(TextToNumber(megabytes) * 1024));
}

// What one row adds to a line.
QString written(const ToolSwitch& row, const CompileSettings& s)
{
    // Every option starts with a blank, and a value's option ends with one, so rows join without
    // added separators. A row that is off writes nothing.
    return std::visit(
        Visit{
            [&](const FlagSwitch& r) { return s.*r.field ? QString::fromLatin1(r.option) : QString(); },
            [&](const ChoiceSwitch& r) { return QString::fromLatin1(r.texts.value(r.field.get(s), "")); },
            [&](const ValueSwitch& r) {
                const CustomValue& custom = s.*r.field;
                // A value row writes nothing unless its custom alternative is chosen, whatever its
                // texts hold.
                if (!custom.custom)
                    return QString();
                const QLatin1String option(r.option);
                // Untrimmed writes the first text exactly as typed, outer spaces included. Trimmed
                // removes those spaces.
                if (r.form == Form::Untrimmed)
                    return option + custom.texts.value(0);
                if (r.form == Form::Trimmed)
                    return option + TrimSpaces(custom.texts.value(0));
                if (r.form == Form::Kilobytes)
                    return option + kilobytes(custom.texts.value(0));
                // Any other form writes every text, each trimmed, joined by single blanks. Ambient
                // with "0.5", " 1" and "0" writes " -ambient 0.5 1 0".
                QStringList components;
                for (const QString& text : custom.texts)
                    components << TrimSpaces(text);
                return option + components.join(QLatin1Char(' '));
            },
            [&](const FileSwitch& r) {
                // A file row is written only when its path is filled in and the file exists.
                // Otherwise the switch is left out.
                return WritesFileSwitch(s.*r.field) ? QLatin1String(r.option) + quoted(s.*r.field)
                                                    : QString();
            },
            [&](const TextSwitch& r) {
                // A text row is written as typed, outer spaces included, once anything but spaces
                // is in it.
                return IsFilledIn(s.*r.field) ? QLatin1String(r.option) + s.*r.field : QString();
            },
            [&](const WadIncludeSwitch& r) {
                QString line;
                // One option per wad, in the order of WadIncludes. An empty list writes nothing.
                for (const WadInclude& wad : s.WadIncludes)
                    line += QLatin1String(r.option) + quoted(wad.path);
                return line;
            },
        },
        row);
}

} // namespace

QString WrittenText(const ToolSwitch& row, const CompileSettings& settings)
{
    return written(row, settings);
}

namespace {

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
    // Indexed by the Tool's value, in the same order as the tables of ToolSwitchTable(), which are
    // indexed the same way.
    return QString::fromLatin1(names[std::size_t(tool)]);
}

QString SwitchText(const ToolSwitch& row, int choiceIndex)
{
    // A choice row gives the text of its entry at choiceIndex, an index out of range giving an
    // empty text. Any other row gives its one option and ignores choiceIndex.
    const char* text = std::visit(Visit{[&](const ChoiceSwitch& r) { return r.texts.value(choiceIndex, ""); },
                                        [](const auto& r) { return r.option; }},
                                  row);
    return QString::fromLatin1(text).trimmed();
}

QString SwitchWord(const ToolSwitch& row, int choiceIndex)
{
    // " -cliptype smallest" trims to "-cliptype smallest", whose first word is "-cliptype". An
    // empty choice text gives an empty word.
    return SwitchText(row, choiceIndex).section(QLatin1Char(' '), 0, 0);
}

// Priority's "Normal" and DeveloperMsg's "Off" write nothing, so the tools keep their own
// behaviour for those entries. LightData is entered in megabytes and written in kilobytes.
const QList<ToolSwitch>& CommonSwitchTable()
{
    // clang-format off
    static const QList<ToolSwitch> table{
        FlagSwitch{"Chart", " -chart", &S::Chart},
        FlagSwitch{"Estimate", " -estimate", &S::Estimate, true},
        FlagSwitch{"Verbose", " -verbose", &S::Verbose},
        FlagSwitch{"NoInfo", " -noinfo", &S::NoInfo},
        FlagSwitch{"NoLog", " -nolog", &S::NoLog},
        ChoiceSwitch{"Priority", ChoiceOf<&S::Priority>(), {"Low", "Normal", "High"}, {" -low", "", " -high"}, 1},
        ValueSwitch{"Threads", " -threads ", &S::Threads, {"1"}, Counter(1, 1, 999)},
        ChoiceSwitch{"DeveloperMsg", ChoiceOf<&S::DeveloperLevel>(),
                     {"Off", "Error", "Warning", "Info", "Fluff", "Spam", "MegaSpam"},
                     {"", " -dev 1", " -dev 2", " -dev 3", " -dev 4", " -dev 5", " -dev 6"}},
        ValueSwitch{"LightData", " -lightdata ", &S::LightData, {"6"}, Counter(1, 1, 16), Form::Kilobytes},
        ValueSwitch{"TexData", " -texdata ", &S::TexData, {"4096"}, Counter(1024, 1024, 4096)},
    };
    // clang-format on
    return table;
}

// NoClip and NoNullTex stand in both the hlcsg and the hlbsp tables, each bound to its own field,
// so each tool's switch is set on its own.
const QList<ToolSwitch>& ToolSwitchTable(Tool tool)
{
    // clang-format off
    static const QList<ToolSwitch> csg{
        FlagSwitch{"NoClip", " -noclip", &S::CsgNoClip},
        FlagSwitch{"NoClipEconomy", " -noclipeconomy", &S::NoClipEconomy},
        FlagSwitch{"NoNullTex", " -nonulltex", &S::CsgNoNullTex},
        FlagSwitch{"NoSkyClip", " -noskyclip", &S::NoSkyClip},
        FlagSwitch{"NoWadTextures", " -nowadtextures", &S::NoWadTextures},
        FlagSwitch{"OnlyEnts", " -onlyents", &S::OnlyEnts},
        FlagSwitch{"WadAutoDetect", " -wadautodetect", &S::WadAutoDetect, true},
        ValueSwitch{"BrushUnion", " -brushunion ", &S::BrushUnion, {"95"}, Counter(5, 0, 100), Form::Untrimmed},
        ChoiceSwitch{"ClipType", ChoiceOf<&S::ClipType>(), {"Legacy", "Smallest", "Normalized", "Simple", "Precise"},
                     {"", " -cliptype smallest", " -cliptype normalized", " -cliptype simple", " -cliptype precise"}},
        ValueSwitch{"Tiny", " -tiny ", &S::Tiny, {"0.5"}, std::nullopt, Form::Untrimmed},
        FileSwitch{"HullFile", " -hullfile ", &S::HullFile, "hull file"},
        FileSwitch{"NullFile", " -nullfile ", &S::NullFile, "null file"},
        FileSwitch{"WadCfgFile", " -wadcfgfile ", &S::WadCfgFile, "wad.cfg file"},
        TextSwitch{"WadConfig", " -wadconfig ", &S::WadConfig},
        WadIncludeSwitch{"WadInclude", " -wadinclude "},
    };
    static const QList<ToolSwitch> bsp{
        FlagSwitch{"LeakOnly", " -leakonly", &S::LeakOnly},
        FlagSwitch{"NoOpt", " -noopt", &S::NoOpt},
        FlagSwitch{"NoClip", " -noclip", &S::BspNoClip},
        FlagSwitch{"NoFill", " -nofill", &S::NoFill},
        FlagSwitch{"NoNullTex", " -nonulltex", &S::BspNoNullTex},
        FlagSwitch{"NoTJunc", " -notjunc", &S::NoTJunc},
        ValueSwitch{"MaxNodeSize", " -maxnodesize ", &S::MaxNodeSize, {"1024"}, Counter(16, 64, 8192)},
        ValueSwitch{"SubDivide", " -subdivide ", &S::SubDivide, {"240"}, Counter(16, 64, 512)},
    };
    static const QList<ToolSwitch> vis{
        ChoiceSwitch{"CompilingLevel", ChoiceOf<&S::VisLevel>(), {"Fast", "Normal", "Full"}, {" -fast", "", " -full"}, 1},
        ValueSwitch{"MaxDistance", " -maxdistance ", &S::MaxDistance, {"4096"}},
    };
    // FallOff's buttons swap "1" and "2". Rows given std::nullopt, or no step rule, get none from
    // StepRuleOf().
    static const QList<ToolSwitch> rad{
        FlagSwitch{"Circus", " -circus", &S::Circus},
        FlagSwitch{"CustomShadow", " -customshadowwithbounce", &S::CustomShadow},
        FlagSwitch{"Dump", " -dump", &S::Dump},
        FlagSwitch{"Incremental", " -incremental", &S::Incremental},
        FlagSwitch{"NoDiffuse", " -nodiffuse", &S::NoDiffuse},
        FlagSwitch{"NoDynBounce", " -nodynbounce", &S::NoDynBounce},
        FlagSwitch{"NoLerp", " -nolerp", &S::NoLerp},
        FlagSwitch{"NoMatrix", " -nomatrix", &S::NoMatrix},
        FlagSwitch{"NoOpaque", " -nopaque", &S::NoOpaque},
        FlagSwitch{"NoSkyFix", " -noskyfix", &S::NoSkyFix},
        FlagSwitch{"NoSpotPoints", " -nospotpoints", &S::NoSpotPoints},
        FlagSwitch{"RGBTransfers", " -rgbtransfers", &S::RGBTransfers},
        FlagSwitch{"Sparse", " -sparse", &S::Sparse},
        FlagSwitch{"NoTexScale", " -notexscale", &S::NoTexScale},
        ChoiceSwitch{"CompilingQuality", ChoiceOf<&S::RadQuality>(), {"Normal", "Extra"}, {"", " -extra"}},
        ValueSwitch{"Bounce", " -bounce ", &S::Bounce, {"1"}, Counter(1, 0, 999)},
        ValueSwitch{"Chop", " -chop ", &S::Chop, {"64"}, Counter(16, 16, 256)},
        ValueSwitch{"DLight", " -dlight ", &S::DLight, {"25"}},
        ValueSwitch{"DScale", " -dscale ", &S::DScale, {"2"}, Counter(1, 0, 4)},
        ValueSwitch{"Fade", " -fade ", &S::Fade, {"1"}},
        ValueSwitch{"FallOff", " -falloff ", &S::FallOff, {"1"}, Toggle()},
        ValueSwitch{"Gamma", " -gamma ", &S::Gamma, {"0.5"}, DecimalCounter(0.1, 0, 5)},
        ValueSwitch{"MaxLight", " -maxlight ", &S::MaxLight, {"255"}, Counter(1, 0, 255)},
        ValueSwitch{"Scale", " -scale ", &S::Scale, {"1.0"}, DecimalCounter(0.1, 0, 5)},
        ValueSwitch{"TexChop", " -texchop ", &S::TexChop, {"32"}, Counter(16, 16, 128)},
        ValueSwitch{"Sky", " -sky ", &S::Sky, {"1.0"}, DecimalCounter(0.1, 0, 5)},
        ValueSwitch{"Smooth", " -smooth ", &S::Smooth, {"50"}, Counter(1, 0, 359)},
        ValueSwitch{"Ambient", " -ambient ", &S::Ambient, {"0.0", "0.0", "0.0"}, std::nullopt, Form::Components},
        ValueSwitch{"ColourGamma", " -colourgamma ", &S::ColourGamma, {"0", "0", "0"}, std::nullopt, Form::Components},
        ValueSwitch{"ColourJitter", " -colourjitter ", &S::ColourJitter, {"0", "0", "0"}, std::nullopt, Form::Components},
        ValueSwitch{"ColourScale", " -colourscale ", &S::ColourScale, {"0", "0", "0"}, std::nullopt, Form::Components},
        ValueSwitch{"Jitter", " -jitter ", &S::Jitter, {"0", "0", "0"}, std::nullopt, Form::Components},
        ValueSwitch{"SoftLight", " -softlight ", &S::SoftLight, {"0", "0", "0", "0"}, std::nullopt, Form::Components},
        ValueSwitch{"Coring", " -coring ", &S::Coring, {"0"}},
        FileSwitch{"Lights", " -lights ", &S::LightsFile, "lights file"},
    };
    // clang-format on
    static const QList<ToolSwitch>* const tables[] = {&csg, &bsp, &vis, &rad};
    return *tables[std::size_t(tool)];
}

QList<const QList<ToolSwitch>*> SwitchTablesRun(const CompileSettings& settings)
{
    // hlcsg and hlbsp always run; hlvis and hlrad run only when their Perform flags are set, as in
    // ComposeToolLines().
    QList<const QList<ToolSwitch>*> tables{&CommonSwitchTable(), &ToolSwitchTable(Tool::Csg),
                                           &ToolSwitchTable(Tool::Bsp)};
    if (settings.PerformVis)
        tables << &ToolSwitchTable(Tool::Vis);
    if (settings.PerformRad)
        tables << &ToolSwitchTable(Tool::Rad);
    return tables;
}

namespace {

// Every row of the tables, once.
template <typename Each> void forEachRow(Each each)
{
    // The common table comes first, then each tool's table in kTools order. A name that appears in
    // two tables, such as NoClip, is visited once per table.
    for (const ToolSwitch& row : CommonSwitchTable())
        each(row);
    for (Tool tool : kTools) {
        for (const ToolSwitch& row : ToolSwitchTable(tool))
            each(row);
    }
}

} // namespace

CompileSettings::CompileSettings()
{
    // Flag, choice and value fields take their rows' starting values. File, text and wad-include
    // rows leave their fields as CompileSettings declares them.
    forEachRow([this](const ToolSwitch& row) {
        std::visit(Visit{
                       [this](const FlagSwitch& r) { this->*r.field = r.start; },
                       [this](const ChoiceSwitch& r) { r.field.set(*this, r.start); },
                       [this](const ValueSwitch& r) {
                           (this->*r.field).texts.clear();
                           // The texts were cleared just above, so the row's starting texts
                           // replace those the field held rather than follow them.
                           for (const char* text : r.start)
                               (this->*r.field).texts << QString::fromLatin1(text);
                       },
                       [](const auto&) {},
                   },
                   row);
    });
}

// Finds the value row bound to the given member. A row without a step rule, or a member that no
// row names, gives null. The pointer points into a static table.
const StepRule* StepRuleOf(CustomValue CompileSettings::*field)
{
    const StepRule* found = nullptr;
    forEachRow([&](const ToolSwitch& row) {
        const auto* value = std::get_if<ValueSwitch>(&row);
        if (value && value->field == field && value->step)
            found = &*value->step;
    });
    return found;
}

bool LeftOutFor(const QString& program, QStringView word)
{
    // Only -estimate is ever left out, and only for a program that is not a Windows program.
    return word == u"-estimate" && !IsWindowsProgram(program);
}

ToolArguments ArgumentsFor(const QString& scriptName, const QString& program, QStringList arguments,
                           int processors)
{
    ToolArguments given;
    // The script name matches a tool with or without ".exe", whatever its letter case: "HLRAD.EXE"
    // counts.
    const bool tool = std::any_of(kTools.begin(), kTools.end(), [&scriptName](Tool t) {
        return scriptName.compare(ToolName(t), Qt::CaseInsensitive) == 0 ||
               scriptName.compare(ToolName(t) + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0;
    });
    // A Windows program gets its arguments untouched: nothing is removed and no -threads is added.
    if (IsWindowsProgram(program)) {
        given.arguments = arguments;
        return given;
    }
    // removeIf returns how many words it removed, so any removal marks -estimate as left out.
    given.estimateLeftOut =
        arguments.removeIf([&program](const QString& word) { return LeftOutFor(program, word); }) > 0;
    const bool threadsSet = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& word) {
        return word.compare(QLatin1String("-threads"), Qt::CaseInsensitive) == 0;
    });
    // -threads is added only for one of the four tools, only when the arguments carry no -threads
    // of their own and only when there is more than one processor. It goes in front: with 8
    // processors, "-chart x.map" becomes "-threads 8 -chart x.map".
    if (tool && !threadsSet && processors > 1) {
        arguments.prepend(QString::number(processors));
        arguments.prepend(QStringLiteral("-threads"));
        given.threadsGiven = processors;
    }
    given.arguments = arguments;
    return given;
}

QString AutomaticThreadsNote()
{
    return QStringLiteral("Automatic: the Windows builds of the tools use every processor. Native builds run "
                          "one thread unless told, so they are given -threads %1, the processors of this "
                          "computer.")
        .arg(QThread::idealThreadCount());
}

QList<SwitchSample> SwitchSamples(Tool tool)
{
    QList<SwitchSample> samples;
    // Splits the option into words and appends the values. A sample is kept only for the first row
    // whose first word is new, so " -cliptype smallest" gives "-cliptype smallest" and the later
    // cliptype entries are skipped. Empty choice texts give no words and are dropped.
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
    // The common rows come first, so a word found in both tables takes its sample from the common
    // row.
    for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
        std::visit(Visit{
                       [&](const FlagSwitch& r) { add(QLatin1String(r.option)); },
                       [&](const ChoiceSwitch& r) {
                           for (const char* text : r.texts)
                               add(QLatin1String(text));
                       },
                       [&](const ValueSwitch& r) {
                           QStringList values;
                           // A value row's sample carries its trimmed starting texts: Ambient
                           // gives "-ambient 0.0 0.0 0.0".
                           for (const char* text : r.start)
                               values << TrimSpaces(QString::fromLatin1(text));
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
    // The map's ".map" file name, passed through ScriptName, with a blank before it. The same text
    // ends every tool's line.
    const QString mapArgument = QLatin1Char(' ') + ScriptName(settings.MapName + QStringLiteral(".map"));
    const auto toolLine = [&](Tool tool) {
        // With Chart on and Fast chosen, the hlvis line is "hlvis.exe -chart -fast" followed by
        // the map argument.
        return ToolName(tool) + QStringLiteral(".exe") + lines.CommonSwitches +
               switches(ToolSwitchTable(tool), settings) + mapArgument;
    };
    lines.CsgLine = toolLine(Tool::Csg);
    lines.BspLine = toolLine(Tool::Bsp);
    // The hlvis and hlrad lines stay empty when their tools do not run.
    if (settings.PerformVis)
        lines.VisLine = toolLine(Tool::Vis);
    if (settings.PerformRad)
        lines.RadLine = toolLine(Tool::Rad);
    return lines;
}

} // namespace vbc
