/*
 * Turns compile settings into preset key/value text and back, taking the option tabs' rows as the
 * one list of keys. ValuesOf walks every tab and row in order and writes one or more pairs for
 * each row. ApplyValues resolves each key back to its row through resolve, checks the value
 * against that row's kind, and collects a line for each value it leaves out. The wad list is
 * gathered over all the keys and written only after the loop, so its pairs may come in any order.
 * The rest checks preset names against the built-in presets and against characters that break a
 * line or cannot be seen.
 */
#include "core/presets.h"

#include "core/compilechecks.h"
#include "core/optiontabs.h"
#include "core/toollines.h"

#include <map>
#include <optional>
#include <variant>

namespace vbc {
namespace {

// Every switch kind has a name field, so std::visit reads it whichever alternative the row holds.
const char* rowName(const ToolSwitch& row)
{
    return std::visit([](const auto& r) { return r.name; }, row);
}

// What a key names: an option's row and, for a box of a value or a wad of the list, which and what.
struct KeyTarget
{
    // Points into the static table from OptionTabs, so it stays valid after resolve returns.
    const ToolSwitch* row = nullptr;
    int box = 0;     // from 1, for a box of a Default/Custom value; 0 for the value's choice
    qint64 wad = 0;  // from 1, for a wad of the list
    bool wadTitle{}; // its title rather than its path
};

// A number written as ValuesOf writes it: digits alone, from 1, without a leading 0.
std::optional<qint64> countingNumber(QStringView text)
{
    // At most nine digits keeps the number below int's range, so the later int(*box) cannot
    // overflow. A leading 0 is refused, so each number has one spelling: "12" gives 12, while
    // "012", "" and "1a" give nothing.
    if (text.isEmpty() || text.size() > 9 || text.front() == u'0')
        return std::nullopt;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toLongLong();
}

// The row and part the key names, whatever its value; nothing for a key of no row. A box number is not
// checked against the row's boxes here, so that a key beyond them can be told apart from one of no row.
std::optional<KeyTarget> resolve(const QString& key)
{
    // "RAD.Bounce" splits into two parts, "RAD.Bounce.2" into three and "CSG.WadInclude.3.Title"
    // into four; a key without a dot names nothing.
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return std::nullopt;
    // The first tab whose name matches decides: if it has no row of that name, the search ends
    // with nothing rather than trying a later tab.
    for (const OptionTab& tab : OptionTabs()) {
        if (QLatin1String(tab.name) != parts[0])
            continue;
        for (const ToolSwitch& row : tab.rows) {
            if (parts[1] != QLatin1String(rowName(row)))
                continue;
            KeyTarget target{&row};
            if (parts.size() == 2)
                return target; // for the wad list, its count
            // Three parts are accepted only on a ValueSwitch row and four only on the wad list;
            // any other count on any row falls through to nothing.
            if (std::holds_alternative<ValueSwitch>(row) && parts.size() == 3) {
                const std::optional<qint64> box = countingNumber(parts[2]);
                if (!box)
                    return std::nullopt;
                target.box = int(*box);
                return target;
            }
            if (std::holds_alternative<WadIncludeSwitch>(row) && parts.size() == 4) {
                const std::optional<qint64> wad = countingNumber(parts[2]);
                const bool title = parts[3] == QLatin1String("Title");
                if (!wad || (!title && parts[3] != QLatin1String("Path")))
                    return std::nullopt;
                target.wad = *wad;
                target.wadTitle = title;
                return target;
            }
            return std::nullopt;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString namesOf(const QList<const char*>& names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list.join(QStringLiteral(", "));
}

QString onOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

} // namespace

QString FirstLinesOf(const QStringList& lines)
{
    // With 14 lines, this gives the first 10 and then "... and 4 more."
    constexpr qsizetype shown = 10;
    if (lines.size() <= shown)
        return lines.join(u'\n');
    return lines.first(shown).join(u'\n') + QStringLiteral("\n... and %1 more.").arg(lines.size() - shown);
}

QString ShownInMessage(const QString& text)
{
    constexpr qsizetype longest = 60;
    // The text is cut to 60 characters before controls and line or paragraph separators become
    // spaces, so a 75-character key shows its first 60 characters and "..." on one line.
    QString shown = text.size() > longest ? text.first(longest) + QStringLiteral("...") : text;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return shown;
}

// Keys are "<tab name>.<row name>", taken in the order of OptionTabs and of each tab's rows, so
// equal settings always give an equal list.
PresetValues ValuesOf(const CompileSettings& s)
{
    PresetValues values;
    for (const OptionTab& tab : OptionTabs()) {
        for (const ToolSwitch& row : tab.rows) {
            const QString key = QLatin1String(tab.name) + QLatin1Char('.') + QLatin1String(rowName(row));
            std::visit(Visit{
                           [&](const FlagSwitch& r) {
                               values.append({key, onOff(s.*r.field)});
                           },
                           [&](const ChoiceSwitch& r) {
                               // An index outside the names gives empty text, which ApplyValues
                               // would later refuse as none of the names.
                               values.append({key, QString::fromLatin1(r.names.value(r.field.get(s), ""))});
                           },
                           [&](const ValueSwitch& r) {
                               const CustomValue& value = s.*r.field;
                               values.append({key, value.custom ? QStringLiteral("Custom")
                                                                : QStringLiteral("Default")});
                               // Writes one box key for each entry of r.start, whatever the number
                               // of texts the value holds; a box with no text yet is written as
                               // empty.
                               for (qsizetype box = 0; box < r.start.size(); ++box)
                                   values.append({key + QLatin1Char('.') + QString::number(box + 1),
                                                  value.texts.value(box)});
                           },
                           [&](const FileSwitch& r) {
                               values.append({key, s.*r.field});
                           },
                           [&](const TextSwitch& r) {
                               values.append({key, s.*r.field});
                           },
                           [&](const WadIncludeSwitch&) {
                               // The count too, so that an empty list is given back empty.
                               values.append({key, QString::number(s.WadIncludes.size())});
                               // Wads are numbered from 1 in list order: the second wad becomes
                               // "CSG.WadInclude.2.Title" and "CSG.WadInclude.2.Path".
                               for (qsizetype n = 0; n < s.WadIncludes.size(); ++n) {
                                   const QString wad = key + QLatin1Char('.') + QString::number(n + 1);
                                   values.append({wad + QStringLiteral(".Title"), s.WadIncludes[n].title});
                                   values.append({wad + QStringLiteral(".Path"), s.WadIncludes[n].path});
                               }
                           },
                       },
                       row);
        }
    }
    return values;
}

// Values are applied in their order, so a key that comes twice keeps its last accepted value, and
// a refused value leaves its field as it was.
QStringList ApplyValues(const PresetValues& values, CompileSettings& s)
{
    QStringList skipped;
    // Keyed by wad number, so the list is rebuilt in ascending order whatever order the keys came
    // in, and gaps close up: wads 1 and 3 become the first and second.
    std::map<qint64, std::pair<std::optional<QString>, std::optional<QString>>> wads; // title, path
    // Set by any wad key, the count included, so "CSG.WadInclude = 0" alone empties the list;
    // values with no wad key leave the list untouched.
    bool wadsNamed = false;
    for (const auto& [key, value] : values) {
        // The structured bindings are captured through init-captures, because C++17 lambdas cannot
        // capture them by name.
        const auto skip = [&, &key = key, &value = value](const QString& why) {
            skipped << QStringLiteral("%1 = %2: %3").arg(ShownInMessage(key), ShownInMessage(value), why);
        };
        // An unknown key or a badly written number is refused here; a box number beyond the row's
        // boxes resolves, and is refused below with its own message.
        const std::optional<KeyTarget> target = resolve(key);
        if (!target) {
            skip(QStringLiteral("no such option; left out."));
            continue;
        }
        // A shared preset must not bring into the window what the compile script cannot carry: a line
        // break in a value would start a command of its own.
        if (const std::optional<QString> character = UncarriedCharacter(value)) {
            skip(QStringLiteral("it holds %1, which the compile script cannot carry; left out.")
                     .arg(*character));
            continue;
        }
        std::visit(
            Visit{
                [&](const FlagSwitch& r) {
                    // Case matters: "on" or "1" is refused.
                    if (value == QLatin1String("On") || value == QLatin1String("Off"))
                        s.*r.field = value == QLatin1String("On");
                    else
                        skip(QStringLiteral("\"On\" or \"Off\" expected; left out."));
                },
                [&](const ChoiceSwitch& r) {
                    for (qsizetype i = 0; i < r.names.size(); ++i) {
                        if (value == QLatin1String(r.names[i])) {
                            // The index of the matching name gives back the choice that ValuesOf
                            // wrote under that name.
                            r.field.set(s, int(i));
                            return;
                        }
                    }
                    skip(QStringLiteral("one of %1 expected; left out.").arg(namesOf(r.names)));
                },
                [&](const ValueSwitch& r) {
                    CustomValue& custom = s.*r.field;
                    // Box 0 is the key without a number, which holds the Default/Custom choice
                    // itself.
                    if (target->box == 0) {
                        if (value == QLatin1String("Default") || value == QLatin1String("Custom"))
                            custom.custom = value == QLatin1String("Custom");
                        else
                            skip(QStringLiteral("\"Default\" or \"Custom\" expected; left out."));
                        return;
                    }
                    const qsizetype boxes = r.start.size();
                    // For example, "….3" on a row of two boxes is refused with "has 2 boxes".
                    if (target->box > boxes) {
                        skip(boxes == 1
                                 ? QStringLiteral("%1 has one box; left out.").arg(QLatin1String(r.name))
                                 : QStringLiteral("%1 has %2 boxes; left out.")
                                       .arg(QLatin1String(r.name))
                                       .arg(boxes));
                        return;
                    }
                    // Pads the texts with empty strings so that any box can be set. With no texts
                    // yet, setting box 2 of 3 pads the list to three and fills texts[1].
                    while (custom.texts.size() < boxes)
                        custom.texts << QString();
                    custom.texts[target->box - 1] = value;
                },
                [&](const FileSwitch& r) { s.*r.field = value; },
                [&](const TextSwitch& r) { s.*r.field = value; },
                [&](const WadIncludeSwitch&) {
                    if (target->wad == 0) {
                        // The count is checked only for its form and is otherwise unused: the
                        // list's length comes from the numbered wads. "0" is allowed separately
                        // because countingNumber refuses a leading 0.
                        if (value == QLatin1String("0") || countingNumber(value))
                            wadsNamed = true;
                        else
                            skip(QStringLiteral("the number of wads expected; left out."));
                        return;
                    }
                    wadsNamed = true;
                    auto& wad = wads[target->wad];
                    (target->wadTitle ? wad.first : wad.second) = value;
                },
            },
            *target->row);
    }
    if (wadsNamed) {
        QList<WadInclude> list;
        for (const auto& [n, wad] : wads) {
            // Only a wad with both a title and a path is kept; a wad with one of them is reported,
            // naming the part it lacks.
            if (wad.first && wad.second) {
                list.append({*wad.first, *wad.second});
                continue;
            }
            skipped << QStringLiteral("CSG.WadInclude.%1: no %2 given; this wad is left out.")
                           .arg(n)
                           .arg(wad.first ? QStringLiteral("Path") : QStringLiteral("Title"));
        }
        // Replaces the list whole, even with an empty list when every wad was left out.
        s.WadIncludes = list;
    }
    return skipped;
}

namespace {

// Characters that are there without being seen: the format characters (zero-width spaces and joiners,
// direction marks, the byte-order mark), and the other characters that Unicode says to show as nothing
// (fillers, variation selectors), or that it has not assigned yet.
bool isUnseen(char32_t c)
{
    // A character whose category is control, format, unassigned or surrogate counts as unseen; the
    // code points listed below are added to these.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
        return true;
    default:
        break;
    }
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// The built-in preset that the name stands for, its case and the blanks around it aside.
const QString* builtInNamed(const QString& name)
{
    // Trims the name and ignores case, so " final " matches "Final". The pointer into the static
    // list lets the caller show the built-in's own spelling.
    const QString trimmed = name.trimmed();
    for (const auto& preset : BuiltInPresets()) {
        if (preset.first.compare(trimmed, Qt::CaseInsensitive) == 0)
            return &preset.first;
    }
    return nullptr;
}

} // namespace

// resolve does not bound the box number, so a box beyond a ValueSwitch row's boxes is refused
// here. Other rows pass once resolved, and a wad number has no upper bound.
bool IsOptionKey(const QString& key)
{
    const std::optional<KeyTarget> target = resolve(key);
    if (!target)
        return false;
    const auto* value = std::get_if<ValueSwitch>(target->row);
    return !value || target->box <= value->start.size();
}

const QList<std::pair<QString, PresetValues>>& BuiltInPresets()
{
    // Built on the first call. "Start values" is a default-constructed record; "Final" differs
    // from it only in VisLevel and RadQuality.
    static const QList<std::pair<QString, PresetValues>> presets = [] {
        CompileSettings finalValues;
        finalValues.VisLevel = VisLevel::Full;
        finalValues.RadQuality = RadQuality::Extra;
        return QList<std::pair<QString, PresetValues>>{
            {QStringLiteral("Start values"), ValuesOf(CompileSettings{})},
            {QStringLiteral("Final"), ValuesOf(finalValues)},
        };
    }();
    return presets;
}

bool IsBuiltInPreset(const QString& name)
{
    return builtInNamed(name) != nullptr;
}

bool SamePresetName(const QString& a, const QString& b)
{
    // Unlike builtInNamed, this compares with case, so "final" and "Final" count as two names.
    return a.trimmed() == b.trimmed();
}

QString PresetNameProblem(const QString& name, Wording wording)
{
    const bool sentence = wording == Wording::Sentence;
    // Checked first, so a blank name gets this message and not a later one.
    if (name.trimmed().isEmpty())
        return sentence ? QStringLiteral("A preset needs a name.") : QStringLiteral("a preset needs a name");
    // The whole name is scanned, the blanks around it included, for any line-breaking character.
    for (QChar c : name) {
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return sentence ? QStringLiteral("A preset's name must stand on one line.")
                            : QStringLiteral("a preset's name must stand on one line");
    }
    // toUcs4 lets a character beyond the Basic Multilingual Plane be checked as one code point
    // rather than two surrogates. Because the name is trimmed first, a tab at either end, which
    // trimmed removes, passes, while a tab inside the name is refused.
    for (const char32_t c : name.trimmed().toUcs4()) {
        if (!isUnseen(c))
            continue;
        const QString code =
            QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
        return sentence
                   ? QStringLiteral("A preset's name must not hold a character that is not seen, nor a "
                                    "control character: it holds %1.")
                         .arg(code)
                   : QStringLiteral("a preset's name holds %1, a character that is not seen or a control "
                                    "character")
                         .arg(code);
    }
    // Checked last, so a name that matches a built-in and also holds a bad character reports the
    // character.
    if (const QString* builtIn = builtInNamed(name))
        return sentence ? QStringLiteral("\"%1\" is a preset that comes with the program: it cannot be "
                                         "replaced or deleted. Choose another name.")
                              .arg(*builtIn)
                        : QStringLiteral("a preset of the program has that name");
    return {};
}

} // namespace vbc
