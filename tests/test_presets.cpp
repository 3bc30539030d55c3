/*
 * Tests how presets are saved to the presets file in the program folder, loaded back, and applied
 * to a CompileSettings record. Most tests build a record, turn it into values with ValuesOf, write
 * it with SavePresets into a temporary Fixture, then read it with LoadPresets and apply it with
 * ApplyValues. They compare the results field by field through the difference lists that the
 * X-macros below expand. Other tests write raw bytes to check parsing, problem messages, lines
 * kept through a save, repeated and built-in names, the read limit, and saves stopped at each
 * replace step. Tests that touch the file each make their own Fixture, so they share no file
 * state.
 */
#include "core/presets.h"
#include "core/toollines.h"
#include "killedsave.h"
#include "persistence/presetsfile.h"
#include "platform/files.h"
#include "testsupport.h"

#include <QTest>

#include <variant>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::readAll;
#ifdef Q_OS_UNIX
using vbc::test::KilledBefore;
#endif

namespace {

using Change = void (*)(CompileSettings&);

// Full path of the presets file in the fixture's folder, under the same kPresetsFileName that the
// tests use when they write raw bytes.
QString presetsPath(const Fixture& f)
{
    return f.path(QString::fromLatin1(kPresetsFileName));
}

// Linear search by exact name, with case and blanks counted; returns a pointer into file.presets,
// or null when no preset has the name, and the pointer lives only as long as that PresetsFile is
// left unchanged.
const Preset* find(const PresetsFile& file, const QString& name)
{
    for (const Preset& preset : file.presets) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

// The shown overloads turn each field type into text, so one macro can compare fields of any type
// and print both sides; for example {true, {"0.1", "0.2"}} becomes "custom [0.1|0.2]".
QString shown(const CustomValue& value)
{
    return QStringLiteral("%1 [%2]").arg(value.custom ? "custom" : "default",
                                         value.texts.join(QStringLiteral("|")));
}

// Each wad becomes "title=path", joined with "; ", so order and repeated entries both count in a
// comparison.
QString shown(const QList<WadInclude>& wads)
{
    QStringList list;
    for (const WadInclude& wad : wads)
        list << wad.title + QLatin1Char('=') + wad.path;
    return list.join(QStringLiteral("; "));
}

// Plain text fields compare as they are.
QString shown(const QString& text)
{
    return text;
}

// Booleans are spelled out so a difference message reads "true != false".
QString shown(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Enums compare by their number. The non-template overloads win on an exact match, so only the
// choice fields end up here.
template <typename Enum> QString shown(Enum value)
{
    return QString::number(int(value));
}

// Every option of a preset, written out field by field so that one left out of the presets shows.
// clang-format off
#define VBC_OPTION_FIELDS(X) \
    X(Chart) X(Estimate) X(Verbose) X(NoInfo) X(NoLog) X(Priority) X(DeveloperLevel) X(Threads) X(LightData) \
    X(TexData) X(RunMapAfterCompile) \
    X(CsgNoClip) X(NoClipEconomy) X(CsgNoNullTex) X(NoSkyClip) X(NoWadTextures) X(OnlyEnts) X(WadAutoDetect) \
    X(BrushUnion) X(ClipType) X(Tiny) X(HullFile) X(NullFile) X(WadCfgFile) X(WadConfig) X(WadIncludes) \
    X(LeakOnly) X(NoOpt) X(BspNoClip) X(NoFill) X(BspNoNullTex) X(NoTJunc) X(MaxNodeSize) X(SubDivide) \
    X(PerformVis) X(VisLevel) X(MaxDistance) \
    X(PerformRad) X(Circus) X(CustomShadow) X(Dump) X(Incremental) X(NoDiffuse) X(NoDynBounce) X(NoLerp) \
    X(NoMatrix) X(NoOpaque) X(NoSkyFix) X(NoSpotPoints) X(RGBTransfers) X(Sparse) X(NoTexScale) X(RadQuality) \
    X(Bounce) X(Chop) X(DLight) X(DScale) X(Fade) X(FallOff) X(Gamma) X(MaxLight) X(Scale) X(TexChop) X(Sky) \
    X(Smooth) X(Ambient) X(ColourGamma) X(ColourJitter) X(ColourScale) X(Jitter) X(SoftLight) X(Coring) \
    X(LightsFile)

// The fields no preset touches.
#define VBC_OTHER_FIELDS(X) \
    X(SourceMapPath) X(GameExecutable) X(GameParameters) X(MapFilesFolder) X(WadFilesFolder) \
    X(CompiledMapsFolder) X(MapName)
// clang-format on

// "Field: a != b" for each field of the list that differs.
#define VBC_DIFFERENCE(field)                                                                                \
    if (shown(a.field) != shown(b.field))                                                                    \
        differences << QStringLiteral(#field ": %1 != %2").arg(shown(a.field), shown(b.field));

// Expands one comparison per option field, in the macro's order; an empty list means every option
// of the two records matches.
QStringList optionDifferences(const CompileSettings& a, const CompileSettings& b)
{
    QStringList differences;
    VBC_OPTION_FIELDS(VBC_DIFFERENCE)
    return differences;
}

// The same check for the fields no preset carries, used to prove that applying values leaves them
// as they were.
QStringList otherDifferences(const CompileSettings& a, const CompileSettings& b)
{
    QStringList differences;
    VBC_OTHER_FIELDS(VBC_DIFFERENCE)
    return differences;
}

// A record whose every option differs from that of the start record, and every other field too.
CompileSettings elsewhere()
{
    // Starts from the default record and changes every switch in the tables, so that a value which
    // merely equals the default cannot pass a test unseen.
    CompileSettings s;
    // Each switch kind gets its own change. A flag is negated. A choice moves to the next button
    // and wraps, so with three names the value 2 becomes 0. A Default/Custom row flips custom and
    // overwrites its texts. Files and texts get fixed strings, and the wad list gets one entry.
    const auto change = [&s](const ToolSwitch& row) {
        std::visit(
            Visit{
                [&](const FlagSwitch& r) { s.*r.field = !(s.*r.field); },
                [&](const ChoiceSwitch& r) { r.field.set(s, (r.field.get(s) + 1) % int(r.names.size())); },
                [&](const ValueSwitch& r) {
                    (s.*r.field).custom = !(s.*r.field).custom;
                    // Only the texts the record already holds are overwritten, so the number of
                    // boxes stays that of the default record.
                    for (QString& text : (s.*r.field).texts)
                        text = QStringLiteral("elsewhere");
                },
                [&](const FileSwitch& r) { s.*r.field = QStringLiteral("/elsewhere.txt"); },
                [&](const TextSwitch& r) { s.*r.field = QStringLiteral("elsewhere.wad"); },
                [&](const WadIncludeSwitch&) {
                    // A non-empty wad list, so a preset that names no wad can be shown to leave
                    // the list in place.
                    s.WadIncludes = {{QStringLiteral("old.wad"), QStringLiteral("/old/old.wad")}};
                },
            },
            row);
    };
    // Walks the common table, then each tool's table, applying the change once for every row it
    // meets.
    for (const ToolSwitch& row : CommonSwitchTable())
        change(row);
    for (Tool tool : kTools) {
        for (const ToolSwitch& row : ToolSwitchTable(tool))
            change(row);
    }
    // Flipped by hand so these options, which optionDifferences compares, also differ from the
    // start record.
    s.RunMapAfterCompile = !s.RunMapAfterCompile;
    s.PerformVis = !s.PerformVis;
    s.PerformRad = !s.PerformRad;
    // Fields outside any preset get values that are not defaults, so otherDifferences catches an
    // apply that writes over them.
    s.SourceMapPath = QStringLiteral("/maps/kept.map");
    s.GameExecutable = QStringLiteral("/game/hl");
    s.GameParameters = QStringLiteral("-kept");
    s.MapFilesFolder = QStringLiteral("/maps");
    s.WadFilesFolder = QStringLiteral("/wads");
    s.CompiledMapsFolder = QStringLiteral("/out");
    s.MapName = QStringLiteral("kept");
    return s;
}

// Saves into the fixture's program folder and prints the error text as a warning when the save
// fails, so a failing QVERIFY around the call shows why.
bool save(const Fixture& f, const QList<Preset>& presets)
{
    QString error;
    const bool saved = SavePresets(f.services.programFolder, presets, &error);
    if (!saved)
        qWarning("%s", qPrintable(error));
    return saved;
}

} // namespace

// Lets a QTest data column hold the Change function pointer type.
Q_DECLARE_METATYPE(Change)

class TestPresets : public QObject
{
    Q_OBJECT
private slots:
    // Each _data slot fills the rows for the slot of the same name, and QTest runs it before that
    // slot once per row.
    void roundTrip_data();
    void roundTrip();
    void writtenForm();
    void reading_data();
    void reading();
    void badValues_data();
    void badValues();
    void applyLeavesTheRest();
    void wadListReplacedWhole_data();
    void wadListReplacedWhole();
    void unreadLinesSurviveSave();
    void unreadLinesKeepTheirBytes();
    void nameAgain_data();
    void nameAgain();
    void firstLines_data();
    void firstLines();
    void putAndRemove();
    void builtInPresets();
    void nameProblems_data();
    void nameProblems();
    void interruptedSave_data();
    void interruptedSave();
    void largerThanReadLimit_data();
    void largerThanReadLimit();
    void uncarriedValuesLeftOut();
};

// Each row is a change made to a default record before it is saved. Together the rows cover text
// the file must quote or escape: blanks at the ends, commas, letters beyond ASCII, backslashes and
// the file's own marks.
void TestPresets::roundTrip_data()
{
    QTest::addColumn<Change>("change");
    // Nothing changed, which proves the default record itself survives the file.
    QTest::newRow("start values") << Change([](CompileSettings&) {});
    QTest::newRow("flags") << Change([](CompileSettings& s) {
        s.Chart = true;
        s.Estimate = false;
        s.NoTexScale = true;
        s.PerformVis = false;
        s.PerformRad = false;
        s.RunMapAfterCompile = true;
    });
    QTest::newRow("choices") << Change([](CompileSettings& s) {
        s.Priority = Priority::High;
        s.DeveloperLevel = DeveloperLevel::MegaSpam;
        s.ClipType = ClipType::Precise;
        s.VisLevel = VisLevel::Fast;
        s.RadQuality = RadQuality::Extra;
    });
    // A text under Default must come back too, and so must an empty text under Custom.
    QTest::newRow("custom values, and texts kept on default") << Change([](CompileSettings& s) {
        s.Threads = {true, {QStringLiteral("8")}};
        s.Bounce = {false, {QStringLiteral("12")}};
        s.MaxDistance = {true, {QString()}};
    });
    // Ambient has three boxes and SoftLight four; an empty middle box must keep its place.
    QTest::newRow("colour rows of 3 and 4 boxes") << Change([](CompileSettings& s) {
        s.Ambient = {true, {QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3")}};
        s.SoftLight = {false, {QStringLiteral("1"), QString(), QStringLiteral("3"), QStringLiteral("4.5")}};
    });
    QTest::newRow("files") << Change([](CompileSettings& s) {
        s.HullFile = QStringLiteral("/maps/my hulls.txt");
        s.NullFile = QStringLiteral("C:\\Program Files\\tools\\null.txt");
        s.WadCfgFile = QStringLiteral("wad.cfg");
        s.LightsFile = QStringLiteral("/maps/lights.rad");
    });
    QTest::newRow("wad config text") << Change(
        [](CompileSettings& s) { s.WadConfig = QStringLiteral("halflife"); });
    // A title holding " = ", and two wads with the same title, prove the list keeps its order and
    // its repeated entries.
    QTest::newRow("wad include list") << Change([](CompileSettings& s) {
        s.WadIncludes = {{QStringLiteral("halflife.wad"), QStringLiteral("/wads/halflife.wad")},
                         {QStringLiteral("my = textures.wad"), QStringLiteral("C:\\wads\\my = textures.wad")},
                         {QStringLiteral("halflife.wad"), QStringLiteral("/other/halflife.wad")}};
    });
    // Blanks at the ends, including Unicode spaces beyond the ASCII blank, must not be trimmed on
    // the way back.
    QTest::newRow("blanks at the ends") << Change([](CompileSettings& s) {
        s.WadConfig = QStringLiteral("  two before, one after ");
        s.Tiny = {true, {QStringLiteral(" 0.5")}};
        s.BrushUnion = {true, {QStringLiteral("95\u2003")}};
        s.Ambient = {
            true,
            {QStringLiteral(" "), QStringLiteral("\u20030.2\u2003"), QStringLiteral("\u00A00.3\u3000")}};
        s.HullFile = QStringLiteral("/maps/hull.txt ");
    });
    // Commas inside values, and a value that is only a comma, must stay whole rather than split
    // into boxes.
    QTest::newRow("comma inside") << Change([](CompileSettings& s) {
        s.Gamma = {true, {QStringLiteral("0,5")}};
        s.Ambient = {true, {QStringLiteral("0,1"), QStringLiteral("0,2,"), QStringLiteral(",")}};
    });
    QTest::newRow("letters beyond ASCII") << Change([](CompileSettings& s) {
        s.HullFile = QStringLiteral("/karten/h\u00FClle \u00C4\u00D6\u00DC.txt");
        s.WadConfig = QStringLiteral("\u5730\u56FE \U0001F600");
        s.WadIncludes = {{QStringLiteral("\u00E9t\u00E9.wad"),
                          QStringLiteral("/\u0442\u0435\u043A\u0441/\u00E9t\u00E9.wad")}};
    });
    // A trailing backslash, sequences that look like escapes, and the characters = ; # [ ] must
    // all come back literally.
    QTest::newRow("backslashes and the file's own marks") << Change([](CompileSettings& s) {
        s.HullFile = QStringLiteral("C:\\maps\\");
        s.Tiny = {true, {QStringLiteral("a b\\rf\\")}};
        s.Coring = {true, {QStringLiteral("=; # [x]")}};
    });
}

// Quotes and control characters are kept in the file as they were written, but a preset never brings
// them into the window: on a line of the compile script a line break would start a command of its own.
void TestPresets::uncarriedValuesLeftOut()
{
    // Values that hold quotes, CR, LF, tab, other control characters and U+2028.
    CompileSettings saved;
    saved.WadConfig = QStringLiteral("\"quoted\" at the start");
    saved.NullFile = QStringLiteral("ends in a quote\"");
    saved.Tiny = {true, {QStringLiteral("a\r\nb\rc\nd\te\\rf")}};
    saved.Threads = {true, {QStringLiteral("2\r\ncalc.exe")}};
    saved.Bounce = {true, {QStringLiteral("3\x0B\x0C\x1A")}};
    saved.Gamma = {true, {QStringLiteral("1\u2028x")}};
    Fixture f;
    // The file itself takes every one of them: the loaded values equal the saved ones.
    QVERIFY(save(f, {{QStringLiteral("Shared"), ValuesOf(saved), {}}}));
    const Preset* shared = nullptr;
    const PresetsFile file = LoadPresets(f.services.programFolder);
    QVERIFY(shared = find(file, QStringLiteral("Shared")));
    QCOMPARE(shared->values, ValuesOf(saved));

    CompileSettings target;
    // ApplyValues refuses each such value with a one-line message in the order of the values.
    // Breaks and control characters are shown as blanks, so "2\r\n…" appears as "2  …". A row full
    // of controls is named by its first one, here U+000B.
    const QStringList skipped = ApplyValues(shared->values, target);
    QCOMPARE(skipped,
             (QStringList{
                 "General.Threads.1 = 2  calc.exe: it holds a line break, which the compile script cannot "
                 "carry; left out.",
                 "CSG.Tiny.1 = a  b c d e\\rf: it holds a line break, which the compile script cannot "
                 "carry; left out.",
                 "CSG.NullFile = ends in a quote\": it holds the character \", which the compile script "
                 "cannot carry; left out.",
                 "CSG.WadConfig = \"quoted\" at the start: it holds the character \", which the compile "
                 "script cannot carry; left out.",
                 "RAD.Bounce.1 = 3   : it holds the control character U+000B, which the compile script "
                 "cannot carry; left out.",
                 "RAD.Gamma.1 = 1 x: it holds a line break, which the compile script cannot carry; left "
                 "out."}));
    // Refused values leave the target's texts as in a default record. Threads stays custom because
    // only its box text is refused, not the row's Default/Custom key.
    const CompileSettings start;
    QCOMPARE(target.Threads.texts, start.Threads.texts);
    QVERIFY(target.Threads.custom);
    QCOMPARE(target.Tiny.texts, start.Tiny.texts);
    QCOMPARE(target.WadConfig, start.WadConfig);
    QCOMPARE(target.NullFile, start.NullFile);
    QCOMPARE(target.Bounce.texts, start.Bounce.texts);
}

// What a preset keeps of the options comes back exactly through the file, whatever record it is applied to.
void TestPresets::roundTrip()
{
    // The row's change is made to a fresh default record, which is then saved under one name.
    QFETCH(Change, change);
    CompileSettings saved;
    change(saved);
    Fixture f;
    QVERIFY(save(f, {{QStringLiteral("Mine"), ValuesOf(saved), {}}}));

    const PresetsFile file = LoadPresets(f.services.programFolder);
    // A clean load has no problems, reaches the end of the file and keeps no unknown lines, so
    // everything the writer wrote is something the reader understands.
    QVERIFY2(file.problems.isEmpty(), qPrintable(file.problems.join(u'\n')));
    QVERIFY(file.readWhole);
    const Preset* mine = find(file, QStringLiteral("Mine"));
    QVERIFY(mine);
    QVERIFY(mine->unknownLines.isEmpty());
    // Applied both to a default record and to one where everything differs, so an option that is
    // not carried cannot pass by already matching.
    for (CompileSettings target : {CompileSettings{}, elsewhere()}) {
        const CompileSettings before = target;
        if (saved.WadIncludes.isEmpty()) // a preset of no wads names no wad list, and leaves the one there
            target.WadIncludes.clear();
        const QStringList skipped = ApplyValues(mine->values, target);
        QVERIFY2(skipped.isEmpty(), qPrintable(skipped.join(u'\n')));
        // Every option must equal the saved record's, while the fields no preset touches must
        // equal the target's own from before the apply.
        const QStringList differences = optionDifferences(saved, target);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        const QStringList others = otherDifferences(before, target);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(u'\n')));
    }
}

// UTF-8 on every system, whatever its code page, with CR LF line ends.
void TestPresets::writtenForm()
{
    Fixture f;
    CompileSettings s;
    // A value with blanks at both ends and a letter beyond ASCII, to see both quoting and UTF-8 in
    // the bytes.
    s.WadConfig = QStringLiteral(" \u00E9 ");
    QVERIFY(save(f, {{QStringLiteral("Sch\u00F6n"), ValuesOf(s), {}}}));
    const QByteArray bytes = readAll(presetsPath(f));
    // The file starts with a comment line as its header.
    QVERIFY(bytes.startsWith("; Velmora Batch Compiler presets: "));
    // The name is written in brackets as UTF-8 bytes, whatever the system's code page.
    QVERIFY(bytes.contains("\r\n[Sch\xC3\xB6n]\r\n"));
    // Blanks at the ends make the writer quote the value.
    QVERIFY(bytes.contains("\r\nCSG.WadConfig = \" \xC3\xA9 \"\r\n"));
    // A Default/Custom row is written as one key for the row and one key per box, with boxes
    // numbered from 1, even while the row is on Default.
    QVERIFY(bytes.contains("\r\nRAD.Bounce = Default\r\nRAD.Bounce.1 = 1\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    // Every LF belongs to a CR LF and every CR does too, so no lone line end was written.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
}

void TestPresets::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The unnamed first entry holds lines that come before the first section.
    QTest::addColumn<QStringList>("names");    // the presets loaded, in their order; "" for the kept lines
    QTest::addColumn<PresetValues>("values");  // those of the last preset
    QTest::addColumn<QStringList>("problems"); // how each problem starts

    const PresetValues chartOn{{"General.Chart", "On"}, {"RAD.Bounce.1", "3"}};
    // Each of the three line-end styles, with and without an end on the last line, must read the
    // same.
    for (const auto& [label, end] : {std::pair{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}}) {
        // No blanks around '=' on the second key, to show they are optional.
        const QByteArray text = QByteArray("; comment") + end + "[Fast]" + end + "General.Chart = On" + end +
                                "RAD.Bounce.1=3" + end;
        QTest::addRow("%s line ends", label) << text << QStringList{"", "Fast"} << chartOn << QStringList{};
        QTest::addRow("%s line ends, no end on the last line", label)
            << text.chopped(qstrlen(end)) << QStringList{"", "Fast"} << chartOn << QStringList{};
    }
    // A UTF-8 byte-order mark is skipped, and blank lines, CR CR and a final LF are all read as
    // line ends.
    QTest::newRow("line ends mixed, byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Fast]\r\n\r\nGeneral.Chart = On\r\rRAD.Bounce.1 = 3\n")
        << QStringList{"Fast"} << chartOn << QStringList{};
    // The name runs to the last ']' on the line, so '=' and an earlier ']' belong to it.
    QTest::newRow("name with =, ] and letters beyond ASCII")
        << QByteArray("[a = b] \xC3\x84\xC3\xB6 \xE5\x9C\xB0\xF0\x9F\x98\x80]\r\nGeneral.Chart = "
                      "On\r\nRAD.Bounce.1 = 3\r\n")
        << QStringList{QStringLiteral("a = b] \u00C4\u00F6 \u5730\U0001F600")} << chartOn << QStringList{};
    // Blanks outside the brackets are dropped, and those inside are kept in the name.
    QTest::newRow("name with blanks inside the brackets")
        << QByteArray("  [ spaced ]  \r\n") << QStringList{" spaced "} << PresetValues{} << QStringList{};
    // Blanks and tabs around key and value are trimmed, and only the first '=' splits, so the
    // value keeps "a = b".
    QTest::newRow("blanks around key and value, = in the value")
        << QByteArray("[x]\r\n  CSG.WadConfig \t=  a = b  \r\n") << QStringList{"x"}
        << PresetValues{{"CSG.WadConfig", "a = b"}} << QStringList{};
    QTest::newRow("quoted values")
        << QByteArray("[x]\r\nCSG.WadConfig = \" a\\\\b\\\"c\\r\\n\\t \"  \r\nCSG.HullFile = \"\"\r\n"
                      "CSG.NullFile =\r\nCSG.WadCfgFile = a \"b\"\r\n")
        << QStringList{"x"}
        << PresetValues{{"CSG.WadConfig", " a\\b\"c\r\n\t "},
                        {"CSG.HullFile", ""},
                        {"CSG.NullFile", ""},
                        {"CSG.WadCfgFile", "a \"b\""}}
        << QStringList{};
    // Unknown keys and box numbers stay in the values as read; judging them is left to
    // ApplyValues.
    QTest::newRow("unknown keys are read, for the load to name")
        << QByteArray("[x]\r\nRAD.Future = 7\r\nGeneral.Chart = On\r\nRAD.Bounce.2 = 3\r\n")
        << QStringList{"x"}
        << PresetValues{{"RAD.Future", "7"}, {"General.Chart", "On"}, {"RAD.Bounce.2", "3"}} << QStringList{};
    // A key with no '=', an '=' with no key, an open quote, text after a closing quote, an unknown
    // escape and an open bracket each give a problem on their own line. Only the good line becomes
    // a value.
    QTest::newRow("lines of no known form")
        << QByteArray("[x]\r\nGeneral.Chart\r\n= On\r\nCSG.WadConfig = \"open\r\nCSG.HullFile = \"a\" b\r\n"
                      "CSG.NullFile = \"\\q\"\r\nGeneral.Verbose = On\r\n[broken\r\n")
        << QStringList{"x"} << PresetValues{{"General.Verbose", "On"}}
        << QStringList{"presets.ini, line 2: ", "presets.ini, line 3: ", "presets.ini, line 4: ",
                       "presets.ini, line 5: ", "presets.ini, line 6: ", "presets.ini, line 8: "};
    // A key before any section is a problem, and the unnamed entry still comes first.
    QTest::newRow("key before the first section")
        << QByteArray("General.Chart = On\r\n[x]\r\n") << QStringList{"", "x"} << PresetValues{}
        << QStringList{"presets.ini, line 1: "};
    // Built-in names in any case or with blanks, empty names and names holding U+2028 are not
    // loaded. Their lines become kept lines of the unnamed entry, which is why the list starts
    // with "".
    QTest::newRow("sections named as built-in presets, or not at all")
        << QByteArray("[Final]\r\nGeneral.Chart = On\r\n[ start VALUES ]\r\n[]\r\n[  ]\r\n"
                      "[a\xE2\x80\xA8]\r\n[x]\r\nGeneral.Chart = Off\r\n")
        << QStringList{"", "x"} << PresetValues{{"General.Chart", "Off"}}
        << QStringList{"presets.ini, line 1: [Final]", "presets.ini, line 3: [ start VALUES ]",
                       "presets.ini, line 4: []", "presets.ini, line 5: [  ]",
                       "presets.ini, line 6: [a ] is not loaded: a preset's name must stand on one line"};
    // A later section of an earlier name is not loaded. Its lines stay with the first x, so y's
    // values remain empty.
    QTest::newRow("a name again") << QByteArray(
                                         "[x]\r\nGeneral.Chart = On\r\n[y]\r\n[x]\r\nGeneral.Chart = Off\r\n")
                                  << QStringList{"x", "y"} << PresetValues{}
                                  << QStringList{"presets.ini, line 4: [x] is not loaded: an earlier preset"};
    // Names are compared after trimming, so "[ x ]" repeats x.
    QTest::newRow("a name again, with blanks around it")
        << QByteArray("[x]\r\n[ x ]\r\nGeneral.Chart = Off\r\n[y]\r\nGeneral.Chart = On\r\n")
        << QStringList{"x", "y"} << PresetValues{{"General.Chart", "On"}}
        << QStringList{"presets.ini, line 2: [ x ] is not loaded: an earlier preset"};
    // Invisible format characters make a name refused, and the message names the code point, so
    // such a name cannot pass for a built-in's or for x.
    QTest::newRow("a name that looks like a built-in's")
        << QByteArray("[Final\xE2\x80\x8B]\r\nGeneral.Chart = On\r\n[\xE2\x80\x8E"
                      "x]\r\n[x]\r\n")
        << QStringList{"", "x"} << PresetValues{}
        << QStringList{"presets.ini, line 1: [Final\u200B] is not loaded: a preset's name holds U+200B",
                       "presets.ini, line 3: [\u200Ex] is not loaded: a preset's name holds U+200E"};
    // An empty file gives no entries and no problems.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << PresetValues{} << QStringList{};
    // Bytes that are not UTF-8 read as U+FFFD in names and values, and they are not a problem.
    QTest::newRow("bytes that are no UTF-8")
        << QByteArray("[\xE9t\xE9]\r\nCSG.WadConfig = \xFF\r\n")
        << QStringList{QStringLiteral("\uFFFDt\uFFFD")}
        << PresetValues{{"CSG.WadConfig", QStringLiteral("\uFFFD")}} << QStringList{};
}

void TestPresets::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(PresetValues, values);
    QFETCH(QStringList, problems);
    Fixture f;
    // Raw bytes go straight into the file, with no writer in between.
    f.writeFile(QString::fromLatin1(kPresetsFileName), bytes);
    const PresetsFile file = LoadPresets(f.services.programFolder);
    QVERIFY(file.readWhole);
    QStringList read;
    for (const Preset& preset : file.presets)
        read << preset.name;
    QCOMPARE(read, names);
    // Only the last preset's values are checked. Each row puts the values of interest there.
    if (!file.presets.isEmpty())
        QCOMPARE(file.presets.last().values, values);
    QCOMPARE(file.problems.size(), problems.size());
    // Only the start of each problem is compared, so the wording after the line prefix may change.
    for (qsizetype i = 0; i < problems.size(); ++i)
        QVERIFY2(file.problems[i].startsWith(problems[i]), qPrintable(file.problems[i]));
}

// Each row is a key and value that ApplyValues must refuse: unknown tabs or options, a tab in
// other case, an option under the wrong tab, flag words other than On and Off, buttons of other
// rows or by number, Default/Custom in other case, and box or wad numbers out of range or not
// plain decimal.
void TestPresets::badValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("no such option") << "RAD.Future"
                                    << "1";
    QTest::newRow("no such tab") << "Paths.GameExecutable"
                                 << "/game/hl";
    QTest::newRow("no tab") << "Chart"
                            << "On";
    QTest::newRow("empty key") << ""
                               << "On";
    QTest::newRow("tab in other case") << "general.Chart"
                                       << "On";
    QTest::newRow("option of another tab") << "General.Bounce"
                                           << "Custom";
    QTest::newRow("flag: Yes") << "General.Chart"
                               << "Yes";
    QTest::newRow("flag: on") << "General.Chart"
                              << "on";
    QTest::newRow("flag: empty") << "VIS.PerformVis"
                                 << "";
    QTest::newRow("flag with a box") << "General.Chart.1"
                                     << "On";
    QTest::newRow("choice: no such button") << "VIS.CompilingLevel"
                                            << "Fastest";
    QTest::newRow("choice: a button of another row") << "RAD.CompilingQuality"
                                                     << "Full";
    QTest::newRow("choice: a button's number") << "General.Priority"
                                               << "2";
    QTest::newRow("Default/Custom: custom") << "RAD.Bounce"
                                            << "custom";
    QTest::newRow("Default/Custom: On") << "RAD.Bounce"
                                        << "On";
    // Bounce has one box, Ambient three and SoftLight four, so these are each one past the end.
    QTest::newRow("box beyond one") << "RAD.Bounce.2"
                                    << "3";
    QTest::newRow("box beyond three") << "RAD.Ambient.4"
                                      << "3";
    QTest::newRow("box beyond four") << "RAD.SoftLight.5"
                                     << "3";
    QTest::newRow("box 0") << "RAD.Ambient.0"
                           << "3";
    // A leading zero is refused, and so is a number too large for any integer, rather than being
    // read as some other box.
    QTest::newRow("box 01") << "RAD.Ambient.01"
                            << "3";
    QTest::newRow("box -1") << "RAD.Ambient.-1"
                            << "3";
    QTest::newRow("box of a huge number") << "RAD.Ambient.99999999999999999999"
                                          << "3";
    QTest::newRow("box of no number") << "RAD.Ambient.x"
                                      << "3";
    QTest::newRow("box of a box") << "RAD.Ambient.1.1"
                                  << "3";
    QTest::newRow("a text with a box") << "CSG.WadConfig.1"
                                       << "x";
    QTest::newRow("wad list without a wad") << "CSG.WadInclude"
                                            << "x";
    QTest::newRow("wad without its part") << "CSG.WadInclude.1"
                                          << "x";
    QTest::newRow("wad 0") << "CSG.WadInclude.0.Path"
                           << "/x.wad";
    QTest::newRow("wad of no number") << "CSG.WadInclude.one.Path"
                                      << "/x.wad";
    QTest::newRow("wad part unknown") << "CSG.WadInclude.1.Name"
                                      << "x";
    QTest::newRow("key with a trailing dot") << "General.Chart."
                                             << "On";
}

// A value the record cannot take is named and changes nothing; the value after it still counts.
void TestPresets::badValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Tried on a default record and on one where everything differs, so that "nothing changed"
    // cannot just mean "equal to the default".
    for (const CompileSettings& start : {CompileSettings{}, elsewhere()}) {
        CompileSettings s = start;
        // A good pair after the bad one proves a refused value does not stop the rest from being
        // applied.
        const QStringList skipped =
            ApplyValues({{key, value}, {QStringLiteral("CSG.WadConfig"), QStringLiteral("after")}}, s);
        QCOMPARE(skipped.size(), 1);
        QVERIFY2(skipped.first().contains(key), qPrintable(skipped.first()));
        // The message is one line, naming the key.
        QVERIFY2(!skipped.first().contains(u'\n'), qPrintable(skipped.first()));
        QCOMPARE(s.WadConfig, QStringLiteral("after"));
        // The good value is put back first, so any difference left can only come from the bad key.
        s.WadConfig = start.WadConfig;
        const QStringList differences = optionDifferences(start, s) + otherDifferences(start, s);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    }
}

// Only what the values name changes: the other options and the fields of no preset stay.
void TestPresets::applyLeavesTheRest()
{
    CompileSettings s = elsewhere();
    CompileSettings expected = s;
    // Chart is given twice and the last one wins, so it ends Off.
    const QStringList skipped = ApplyValues({{"General.Chart", "On"},
                                             {"RAD.Bounce", "Custom"},
                                             {"RAD.Ambient.2", "0.7"},
                                             {"VIS.CompilingLevel", "Fast"},
                                             {"General.Chart", "Off"}, // the last of a key counts
                                             {"CSG.HullFile", "/h\u00FCll.txt"}},
                                            s);
    QVERIFY2(skipped.isEmpty(), qPrintable(skipped.join(u'\n')));
    expected.Chart = false;
    expected.Bounce.custom = true;
    // Box 2 is index 1 of the texts.
    expected.Ambient.texts[1] = QStringLiteral("0.7");
    expected.VisLevel = VisLevel::Fast;
    expected.HullFile = QStringLiteral("/h\u00FCll.txt");
    const QStringList differences = optionDifferences(expected, s) + otherDifferences(expected, s);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));

    // A record whose value has fewer texts than boxes takes the box all the same.
    s.SoftLight.texts.clear();
    // Box 4 of an empty text list pads with empty texts up to index 3 before it sets the value.
    QVERIFY(ApplyValues({{"RAD.SoftLight.4", "9"}}, s).isEmpty());
    QCOMPARE(s.SoftLight.texts, QStringList({"", "", "", "9"}));
}

void TestPresets::wadListReplacedWhole_data()
{
    QTest::addColumn<PresetValues>("values");
    QTest::addColumn<QStringList>("wads");  // "title=path", in order
    QTest::addColumn<QStringList>("named"); // what the skipped lines name

    // With no wad key at all, the record's list stays.
    QTest::newRow("no wad named: the list stays")
        << PresetValues{{"CSG.WadConfig", "x"}} << QStringList{"a.wad=/a.wad", "b.wad=/b.wad"}
        << QStringList{};
    // Any wad entry replaces the whole list, not just its first place.
    QTest::newRow("one wad for two") << PresetValues{{"CSG.WadInclude.1.Title", "c.wad"},
                                                     {"CSG.WadInclude.1.Path", "/c.wad"}}
                                     << QStringList{"c.wad=/c.wad"} << QStringList{};
    // Entries are sorted by their number, so 10 comes after 3, and the gaps close. Within an
    // entry, Path and Title may come in either order.
    QTest::newRow("in number order, gaps closed, path before title")
        << PresetValues{{"CSG.WadInclude.10.Path", "/j.wad"}, {"CSG.WadInclude.10.Title", "j.wad"},
                        {"CSG.WadInclude.2.Title", "b.wad"},  {"CSG.WadInclude.2.Path", "/b.wad"},
                        {"CSG.WadInclude.3.Title", "c.wad"},  {"CSG.WadInclude.3.Path", "/c.wad"}}
        << QStringList{"b.wad=/b.wad", "c.wad=/c.wad", "j.wad=/j.wad"} << QStringList{};
    // A half entry is left out and named once by its numbered prefix; the whole entries still
    // replace the list.
    QTest::newRow("a wad without its path or title is left out")
        << PresetValues{{"CSG.WadInclude.1.Title", "a.wad"},
                        {"CSG.WadInclude.2.Path", "/b.wad"},
                        {"CSG.WadInclude.3.Title", "c.wad"},
                        {"CSG.WadInclude.3.Path", "/c.wad"}}
        << QStringList{"c.wad=/c.wad"} << QStringList{"CSG.WadInclude.1", "CSG.WadInclude.2"};
    // A refused wad key does not count as naming the list, so the old list stays.
    QTest::newRow("a bad key does not name the list")
        << PresetValues{{"CSG.WadInclude.0.Title", "a.wad"}} << QStringList{"a.wad=/a.wad", "b.wad=/b.wad"}
        << QStringList{"CSG.WadInclude.0.Title"};
}

void TestPresets::wadListReplacedWhole()
{
    QFETCH(PresetValues, values);
    QFETCH(QStringList, wads);
    QFETCH(QStringList, named);
    CompileSettings s;
    // A start list of two wads, so that a list kept and a list replaced can be told apart.
    s.WadIncludes = {{"a.wad", "/a.wad"}, {"b.wad", "/b.wad"}};
    const QStringList skipped = ApplyValues(values, s);
    QStringList list;
    for (const WadInclude& wad : s.WadIncludes)
        list << wad.title + QLatin1Char('=') + wad.path;
    QCOMPARE(list, wads);
    QCOMPARE(skipped.size(), named.size());
    for (qsizetype i = 0; i < named.size(); ++i)
        QVERIFY2(skipped[i].contains(named[i]), qPrintable(skipped[i]));
}

// What this version does not read is written back where it stood in its preset, through a save of new
// values; the file is the same after a load and a save.
void TestPresets::unreadLinesSurviveSave()
{
    Fixture f;
    // An older header, a user's note, a stray line before any section, an unknown key with a
    // quoted value, a comment, a line of no form, a box out of range, a built-in section and one
    // more preset.
    const QByteArray before = "; Velmora Batch Compiler presets: an older first line\r\n"
                              "; the user's own note\r\n"
                              "stray line\r\n"
                              "[Fast]\r\n"
                              "RAD.Future = \" new \"\r\n"
                              "General.Chart = On\r\n"
                              "# about Fast\r\n"
                              "not a key line\r\n"
                              "RAD.Bounce.9 = 2\r\n"
                              "[Final]\r\n"
                              "General.Chart = On\r\n"
                              "[Keep]\r\n"
                              "General.Verbose = On\r\n";
    f.writeFile(QString::fromLatin1(kPresetsFileName), before);
    PresetsFile file = LoadPresets(f.services.programFolder);
    QCOMPARE(file.problems.size(), 3); // the stray line, the line of no form, [Final]
    const Preset* fast = find(file, QStringLiteral("Fast"));
    QVERIFY(fast);
    CompileSettings s;
    const QStringList skipped = ApplyValues(fast->values, s);
    // RAD.Future and RAD.Bounce.9 are read as values but refused on apply, in file order; Chart is
    // still taken.
    QCOMPARE(skipped.size(), 2);
    QVERIFY(skipped[0].startsWith(QLatin1String("RAD.Future")));
    QVERIFY(skipped[1].startsWith(QLatin1String("RAD.Bounce.9")));
    QVERIFY(s.Chart);

    CompileSettings changed;
    changed.Verbose = true;
    // PutPreset replaces Fast's values with every option of a record that differs from the default
    // only in Verbose. Fast's unread lines stay with it.
    PutPreset(file.presets, QStringLiteral("Fast"), ValuesOf(changed));
    QVERIFY(save(f, file.presets));
    const QByteArray after = readAll(presetsPath(f));
    const PresetsFile again = LoadPresets(f.services.programFolder);
    // The stray line, the line of no form and [Final] are written back, so they are reported again
    // on the next load.
    QCOMPARE(again.problems.size(), file.problems.size());
    fast = find(again, QStringLiteral("Fast"));
    QVERIFY(fast);
    // Fast's unread lines come back in file order, the quoted value byte for byte, and on load
    // they still give the two refused values.
    QCOMPARE(fast->unknownLines, QByteArrayList({"RAD.Future = \" new \"", "# about Fast", "not a key line",
                                                 "RAD.Bounce.9 = 2"}));
    CompileSettings applied;
    QCOMPARE(ApplyValues(fast->values, applied).size(), 2);
    QVERIFY(applied.Verbose);
    // Chart is off because the new values carry every option, Chart Off among them.
    QVERIFY(!applied.Chart);
    const Preset* keep = find(again, QStringLiteral("Keep"));
    QVERIFY(keep);
    QCOMPARE(keep->values, PresetValues({{"General.Verbose", "On"}}));
    QVERIFY(!find(again, QStringLiteral("Final")));
    // The head lines keep their place, and the [Final] section, which was never loaded, follows
    // the stray line.
    QVERIFY(after.contains("\r\n; the user's own note\r\nstray line\r\n[Final]\r\nGeneral.Chart = On\r\n"));
    // Only one header line is written, although the old file had one of its own.
    QCOMPARE(after.count("; Velmora Batch Compiler presets:"), 1);

    // Saving the reloaded list again gives the same bytes, so load and save reach a fixed point.
    QVERIFY(save(f, again.presets));
    QCOMPARE(readAll(presetsPath(f)), after);
}

// Lines of a newer version, or of the user's, go back into the file as they came, bytes that are no
// UTF-8 too.
void TestPresets::unreadLinesKeepTheirBytes()
{
    Fixture f;
    // A head line with bytes that are not UTF-8.
    const QByteArray head = "; caf\xE9 \xFF\xFE";
    // An unknown key, a comment that mixes UTF-8 and other bytes, and a line of no form that
    // starts with a byte not valid in UTF-8.
    const QByteArrayList lines{"RAD.Future = \xE9t\xE9", "# \xC3\xA9t\xC3\xA9 and \xE9t\xE9", "\x80 no key"};
    QByteArray bytes = head + "\r\n[Mine]\r\nGeneral.Chart = On\r\n";
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    f.writeFile(QString::fromLatin1(kPresetsFileName), bytes);
    PresetsFile file = LoadPresets(f.services.programFolder);
    const Preset* mine = find(file, QStringLiteral("Mine"));
    QVERIFY(mine);
    // Unread lines are kept as raw bytes and never go through a text decode.
    QCOMPARE(mine->unknownLines, lines);

    PutPreset(file.presets, QStringLiteral("Mine"), {{"General.Verbose", "On"}});
    QVERIFY(save(f, file.presets));
    // After the writer's header, the old head line follows, then a blank line, the section, its
    // new value, and the unread lines behind it, all unchanged.
    QByteArray expected = "\r\n" + head + "\r\n\r\n[Mine]\r\nGeneral.Verbose = On\r\n";
    for (const QByteArray& line : lines)
        expected += line + "\r\n";
    const QByteArray written = readAll(presetsPath(f));
    QVERIFY2(written.endsWith(expected), written.constData());
}

void TestPresets::nameAgain_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // This is also the number of problems expected, one per repeated section.
    QTest::addColumn<int>("again"); // the sections of the name after the first
    const QByteArray first = "[x]\r\nGeneral.Chart = On\r\n";
    const QByteArray second = "[x]\r\nGeneral.Chart = Off\r\nRAD.Future = 1\r\n";
    QTest::newRow("after another preset") << first + "[y]\r\nGeneral.Verbose = On\r\n" + second << 1;
    QTest::newRow("right after it") << first + second + "[y]\r\n" << 1;
    // The repeat has a blank and a tab inside its brackets; after trimming it still repeats x.
    QTest::newRow("with blanks around the name")
        << first + "[y]\r\n" + QByteArray(second).replace("[x]", "[ x\t]") << 1;
    // Two repeats of x give two problems.
    QTest::newRow("three times") << first + second + "[y]\r\n" + second << 2;
}

// A section named as an earlier one is skipped, and named as such; it stays with the earlier one, behind
// it, so that a save keeps the first and a delete takes both.
void TestPresets::nameAgain()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, again);
    Fixture f;
    f.writeFile(QString::fromLatin1(kPresetsFileName), bytes);
    // Reads the file from disk again on every call, so it shows what a save left behind.
    const auto listed = [&f]() {
        QStringList names;
        for (const Preset& preset : LoadPresets(f.services.programFolder).presets)
            names << preset.name;
        return names;
    };
    PresetsFile file = LoadPresets(f.services.programFolder);
    QCOMPARE(file.problems.size(), again);
    // Every problem names the repeat.
    for (const QString& problem : std::as_const(file.problems))
        QVERIFY2(problem.contains(QStringLiteral("an earlier preset has that name")), qPrintable(problem));
    QCOMPARE(listed(), QStringList({"x", "y"}));
    // The first x's values are the only ones loaded for that name.
    QCOMPARE(find(file, QStringLiteral("x"))->values, PresetValues({{"General.Chart", "On"}}));

    // Saved twice: the first keeps its place and its new values, the file does not change again.
    for (const char* verbose : {"On", "Off"}) {
        // Changing x changes only the first section. The repeats stay behind it, so they are
        // reported again after the save.
        PutPreset(file.presets, QStringLiteral("x"), {{"General.Verbose", QLatin1String(verbose)}});
        QVERIFY(save(f, file.presets));
        file = LoadPresets(f.services.programFolder);
        QCOMPARE(listed(), QStringList({"x", "y"}));
        QCOMPARE(file.problems.size(), again);
        QCOMPARE(find(file, QStringLiteral("x"))->values,
                 PresetValues({{"General.Verbose", QLatin1String(verbose)}}));
    }
    // A third save of the same list gives the same bytes.
    const QByteArray saved = readAll(presetsPath(f));
    QVERIFY(save(f, file.presets));
    QCOMPARE(readAll(presetsPath(f)), saved);

    // Deleted, it does not come back.
    QVERIFY(RemovePreset(file.presets, QStringLiteral("x")));
    QVERIFY(save(f, file.presets));
    file = LoadPresets(f.services.programFolder);
    QCOMPARE(listed(), QStringList({"y"}));
    QCOMPARE(file.problems, QStringList());
}

void TestPresets::firstLines_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("end"); // how the text ends
    QTest::newRow("none") << 0 << "";
    QTest::newRow("one") << 1 << "line 1";
    QTest::newRow("ten") << 10 << "line 10";
    // Past ten lines, the text lists the first ten and then counts the rest.
    QTest::newRow("eleven") << 11 << "line 10\n... and 1 more.";
    QTest::newRow("a hundred thousand") << 100000 << "line 10\n... and 99990 more.";
}

// However many lines a message is given, it names the first few and counts the rest.
void TestPresets::firstLines()
{
    QFETCH(int, count);
    QFETCH(QString, end);
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    const QString text = FirstLinesOf(lines);
    // An empty list gives an empty text.
    QVERIFY2(text.endsWith(end) || (end.isEmpty() && text.isEmpty()), qPrintable(text));
    // At most ten line breaks, from ten listed lines and the count line.
    QVERIFY(text.count(u'\n') <= 10);
    if (count > 0)
        QVERIFY(text.startsWith(QStringLiteral("line 1")));
}

void TestPresets::putAndRemove()
{
    // An unnamed head entry with a kept line, and Fast with an unread line.
    QList<Preset> presets{{"", {}, {"; kept"}}, {"Fast", {{"General.Chart", "On"}}, {"RAD.Future = 1"}}};
    // A name that exists gets new values and keeps its unread lines. A new name is appended at the
    // end.
    PutPreset(presets, QStringLiteral("Fast"), {{"General.Chart", "Off"}});
    PutPreset(presets, QStringLiteral("Slow"), {{"General.Verbose", "On"}});
    // A built-in name in other case, an empty name and a name holding a zero-width space are all
    // refused and add nothing.
    PutPreset(presets, QStringLiteral("final"), {{"General.Verbose", "On"}});
    PutPreset(presets, QStringLiteral(""), {{"General.Verbose", "On"}});
    PutPreset(presets, QStringLiteral("Fi\u200Bnal"), {{"General.Verbose", "On"}});
    // The trimmed name matches Slow, whose name stays as first given.
    PutPreset(presets, QStringLiteral(" Slow "), {{"General.Verbose", "Off"}}); // the same preset
    QCOMPARE(presets.size(), 3);
    // The unnamed head entry gained no values from the put with an empty name.
    QCOMPARE(presets[0].values, PresetValues{});
    QCOMPARE(presets[1].name, QStringLiteral("Fast"));
    QCOMPARE(presets[1].values, PresetValues({{"General.Chart", "Off"}}));
    QCOMPARE(presets[1].unknownLines, QByteArrayList{"RAD.Future = 1"});
    QCOMPARE(presets[2].name, QStringLiteral("Slow"));
    QCOMPARE(presets[2].values, PresetValues({{"General.Verbose", "Off"}}));

    // Removal refuses the empty name and a built-in. It matches case exactly but trims blanks, and
    // it reports false once the name is gone.
    QVERIFY(!RemovePreset(presets, QStringLiteral("")));
    QVERIFY(!RemovePreset(presets, QStringLiteral("Start values")));
    QVERIFY(!RemovePreset(presets, QStringLiteral("fast")));
    QVERIFY(RemovePreset(presets, QStringLiteral("Fast")));
    QVERIFY(!RemovePreset(presets, QStringLiteral("Fast")));
    QCOMPARE(presets.size(), 2);
    QCOMPARE(presets[1].name, QStringLiteral("Slow"));
    QVERIFY(RemovePreset(presets, QStringLiteral("Slow\t")));
    QCOMPARE(presets.size(), 1);
}

void TestPresets::builtInPresets()
{
    // There are two built-ins, in this order: start values first, then the final one.
    QCOMPARE(BuiltInPresets().size(), 2);
    QCOMPARE(BuiltInPresets()[0].first, QStringLiteral("Start values"));
    QCOMPARE(BuiltInPresets()[1].first, QStringLiteral("Final"));

    CompileSettings start = elsewhere();
    start.WadIncludes.clear(); // the start values name no wad
    // Applying the start values to a record where everything differs gives the default options.
    QVERIFY(ApplyValues(BuiltInPresets()[0].second, start).isEmpty());
    QStringList differences = optionDifferences(CompileSettings{}, start);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));

    CompileSettings finalRecord = elsewhere();
    finalRecord.WadIncludes.clear();
    QVERIFY(ApplyValues(BuiltInPresets()[1].second, finalRecord).isEmpty());
    // The final preset is the default record except for these two choices.
    CompileSettings expected;
    expected.VisLevel = VisLevel::Full;
    expected.RadQuality = RadQuality::Extra;
    differences = optionDifferences(expected, finalRecord);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));

    QVERIFY(IsBuiltInPreset(QStringLiteral("Final")));
    // Built-in names match whatever the case and the blanks at the ends.
    QVERIFY(IsBuiltInPreset(QStringLiteral(" start VALUES ")));
    QVERIFY(!IsBuiltInPreset(QStringLiteral("Final 2")));
}

void TestPresets::nameProblems_data()
{
    QTest::addColumn<QString>("name");
    // Whether PresetNameProblem returns a message for the name.
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "Fast test" << false;
    QTest::newRow("with = and brackets") << "[a] = b]" << false;
    QTest::newRow("beyond ASCII") << "Sch\u00F6n \u5730\U0001F600" << false;
    QTest::newRow("blanks around") << " Fast " << false;
    // A name that starts like a comment is allowed, because the brackets enclose it.
    QTest::newRow("starts like a comment") << "; # x" << false;
    QTest::newRow("like a built-in, longer") << "Final 2" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks only") << " \t " << true;
    QTest::newRow("line feed") << "a\nb" << true;
    QTest::newRow("carriage return") << "a\r" << true;
    QTest::newRow("line separator") << "a\u2028b" << true;
    QTest::newRow("built-in") << "Final" << true;
    QTest::newRow("built-in, other case and blanks") << " start values" << true;
    QTest::newRow("built-in and a zero-width space") << "Final\u200B" << true;
    QTest::newRow("a zero-width space inside") << "Fi\u200Bnal" << true;
    QTest::newRow("a zero-width joiner") << "a\u200Db" << true;
    QTest::newRow("a direction mark") << "\u200FFast" << true;
    QTest::newRow("a byte-order mark") << QStringLiteral("\uFEFFFast") << true; // not read as UTF-8's mark
    QTest::newRow("a soft hyphen") << "Fa\u00ADst" << true;
    QTest::newRow("a variation selector") << "Fast\uFE0F" << true;
    QTest::newRow("a Hangul filler") << "Fast\u3164" << true;
    QTest::newRow("a tag character") << QStringLiteral("Fast\U000E0041") << true;
    QTest::newRow("a tab inside") << "a\tb" << true;
    QTest::newRow("a control character") << "a\u0007b" << true;
    // A combining accent is allowed, unlike the invisible characters above it.
    QTest::newRow("an accent that combines") << "Fe\u0301e" << false;
}

void TestPresets::nameProblems()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // A refused name is not saved; an accepted one must load back unchanged, blanks included.
    QCOMPARE(!PresetNameProblem(name).isEmpty(), refused);
    if (refused)
        return;
    // A name that can be saved is read back as it was.
    Fixture f;
    QVERIFY(save(f, {{name, {{"General.Chart", "On"}}, {}}}));
    const PresetsFile file = LoadPresets(f.services.programFolder);
    QVERIFY2(file.problems.isEmpty(), qPrintable(file.problems.join(u'\n')));
    QCOMPARE(file.presets.size(), 1);
    QCOMPARE(file.presets[0].name, name);
}

void TestPresets::interruptedSave_data()
{
    QTest::addColumn<int>("step");
    // Whether a presets file exists before the stopped save.
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("clearing a leftover") << int(ReplaceStep::ClearLeftover) << true;
    QTest::newRow("writing the part file") << int(ReplaceStep::WritePart) << true;
    QTest::newRow("swapping it in") << int(ReplaceStep::SwapIn) << true;
    QTest::newRow("removing the old file") << int(ReplaceStep::RemoveOld) << true;
    QTest::newRow("first save, swapping it in") << int(ReplaceStep::SwapIn) << false;
}

// Whenever a save is stopped, the file holds the earlier presets or the new ones, whole.
void TestPresets::interruptedSave()
{
#ifdef Q_OS_UNIX
    QFETCH(int, step);
    QFETCH(bool, earlierFile);
    Fixture f;
    CompileSettings s;
    // The earlier preset carries an unread line, which a stopped save must not lose.
    const QList<Preset> earlier{{"Earlier", ValuesOf(s), {"RAD.Future = 1"}}};
    s.VisLevel = VisLevel::Fast;
    // The new list keeps the earlier preset and adds one that differs in VisLevel.
    const QList<Preset> next{earlier[0], {"Next", ValuesOf(s), {}}};
    if (earlierFile)
        QVERIFY(save(f, earlier));
    // Bytes from before the stopped save; they are compared only when an earlier file exists.
    const QByteArray earlierBytes = readAll(presetsPath(f));

    // The save is stopped just before the given step; beforeStep is the hook SavePresets calls
    // ahead of each step.
    QVERIFY(KilledBefore(ReplaceStep(step), [&](QString* error, const BeforeStep& beforeStep) {
        return SavePresets(f.services.programFolder, next, error, beforeStep);
    }));
    const PresetsFile file = LoadPresets(f.services.programFolder);
    QVERIFY2(file.problems.isEmpty(), qPrintable(file.problems.join(u'\n')));
    // Stopped before the old file is removed, the new file is already in place, so the new presets
    // load.
    if (ReplaceStep(step) == ReplaceStep::RemoveOld) {
        QCOMPARE(file.presets.size(), 2);
        QCOMPARE(file.presets[1].values, next[1].values);
    } else if (earlierFile) {
        QCOMPARE(readAll(presetsPath(f)), earlierBytes);
        QCOMPARE(file.presets.size(), 1);
        QCOMPARE(file.presets[0].values, earlier[0].values + PresetValues({{"RAD.Future", "1"}}));
    } else {
        // A first save stopped before the swap leaves no presets file at all.
        QVERIFY(!QFile::exists(presetsPath(f)));
    }

    // A full save afterwards clears any part file or old file left behind, so only the presets
    // file remains in the folder.
    QVERIFY(save(f, next));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(kPresetsFileName)});
    QCOMPARE(LoadPresets(f.services.programFolder).presets.size(), 2);
#else
    QSKIP("stops the save in a child process");
#endif
}

void TestPresets::largerThanReadLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QString>("cut"); // the preset the limit cuts, named in the one problem
    // At exactly the limit, the whole file is read.
    QTest::newRow("the limit") << kPresetsFileReadLimit << QStringList{"First", "Long", "Last"} << "";
    // One byte more puts the end of the Last section past the limit, so Last is cut.
    QTest::newRow("a byte beyond") << kPresetsFileReadLimit + 1 << QStringList{"First", "Long"} << "Last";
    // At twice the limit, the limit falls inside Long's filler, so Long is cut and Last is not
    // reached.
    QTest::newRow("twice the limit") << 2 * kPresetsFileReadLimit << QStringList{"First"} << "Long";
}

// The head of a larger file is read, but the preset the limit cuts is not offered: it may lack values.
// Reading changes nothing in the file, which the window then does not save over.
void TestPresets::largerThanReadLimit()
{
    QFETCH(qint64, size);
    QFETCH(QStringList, loaded);
    QFETCH(QString, cut);
    QByteArray bytes = "[First]\r\nGeneral.Chart = On\r\n[Long]\r\n";
    const QByteArray last = "[Last]\r\nGeneral.Chart = On\r\n";
    const QByteArray filler = "; filler\r\n";
    // Whole filler lines are added while the last section still fits within the size.
    while (bytes.size() + filler.size() + last.size() <= size)
        bytes += filler;
    // Fewer bytes than one filler line are left to reach the exact size.
    const qint64 rest = size - bytes.size() - last.size();
    if (rest > 0) // a comment line, or a blank one, of the bytes left
        bytes += rest == 1 ? QByteArray("\n") : QByteArray(rest - 2, ';') + "\r\n";
    bytes += last;
    QCOMPARE(bytes.size(), size);
    Fixture f;
    f.writeFile(QString::fromLatin1(kPresetsFileName), bytes);

    const PresetsFile file = LoadPresets(f.services.programFolder);
    // A cut file is not read whole, and that flag is what keeps the window from saving over it.
    QCOMPARE(file.readWhole, cut.isEmpty());
    QStringList names;
    for (const Preset& preset : file.presets)
        names << preset.name;
    QCOMPARE(names, loaded);
    // The first preset always lies well within the limit.
    QCOMPARE(file.presets[0].values, PresetValues({{"General.Chart", "On"}}));
    QCOMPARE(file.problems.size(), cut.isEmpty() ? 0 : 1);
    if (!cut.isEmpty())
        QVERIFY2(file.problems[0].contains(QLatin1Char('"') + cut + QLatin1Char('"')),
                 qPrintable(file.problems[0]));
    // Loading leaves the file's bytes as written.
    QCOMPARE(readAll(presetsPath(f)), bytes);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestPresets)
#include "test_presets.moc"
