#include "core/compilechecks.h"

#include "core/commandline.h"
#include "core/installedtools.h"
#include "core/textnumber.h"
#include "core/toollines.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <tuple>

namespace vbc {
namespace {

QString counted(qsizetype n)
{
    return QLocale(QLocale::English).toString(n);
}

// The names the script carries, each with how a message calls it: the map's name and its folders, the
// files and wads of the tools that run, the game where it is run after the compile.
QList<std::pair<QString, QString>> carriedNames(const CompileSettings& s, const QString& programFolder)
{
    const auto name = [](const char* what) { return QStringLiteral("name of the ") + QLatin1String(what); };
    QList<std::pair<QString, QString>> names = {{name("map"), s.MapName},
                                                {name("output folder"), s.CompiledMapsFolder},
                                                {name("program folder"), programFolder}};
    for (const QList<ToolSwitch>* table : SwitchTablesRun(s)) {
        for (const ToolSwitch& row : *table) {
            if (const auto* file = std::get_if<FileSwitch>(&row); file && WritesFileSwitch(s.*file->field))
                names.append({name(file->what), s.*file->field});
            if (std::holds_alternative<WadIncludeSwitch>(row)) {
                for (const WadInclude& wad : s.WadIncludes)
                    names.append({name("wad include"), wad.path});
            }
        }
    }
    if (s.RunMapAfterCompile) {
        names.append({name("game"), s.GameExecutable});
        names.append({QStringLiteral("game parameters text"), s.GameParameters});
    }
    return names;
}

// A text typed for a tool's line: a box of a custom value while custom is selected, or the wad
// configuration's name; `number` where the tool reads a number there.
struct TypedText
{
    QString what;
    QString text;
    const char* receiver;
    bool number;
};

QList<TypedText> typedTexts(const CompileSettings& s)
{
    QList<TypedText> texts;
    for (const QList<ToolSwitch>* table : SwitchTablesRun(s)) {
        for (const ToolSwitch& row : *table) {
            const QString what = QStringLiteral("value of ") + SwitchWord(row);
            if (const auto* value = std::get_if<ValueSwitch>(&row); value && (s.*value->field).custom) {
                for (const QString& text : (s.*value->field).texts)
                    texts.append({what, text, "the tool", true});
            }
            if (const auto* text = std::get_if<TextSwitch>(&row))
                texts.append({what, s.*text->field, "the tool", false});
        }
    }
    if (s.RunMapAfterCompile)
        texts.append({QStringLiteral("game parameters text"), s.GameParameters, "the game", false});
    return texts;
}

// A text as a message shows it: whole where it is a path of any usual length, on one line.
QString shown(const QString& text)
{
    constexpr qsizetype longest = 300;
    QString shown = text.size() > longest ? text.first(longest) + QStringLiteral("...") : text;
    for (QChar& c : shown) {
        if (UncarriedCharacter(c) && c != u'"')
            c = u' ';
    }
    return shown;
}

QString uncarriedRefusal(const QString& what, const QString& text)
{
    const std::optional<QString> character = UncarriedCharacter(text);
    if (!character)
        return {};
    return QStringLiteral("The %1 holds %2, which the compile script cannot carry:\n%3")
        .arg(what, *character, shown(text));
}

// A character the interpreter would act on rather than pass on: it would redirect, chain or expand.
QString interpretedRefusal(const TypedText& typed)
{
    const auto held = std::find_if(typed.text.cbegin(), typed.text.cend(),
                                   [](QChar c) { return QStringView(u"%^&|<>").contains(c); });
    if (held == typed.text.cend())
        return {};
    return QStringLiteral("The %1 holds the character %2, which the command interpreter would act on "
                          "instead of passing it to %3:\n%4")
        .arg(typed.what, *held, QLatin1String(typed.receiver), shown(typed.text));
}

// The tools read a number with atoi() or atof(), which make 0 of "abc" and 1 of "1,5", and an empty value
// would take the next word of the line for its own.
QString numberRefusal(const TypedText& typed)
{
    if (!typed.number || IsToolNumber(typed.text))
        return {};
    if (!IsFilledIn(typed.text))
        return QStringLiteral("The %1 is empty: the tool would take the next word of its line for it. "
                              "Write a number there, or select Default.")
            .arg(typed.what);
    QString refusal = QStringLiteral("The %1 holds \"%2\", which is not a number: the tool would read "
                                     "another value than the one meant.")
                          .arg(typed.what, shown(TrimSpaces(typed.text)));
    if (typed.text.contains(u','))
        refusal += QStringLiteral(" Write its decimals after a point, not a comma (1.5).");
    return refusal;
}

// What the settings put into a line, each with how a message calls it.
QList<std::pair<QString, QString>> lineParts(const CompileSettings& s, const QString& programFolder)
{
    QList<std::pair<QString, QString>> parts;
    for (const QList<ToolSwitch>* table : SwitchTablesRun(s)) {
        for (const ToolSwitch& row : *table) {
            const QString written = WrittenText(row, s);
            if (written.isEmpty())
                continue;
            const QString what = std::visit(
                Visit{[](const FileSwitch& r) {
                          return QStringLiteral("the path of the ") + QLatin1String(r.what);
                      },
                      [](const WadIncludeSwitch&) { return QStringLiteral("the wad include list"); },
                      [&row](const auto&) { return QStringLiteral("the value of ") + SwitchWord(row); }},
                row);
            parts.append({what, written});
        }
    }
    for (const auto& [what, name] : carriedNames(s, programFolder))
        parts.append({QStringLiteral("the ") + what, ScriptQuotedText(name)});
    return parts;
}

// A line's length once the interpreter has made one "%" of each "%%".
qsizetype expandedLength(const QString& line)
{
    return line.size() - line.count(QStringLiteral("%%"));
}

// A letter the console's code page lacks would reach the tools as another one: the field that holds it
// is named, as the user filled it. The source map itself is copied by the program, not by the script.
QString codePageRefusal(const QString& what, const QString& text)
{
    const QString letter = FirstLetterOutside(CodePage::Console, text);
    if (letter.isEmpty())
        return {};
    return QStringLiteral("The %1 holds \"%2\", a letter that the console's code page lacks: the compile "
                          "script cannot carry it.\n%3\nUse letters of that code page there.")
        .arg(what, letter, shown(text));
}

} // namespace

std::optional<QString> UncarriedCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'"')
            return QStringLiteral("the character \"");
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("a line break");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the control character U+%1")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    return std::nullopt;
}

QString SettingsRefusal(const CompileSettings& s, const QString& programFolder)
{
    // The source map is copied by the program, but its folder takes a leak's pointfile too.
    const QString sourceMap = QStringLiteral("name of the source map");
    for (const auto& [what, text] :
         QList<std::pair<QString, QString>>{{sourceMap, s.SourceMapPath}} + carriedNames(s, programFolder)) {
        if (QString refusal = uncarriedRefusal(what, text); !refusal.isEmpty())
            return refusal;
    }
    const QList<TypedText> texts = typedTexts(s);
    for (const auto check : {+[](const TypedText& t) { return uncarriedRefusal(t.what, t.text); },
                             +interpretedRefusal, +numberRefusal}) {
        for (const TypedText& typed : texts) {
            if (QString refusal = check(typed); !refusal.isEmpty())
                return refusal;
        }
    }
    for (const auto& [what, text] : carriedNames(s, programFolder)) {
        if (QString refusal = codePageRefusal(what, text); !refusal.isEmpty())
            return refusal;
    }
    for (const TypedText& typed : texts) {
        if (QString refusal = codePageRefusal(typed.what, typed.text); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

QString LongLineRefusal(const QStringList& scriptLines, const CompileSettings& s, const CompilePlan& plan)
{
    const auto tooLong = std::find_if(scriptLines.cbegin(), scriptLines.cend(), [](const QString& line) {
        return expandedLength(line) > kLongestScriptLine;
    });
    if (tooLong == scriptLines.cend())
        return {};
    const QString& line = *tooLong;

    QString which = QStringLiteral("A line of the compile script");
    for (Tool tool : kTools) {
        const QString& toolLine = plan.toolLines[std::size_t(tool)];
        if (!toolLine.isEmpty() && line == toolLine)
            which = QStringLiteral("The line of the compile script that runs ") + ToolName(tool);
    }
    QString refusal = QStringLiteral("%1 would be %2 characters long, and the command interpreter runs lines "
                                     "of %3 at most.")
                          .arg(which, counted(expandedLength(line)), counted(kLongestScriptLine));
    std::pair<QString, QString> longest;
    for (const auto& part : lineParts(s, plan.programFolder)) {
        if (part.second.size() > longest.second.size() && line.contains(part.second))
            longest = part;
    }
    if (!longest.first.isEmpty())
        refusal += QStringLiteral("\n%1 makes it so long (%2 characters): shorten it.")
                       .arg(longest.first.front().toUpper() + longest.first.mid(1),
                            counted(expandedLength(longest.second)));
    return refusal;
}

QString RefusedSwitchQuestion(const CompileSettings& s, const InstalledTools& tools)
{
    QStringList refusals;
    QString stopsAt;
    for (Tool tool : kTools) {
        if ((tool == Tool::Vis && !s.PerformVis) || (tool == Tool::Rad && !s.PerformRad))
            continue;
        // With OnlyEnts the tools after hlcsg fail whatever they are given, and decide nothing.
        if (s.OnlyEnts && tool != Tool::Csg)
            continue;
        QStringList refused;
        for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
            if (WrittenText(row, s).isEmpty())
                continue;
            const auto* choice = std::get_if<ChoiceSwitch>(&row);
            const QString word = SwitchWord(row, choice ? choice->field.get(s) : 0);
            if (!tools.accepts(tool, word) && !LeftOutFor(tools.answer(tool).program, word))
                refused << word;
        }
        if (refused.isEmpty())
            continue;
        if (stopsAt.isEmpty())
            stopsAt = ToolName(tool);
        const QString last = refused.takeLast();
        const QString words = refused.isEmpty() ? last : refused.join(QStringLiteral(", ")) + " and " + last;
        refusals << QStringLiteral("%1 in the program folder does not accept %2").arg(ToolName(tool), words);
    }
    if (refusals.isEmpty())
        return {};
    return QStringLiteral("%1: the compile would stop at %2. Compile anyway?")
        .arg(refusals.join(QStringLiteral("; ")), stopsAt);
}

bool MayReplaceLeakFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // A pointfile of a very large map is a few megabytes.
    constexpr qint64 largest = 64 << 20;
    if (!info.isFile() || info.size() > largest)
        return false;
    for (const QString& line : ReadTextLines(path)) {
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
            if (word != u"-" && !IsToolNumber(word))
                return false;
        }
    }
    return true;
}

} // namespace vbc
