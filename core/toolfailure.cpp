/*
 * Turns a compile tool's output into a short account of why it failed, with advice a mapper can
 * follow. ToolFailureReader takes bytes through addOutput() and endOutput(), and m_lines cuts them
 * into lines. addOutputLine() filters each line by its first bytes, and addOne() keeps the first
 * cause of each kind in the fields. headline() and causeLines() then rank those causes: unknown
 * option, leak, error, refusal. The advice is the tool's own "Howto Fix" text when IsUsableFix
 * accepts it, otherwise a row of kHints found by hintFor() and filled in by hintText().
 */
#include "core/toolfailure.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace vbc {
namespace {

// The tools' common fatal messages, as they print them (their own "Error(" and "Fatal(" texts and the
// titles of their message table), each with what a mapper can do. The first row that matches counts.
struct Hint
{
    const char* pattern; // matched anywhere in the message, letter case aside
    const char* hint;    // %1 stands for the folder the tool ran in
    // Said in place of the tool's own fix, which cannot tell the mapper where the tool looked.
    bool beforeToolFix = false;
};

// clang-format off
const Hint kHints[] = {
    {"^Unknown option",
     "This build of the tool does not know that switch: turn the option off (the window marks it in orange), or use tools that know it."},
    {"^Can't open .*\\.p[0-3]$",
     "hlbsp needs the work files that hlcsg writes in a full compile: compile without OnlyEnts (an entity update needs hlcsg alone)."},
    {"^Portal file .* does not exist",
     "hlvis needs the portal file that hlbsp writes: see why hlbsp did not finish."},
    {"There was a problem compiling the map",
     "An earlier tool of this compile failed and left its error in the map's .err file: see that tool's line."},
    {"Could not (open|find|locate) wad file",
     "The tools run in %1 and look for a wad named without its folder there. Give the wad's full path in the map's wad list (its worldspawn \"wad\" key, set in the editor's texture settings), or put the wad in that folder.", true},
    {"texture .* not found|texture is not found in wad",
     "A texture of the map is in none of its wads: add the wad that holds it to the map's wad list in the editor, or replace the texture."},
    {"MAX_MAP_LIGHTING",
     "Raise LightData on the General tab."},
    {"MAX_MAP_MIPTEX",
     "The textures take too much memory: use fewer or smaller textures, include fewer of them into the .bsp (untick NoWadTextures, fewer WadInclude wads), or raise TexData on the General tab."},
    {"MAX_MAP_TEXTURES|MAX_TEXFILES",
     "The map uses too many different textures or wads: use fewer."},
    {"MAX_MAP_CLIPNODES",
     "Too many clip nodes: cover detailed brushwork with simple CLIP brushes and make the details func_illusionary, or try ClipType \"Simple\" on the CSG tab."},
    {"MAX_PATCHES|MAX_SINGLEMAP",
     "Too many light patches: raise Chop and TexChop on the RAD tab, or use larger texture scales on large faces."},
    {"MAX_MAP_BRUSHES|MAX_MAP_SIDES",
     "The map has too many brushes: merge or remove brushes."},
    {"MAX_MAP_ENTITIES|MAX_ENGINE_ENTITIES|MAX_MAP_MODELS|g_numentities == MAX",
     "The map has too many entities: remove or merge entities (brush entities count too)."},
    {"MAX_SWITCHED_LIGHTS",
     "Too many lights that switch: give the lights that switch together one name."},
    {"MAX_[A-Z_]+",
     "The map is too complex for the engine's limits: simplify the brushwork, merge small brushes, and avoid large faces with tiny texture scales."},
    {"outside world",
     "A brush lies outside the map's limits: find it in the editor by the entity and brush numbers given, and move or delete it."},
    {"no visible brushes|No visibile brushes|ONLY an origin brush",
     "Give the entity a brush that is not CLIP, ORIGIN or HINT."},
    {"plane with no normal|coplanar|mixed face contents|brushes not allowed in|Brush type not allowed|Malformed face normal",
     "A bad brush: find it in the editor by the entity and brush numbers given (the editor's check for problems helps), and rebuild it."},
    {"texturedef|Parsing\\s+Entity|ParseEntity|ParseEpai?r|Token too large|Line \\d+ is incomplete|Entity text too long",
     "The .map file is damaged or in a format these tools do not read: save it again from the editor as a Half-Life map."},
    {"hull definition file",
     "Check the HullFile named on the CSG tab."},
    {"null entity list file",
     "Check the NullFile named on the CSG tab."},
    {"wad configuration file|wadpaths definition",
     "Check the WadCfgFile and WadConfig named on the CSG tab."},
    {"BSP is version",
     "The .bsp was made by other tools or for another game: compile the map in full, without OnlyEnts."},
    {"Memory allocation failure",
     "The tool ran out of memory: close other programs, or simplify the map."},
    {"expected three color",
     "Give that RAD option three numbers (SoftLight four)."},
    {"^Couldn't open|^Can't open|^Error opening",
     "A file the tool needs could not be opened: check that it exists and can be read."},
};
// clang-format on

} // namespace

namespace {

// The patterns are compiled once, on the first call, in table order, so entry i of the list
// matches row i of kHints. The first match wins, which is why the broad rows such as "MAX_[A-Z_]+"
// and "^Can't open" stand after the specific ones.
const Hint* hintFor(const QString& message)
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> compiled;
        for (const Hint& hint : kHints)
            compiled << QRegularExpression(QString::fromLatin1(hint.pattern),
                                           QRegularExpression::CaseInsensitiveOption);
        return compiled;
    }();
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        if (patterns[i].match(message).hasMatch())
            return &kHints[i];
    }
    return nullptr;
}

// A null hint, meaning no row matched, gives an empty text.
QString hintText(const Hint* hint, const QString& toolFolder)
{
    if (!hint)
        return {};
    const QString text = QString::fromLatin1(hint->hint);
    // QString::arg warns about a text without a place marker, so only a hint holding %1 is given
    // the folder.
    if (!text.contains(QLatin1String("%1")))
        return text;
    // With no known folder, the wad hint reads "The tools run in their own folder ...".
    return text.arg(toolFolder.isEmpty() ? QStringLiteral("their own folder") : toolFolder);
}

} // namespace

QString FailureHint(const QString& message, const QString& toolFolder)
{
    return hintText(hintFor(message), toolFolder);
}

bool IsUsableFix(const QString& fix)
{
    static const QRegularExpression useless(QStringLiteral("self explan|\\S@\\S|https?:|www\\.|^\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !useless.match(fix).hasMatch();
}

void ToolFailureReader::addOutput(QByteArrayView bytes)
{
    // Each line that m_lines cuts out goes to addOutputLine(). endOutput() does the same for a
    // last line that no line end closed.
    m_lines.add(bytes, [this](QByteArrayView line) { addOutputLine(line); });
}

void ToolFailureReader::endOutput()
{
    m_lines.finish([this](QByteArrayView line) { addOutputLine(line); });
}

// Most lines of a long compile are progress and counts: a line is decoded only where addOne() could
// make something of it, which its first bytes tell.
void ToolFailureReader::addOutputLine(QByteArrayView line)
{
    // The line starts that addOne() tests for. A line that begins any other way matters only while
    // a flag waits for a following line.
    static const char* const kStarts[] = {"Unknown option", "Warning: === LEAK",
                                          "Error:",         "Description:",
                                          "Howto Fix:",     ">> There was a problem compiling the map"};
    qsizetype start = 0;
    // The bytes from '\t' to '\f' are tab, line feed, vertical tab and form feed. They are skipped
    // with the blank before the line's start is tested.
    while (start < line.size() && (line[start] == ' ' || (line[start] >= '\t' && line[start] <= '\f')))
        ++start;
    // A blank line is dropped before any flag is spent, so an "Error:" line standing alone still
    // takes the next line that holds text.
    if (start == line.size())
        return;
    const QByteArrayView text = line.sliced(start);
    // A byte beyond ASCII may begin a blank that trimming removes.
    const bool wanted = m_leakEntityNext || m_errorNext || uchar(text.front()) >= 0x80 ||
                        std::any_of(std::begin(kStarts), std::end(kStarts),
                                    [text](const char* word) { return text.startsWith(word); });
    // The whole line is decoded, not only the slice, and trimmed() then also removes blanks beyond
    // ASCII that the byte loop left.
    if (wanted)
        addOne(QString::fromLocal8Bit(line).trimmed());
}

// Each cause keeps its first occurrence: the unknown option, the leak and its entity, the error,
// the title and the fix. Only m_lastError follows the latest "Error:" line.
void ToolFailureReader::addOne(const QString& text)
{
    if (text.isEmpty())
        return;
    static const QRegularExpression leakHeader(QStringLiteral("^Warning: === LEAK in hull \\d+ ===$"));
    static const QRegularExpression unknownOption(QStringLiteral("^Unknown option (\"[^\"]*\"|\\S*)"));

    // The line after the first leak header is kept as the leak's entity only if it starts with
    // "Entity ". Either way the flag is spent, and the line is still examined below.
    if (m_leakEntityNext) {
        m_leakEntityNext = false;
        if (text.startsWith(QLatin1String("Entity ")))
            m_leakEntity = text;
    }
    // After an "Error:" without text, the next line is the error itself and goes no further. If
    // that line is another "Error:" line, it is handled as one below.
    if (m_errorNext) {
        m_errorNext = false;
        if (!text.startsWith(QLatin1String("Error:"))) {
            if (m_error.isEmpty())
                m_error = text;
            return;
        }
    }

    if (const QRegularExpressionMatch match = unknownOption.match(text); match.hasMatch()) {
        // captured(0) keeps the words "Unknown option" and the option, either quoted or up to the
        // first blank: "Unknown option -foo usage..." keeps "Unknown option -foo".
        if (m_unknownOption.isEmpty())
            m_unknownOption = match.captured(0); // hlvis runs its usage on after the quote
    } else if (leakHeader.match(text).hasMatch()) {
        // Only the first leak header asks for the entity line. Leaks reported later change
        // nothing.
        m_leakEntityNext = !m_leak;
        m_leak = true;
    } else if (text.startsWith(QLatin1String("Error:"))) {
        // mid(6) drops the "Error:" itself.
        m_lastError = text.mid(6).trimmed();
        if (m_lastError.isEmpty())
            m_errorNext = true;
        else if (m_error.isEmpty())
            m_error = m_lastError;
    } else if (text.startsWith(QLatin1String("Description:"))) {
        if (m_title.isEmpty())
            m_title = m_lastError;
    } else if (text.startsWith(QLatin1String("Howto Fix:"))) {
        if (m_fix.isEmpty())
            m_fix = text.mid(10).trimmed();
    } else if (text.startsWith(QLatin1String(">> There was a problem compiling the map"))) {
        m_refused = true;
    }
}

QString LeakAdvice(const QString& pointfile)
{
    return QStringLiteral(
               "What to do: load the pointfile %1 in the map editor; its line runs from that entity "
               "out through the hole. Close the hole and compile again.")
        .arg(pointfile);
}

QString ToolFailureReader::headline() const
{
    // The causes rank in the same order as in causeLines(): an unknown option, then a leak, then
    // an error, then a refusal.
    if (!m_unknownOption.isEmpty())
        return m_unknownOption;
    if (m_leak) {
        // "Entity light @ (  40,   8, 200)" as a mapper writes a position.
        QString near = m_leakEntity;
        // "Entity light @ (  40,   8, 200)" becomes "Entity light @ (  40    8  200)", then
        // simplified() gives "Entity light @ ( 40 8 200)", and the replace gives "Entity light @
        // (40 8 200)".
        near.replace(u',', u' ');
        return m_leakEntity.isEmpty()
                   ? QStringLiteral("the map leaks")
                   : QStringLiteral("the map leaks near ") +
                         near.simplified().replace(QStringLiteral("( "), QStringLiteral("("));
    }
    if (!m_error.isEmpty())
        return m_title.isEmpty() || m_title == m_error ? m_error : m_title + QStringLiteral(": ") + m_error;
    if (m_refused)
        return QStringLiteral("an earlier tool's error");
    return {};
}

bool ToolFailureReader::hasCause() const
{
    // True exactly when headline() is not empty, since each cause tested here gives headline() a
    // text.
    return !m_unknownOption.isEmpty() || m_leak || !m_error.isEmpty() || m_refused;
}

QStringList ToolFailureReader::causeLines(const QString& pointfile, const QString& toolFolder) const
{
    // Adds a "What to do:" line only when there is a hint to give.
    const auto withHint = [](QStringList lines, const QString& hint) {
        if (!hint.isEmpty())
            lines << QStringLiteral("What to do: ") + hint;
        return lines;
    };
    if (!m_unknownOption.isEmpty())
        return withHint({m_unknownOption}, FailureHint(m_unknownOption, toolFolder));
    if (m_leak) {
        QStringList lines;
        if (!m_leakEntity.isEmpty())
            lines << QStringLiteral("Near: ") + m_leakEntity;
        if (!pointfile.isEmpty())
            lines << LeakAdvice(pointfile);
        else
            lines << QStringLiteral("What to do: close the hole between the inside of the map and the void "
                                    "around it, and compile again.");
        return lines;
    }
    if (!m_error.isEmpty()) {
        QStringList lines;
        if (!m_title.isEmpty() && m_title != m_error)
            lines << m_title;
        lines << m_error;
        // The hint is looked up by the title first, then by the error text. An empty title matches
        // no row of the table.
        const Hint* hint = hintFor(m_title);
        if (!hint)
            hint = hintFor(m_error);
        // The tool's own fix, when usable, is given in place of the table's hint, except where the
        // hint's row is marked beforeToolFix (the wad row), whose text names the folder the tool
        // ran in. With no usable fix, the table's hint is added, if there is one.
        if (IsUsableFix(m_fix) && !(hint && hint->beforeToolFix))
            return withHint(lines, m_fix);
        return withHint(lines, hintText(hint, toolFolder));
    }
    if (m_refused) {
        // This text always matches the table's "There was a problem compiling the map" row, so a
        // refusal always gets that row's advice.
        const QString refusal = QStringLiteral("There was a problem compiling the map.");
        return withHint({refusal}, FailureHint(refusal, toolFolder));
    }
    return {};
}

} // namespace vbc
