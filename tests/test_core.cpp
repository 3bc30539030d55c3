/*
 * Checks the pure helpers and the two actions of a map-compile front end with Qt Test: reading and
 * writing numbers as text, splitting Windows command lines, quoting names for a batch script,
 * composing the four tool lines from CompileSettings, writing that script, and the StartCompile
 * and RunMap actions. Most checks come in pairs: a slot ending in _data declares columns and adds
 * rows, and the slot of the same name fetches one row per run. The action tests build a Fixture
 * with a temporary folder, then read back its messages.shown and launcher.launched lists to see
 * what the action reported and what it asked to start.
 */
#include "commandline.h"
#include "compileaction.h"
#include "runmap.h"
#include "testsupport.h"
#include "textnumber.h"
#include "toollines.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vbc;
using vbc::test::Fixture;

namespace {

// The second worked example's options on top of the start values; files and wads are set by the caller.
CompileSettings secondExampleSettings()
{
    // Default-constructed settings are the start values; each assignment below is one departure
    // that secondExample expects to see as a switch in some tool line.
    CompileSettings s;
    s.MapName = QStringLiteral("mymap");
    s.Verbose = true;
    s.Priority = Priority::High;
    // A value pair is {custom, texts}: true selects the typed texts over the default, and
    // commonSwitchesEmptyWhenGeneralIsDefault shows that texts alone, without true, write nothing.
    s.Threads = {true, {QStringLiteral("2")}};
    s.DeveloperLevel = DeveloperLevel::Warning;
    s.NoWadTextures = true;
    s.ClipType = ClipType::Precise;
    s.WadConfig = QStringLiteral("mywads");
    s.MaxNodeSize = {true, {QStringLiteral("2048")}};
    // With vis off the whole hlvis line is empty, as secondExample checks.
    s.PerformVis = false;
    s.RadQuality = RadQuality::Extra;
    s.Bounce = {true, {QStringLiteral("4")}};
    // Ambient carries three components and SoftLight four; each component is written after its
    // switch, separated by single blanks.
    s.Ambient = {true, {QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3")}};
    s.SoftLight = {true,
                   {QStringLiteral("255"), QStringLiteral("128"), QStringLiteral("0"), QStringLiteral("0")}};
    return s;
}

// After a press of "Compile !": with no refusal the compile ran; else the refusal was the one message,
// and nothing was copied, written or started.
void verifyRanOrRefused(const Fixture& f, const QString& refusal)
{
    // An empty refusal means the compile must have gone through: no message at all and exactly one
    // launch.
    if (refusal.isEmpty()) {
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
        QCOMPARE(f.launcher.launched.size(), 1);
        return;
    }
    // A refusal must be the only message, word for word.
    QCOMPARE(f.messages.shown, QStringList{refusal});
    QVERIFY(f.launcher.launched.isEmpty());
    // No file may appear in the program folder, so neither the copied map nor the script was left
    // behind.
    QCOMPARE(QDir(f.services.programFolder).entryList(QDir::Files), QStringList());
}

// Splitting on CR LF means a script whose last line also ends in CR LF yields a final empty
// element, which compileRuns relies on.
QStringList scriptLines(const QString& path)
{
    return QString::fromUtf8(vbc::test::readAll(path)).split(QStringLiteral("\r\n"));
}

} // namespace

// Each private slot is one test that QTest runs in the order declared here; a slot named X_data
// supplies the rows for slot X.
class TestCore : public QObject
{
    Q_OBJECT
private slots:
    // Number and text helpers, command-line splitting and script quoting, each tested on its own.
    void textToNumber_data();
    void textToNumber();
    void textToNumberBeyondRange_data();
    void textToNumberBeyondRange();
    void roundToWhole_data();
    void roundToWhole();
    void numberToText_data();
    void numberToText();
    void splitCommandLine_data();
    void splitCommandLine();
    void scriptName_data();
    void scriptName();

    // Composition of the tool lines from CompileSettings, without touching the disk except for
    // file switches.
    void firstExample();
    void secondExample();
    void commonSwitchesEmptyWhenGeneralIsDefault();
    void valuesTrimmedOrNot();
    void onlySpacesTrimmed_data();
    void onlySpacesTrimmed();
    void fileSwitches_data();
    void fileSwitches();
    void switchWords();
    void namesReachToolsWhole_data();
    void namesReachToolsWhole();

    // The batch script as written to disk, and StartCompile with its refusals and failures.
    void scriptExamples_data();
    void scriptExamples();
    void compilePreconditions_data();
    void compilePreconditions();
    void compileRuns();
    void compileKeepsMapPickedFromProgramFolder();
    void compileFailures_data();
    void compileFailures();
    void compileRefusesNamesScriptCannotCarry_data();
    void compileRefusesNamesScriptCannotCarry();
    void compileRefusesInterpretedCharacters_data();
    void compileRefusesInterpretedCharacters();

    // RunMap: its checks, its messages, and how the map name reaches the game.
    void runMapExample();
    void runMapMessages_data();
    void runMapMessages();
    void runMapKeepsGamePathWhole();
    void runMapPassesNameWhole_data();
    void runMapPassesNameWhole();
};

void TestCore::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // Reading runs left to right as far as the text forms a number and ignores what follows, so
    // text with no number at all reads as 0.
    QTest::newRow("whole") << "42" << 42.0;
    QTest::newRow("decimal") << "0.5" << 0.5;
    QTest::newRow("no leading digit") << ".25" << 0.25;
    QTest::newRow("negative") << "-3.5" << -3.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    // Blanks inside the number are skipped, so " 1 2 . 5 " reads as 12.5.
    QTest::newRow("blanks anywhere") << " 1 2 . 5 " << 12.5;
    // Tabs and line feeds are skipped like blanks: "\t1\n0" reads as 10.
    QTest::newRow("tabs and line feeds") << "\t1\n0" << 10.0;
    QTest::newRow("exponent E") << "1.5E2" << 150.0;
    // D serves as the exponent letter like E: 2d-1 is 2 × 10^-1 = 0.2.
    QTest::newRow("exponent D") << "2d-1" << 0.2;
    // An exponent letter with no digits after it adds nothing, so 3e stays 3.
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    // A comma is no decimal separator; it ends the number, so 32,5 reads as 32.
    QTest::newRow("comma ends the number") << "32,5" << 32.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("letters after") << "12abc" << 12.0;
    QTest::newRow("letters first") << "abc12" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
}

void TestCore::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    // QCOMPARE compares doubles fuzzily, so a value like 0.2 from "2d-1" need not match to the
    // last bit.
    QCOMPARE(TextToNumber(text), number);
}

void TestCore::textToNumberBeyondRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("whole"); // as a colour dialog rounds it
    // Four hundred zeros put these numbers far outside a double's range, whose largest magnitude
    // is about 1.8e308.
    const QString zeros(400, u'0');
    const double largest = std::numeric_limits<double>::max();
    // 0.(400 zeros)1 is 1e-401, below the smallest positive double, so it reads as 0.
    QTest::newRow("tiny by its digits") << "0." + zeros + "1" << 0.0 << 0;
    QTest::newRow("tiny and negative") << "-0." + zeros + "1" << 0.0 << 0;
    // 1 followed by 400 zeros with e-1 is still 1e399, too large, so it reads as the largest
    // double; rounding then stops at 32767, and at -32768 for the negative row.
    QTest::newRow("huge by its digits, small exponent") << "1" + zeros + "e-1" << largest << 32767;
    QTest::newRow("huge and negative") << "-1" + zeros + "e-1" << -largest << -32768;
    QTest::newRow("huge by its digits") << "1" + zeros << largest << 32767;
    // The exponent is applied to all digits before the range is judged: 1e400 × 1e-400 reads as
    // exactly 1.
    QTest::newRow("long digits brought into range") << "1" + zeros + "e-400" << 1.0 << 1;
    // The digits give 25 × 10^-402 = 2.5e-401, and E400 brings that to 0.25, which rounds to 0.
    QTest::newRow("long fraction brought into range") << "0." + zeros + "25E400" << 0.25 << 0;
    // The digits give 255 × 10^-403, and d+403 moves the point up to exactly 255.
    QTest::newRow("long fraction, point moved up") << "0." + zeros + "255d+403" << 255.0 << 255;
    QTest::newRow("in range, many zeros") << "0." + QString(300, u'0') + "1" << 1e-301 << 0;
    // An exponent of twenty digits is far beyond any integer type, yet it still gives the largest
    // double, or 0 when negative.
    QTest::newRow("huge exponent") << "2e99999999999999999999" << largest << 32767;
    QTest::newRow("tiny exponent") << "2e-99999999999999999999" << 0.0 << 0;
    // A zero mantissa stays zero whatever the exponent, so even a huge exponent gives 0.
    QTest::newRow("all zeros, huge exponent") << "0.000e99999999999999999999" << 0.0 << 0;
}

// Numbers beyond a double read by their value: too large as the largest magnitude, too small as zero.
void TestCore::textToNumberBeyondRange()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(int, whole);
    const double read = TextToNumber(text);
    QCOMPARE(read, number);
    // The read value then goes through RoundToWhole, so the bounds of the whole number are tested
    // together with the reading.
    QCOMPARE(RoundToWhole(read), whole);
}

void TestCore::roundToWhole_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");
    // Exact halves go to the even neighbour: 0.5 to 0, 1.5 to 2, 229.5 to 230, 178.5 to 178, 127.5
    // to 128 and -2.5 to -2.
    QTest::newRow("0.5 to even") << 0.5 << 0;
    QTest::newRow("1.5 to even") << 1.5 << 2;
    QTest::newRow("229.5") << 229.5 << 230;
    QTest::newRow("178.5") << 178.5 << 178;
    QTest::newRow("127.5") << 127.5 << 128;
    QTest::newRow("below half") << 76.4 << 76;
    QTest::newRow("above half") << 25.6 << 26;
    QTest::newRow("negative half") << -2.5 << -2;
}

void TestCore::roundToWhole()
{
    QFETCH(double, value);
    QFETCH(int, whole);
    // The cast makes both sides int for QCOMPARE.
    QCOMPARE(int(RoundToWhole(value)), whole);
}

void TestCore::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("below one") << 0.4 << "0.4";
    QTest::newRow("negative") << -0.5 << "-0.5";
    // An exact zero is written as "0", with no sign and no fraction digits.
    QTest::newRow("zero from a subtraction") << (0.1 - 0.1) << "0";
    // In doubles 0.3 - 0.1 is not exactly 0.2, yet the text is "0.2", so fewer digits are written
    // than a double holds.
    QTest::newRow("rounding error hidden") << (0.3 - 0.1) << "0.2";
    QTest::newRow("1.9 plus a tenth") << (1.9 + 0.1) << "2";
    // Large whole numbers are written with no grouping separator.
    QTest::newRow("large whole") << 8192.0 << "8192";
}

void TestCore::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // German uses a comma as the decimal separator; with it as the default locale, "0.4" proves
    // that NumberToText writes a point regardless of locale.
    QLocale::setDefault(QLocale(QLocale::German)); // the separator must not follow the locale
    QCOMPARE(NumberToText(value), text);
    // The C locale is restored so that later tests read and write numbers as before.
    QLocale::setDefault(QLocale::c());
}

void TestCore::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("arguments");
    // Runs of blanks and tabs both separate arguments, and none of them becomes an argument.
    QTest::newRow("blanks") << "-console  -dev\t-game cstrike"
                            << QStringList{"-console", "-dev", "-game", "cstrike"};
    QTest::newRow("quotes group") << "-game \"my mod\" -x" << QStringList{"-game", "my mod", "-x"};
    // A quote toggles grouping without ending the word, so a"b c"d is one argument, ab cd.
    QTest::newRow("quotes inside a word") << "a\"b c\"d" << QStringList{"ab cd"};
    // Empty quotes still make an argument, an empty one.
    QTest::newRow("empty quotes") << "\"\" x" << QStringList{"", "x"};
    QTest::newRow("nothing") << "   " << QStringList{};
}

void TestCore::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, arguments);
    QCOMPARE(SplitWindowsCommandLine(line), arguments);
}

void TestCore::scriptName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "mymap.map"
                           << "mymap.map";
    QTest::newRow("folder") << "C:\\Tools\\Map-Compiler_2"
                            << "C:\\Tools\\Map-Compiler_2";
    QTest::newRow("posix folder") << "/tmp/vbc.x1"
                                  << "/tmp/vbc.x1";
    // A blank makes the name quoted.
    QTest::newRow("blank") << "my map.map"
                           << "\"my map.map\"";
    // The name is quoted and each percent is doubled to %%, which the batch interpreter reads back
    // as one literal percent.
    QTest::newRow("ampersand and percent") << "a&b%c.map"
                                           << "\"a&b%%c.map\"";
    // Parentheses and an exclamation mark also make the name quoted, without doubling anything.
    QTest::newRow("parentheses") << "x(1).map"
                                 << "\"x(1).map\"";
    QTest::newRow("exclamation") << "go!.bsp"
                                 << "\"go!.bsp\"";
}

void TestCore::scriptName()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QCOMPARE(ScriptName(name), written);
}

void TestCore::firstExample()
{
    // With only a map name, -estimate is the one common switch and hlcsg adds -wadautodetect; each
    // line is the tool's program, the common switches, its own switches and the map name with
    // .map.
    CompileSettings s;
    s.MapName = QStringLiteral("mymap");
    const ToolLines lines = ComposeToolLines(s);
    // CommonSwitches starts with a blank so that it can be appended straight after a program name.
    QCOMPARE(lines.CommonSwitches, QStringLiteral(" -estimate"));
    QCOMPARE(lines.CsgLine, QStringLiteral("hlcsg.exe -estimate -wadautodetect mymap.map"));
    QCOMPARE(lines.BspLine, QStringLiteral("hlbsp.exe -estimate mymap.map"));
    QCOMPARE(lines.VisLine, QStringLiteral("hlvis.exe -estimate mymap.map"));
    QCOMPARE(lines.RadLine, QStringLiteral("hlrad.exe -estimate mymap.map"));

    // Before any pick the map is named after the hidden label.
    QVERIFY(ComposeToolLines(CompileSettings{}).CsgLine.endsWith(QStringLiteral(" Label33.map")));
}

void TestCore::secondExample()
{
    Fixture f;
    // The file sits in a folder whose name holds a blank, so the expected -hullfile value is
    // quoted.
    const QString hulls = f.writeFile(QStringLiteral("hl tools/hulls.txt"));
    CompileSettings s = secondExampleSettings();
    s.HullFile = hulls;
    // The null file does not exist, and the expected hlcsg line has no -nullfile: file switches
    // are written only for files that exist.
    s.NullFile = f.path(QStringLiteral("missing.txt"));
    // Each pair is a wad's name and its path; only the path is written, always quoted, as one
    // -wadinclude per wad in list order, even for a path with no blank.
    s.WadIncludes = {{QStringLiteral("halflife.wad"), QStringLiteral("C:\\wads\\halflife.wad")},
                     {QStringLiteral("my textures.wad"), QStringLiteral("D:\\my wads\\my textures.wad")}};

    const ToolLines lines = ComposeToolLines(s);
    // The order is fixed: common switches (estimate, verbosity, priority, threads, developer
    // level), then the tool's own switches, then the map; Warning is written as -dev 2.
    QCOMPARE(
        lines.CsgLine,
        QStringLiteral("hlcsg.exe -estimate -verbose -high -threads 2 -dev 2 -nowadtextures -wadautodetect "
                       "-cliptype precise -hullfile \"%1\" -wadconfig mywads -wadinclude "
                       "\"C:\\wads\\halflife.wad\" -wadinclude \"D:\\my wads\\my textures.wad\" mymap.map")
            .arg(hulls));
    QCOMPARE(lines.BspLine,
             QStringLiteral("hlbsp.exe -estimate -verbose -high -threads 2 -dev 2 -maxnodesize 2048 "
                            "mymap.map"));
    // With PerformVis false the hlvis line is the empty string, not a line without switches.
    QCOMPARE(lines.VisLine, QString());
    // RadQuality Extra is written as -extra, ahead of the value switches in table order.
    QCOMPARE(lines.RadLine,
             QStringLiteral("hlrad.exe -estimate -verbose -high -threads 2 -dev 2 -extra -bounce 4 "
                            "-ambient 0.1 0.2 0.3 -softlight 255 128 0 0 mymap.map"));
}

void TestCore::commonSwitchesEmptyWhenGeneralIsDefault()
{
    CompileSettings s;
    // Estimate and wad autodetection are on by default, so both are switched off to leave nothing
    // general to write.
    s.Estimate = false;
    s.WadAutoDetect = false;
    s.MapName = QStringLiteral("m");
    s.Threads.texts = {QStringLiteral("8")}; // texts of a default pair do not count
    const ToolLines lines = ComposeToolLines(s);
    // With nothing to write, each line has exactly one blank between program and map name.
    QCOMPARE(lines.CommonSwitches, QString());
    QCOMPARE(lines.CsgLine, QStringLiteral("hlcsg.exe m.map"));
    QCOMPARE(lines.VisLine, QStringLiteral("hlvis.exe m.map"));
}

void TestCore::valuesTrimmedOrNot()
{
    CompileSettings s;
    s.MapName = QStringLiteral("m");
    s.Estimate = false;
    s.Tiny = {true, {QStringLiteral(" 0.5 ")}};
    s.BrushUnion = {true, {QStringLiteral(" 90")}};
    s.WadConfig = QStringLiteral(" mine");
    s.MaxDistance = {true, {QStringLiteral(" 0.5 ")}};
    // Threads, MaxDistance and each ColourGamma component are trimmed, while hlcsg's values and
    // WadConfig are written as typed, which gives the double blanks in the expected hlcsg line.
    s.Threads = {true, {QStringLiteral(" 4 ")}};
    // A custom value with empty text still counts as chosen.
    s.Chop = {true, {QString()}};
    s.ColourGamma = {true, {QStringLiteral(" 1 "), QStringLiteral("2 "), QStringLiteral(" 3")}};

    const ToolLines lines = ComposeToolLines(s);
    // " 4 " is trimmed to "4" in the common switches, which every tool line then repeats.
    QCOMPARE(lines.CommonSwitches, QStringLiteral(" -threads 4"));
    QCOMPARE(lines.CsgLine, QStringLiteral("hlcsg.exe -threads 4 -wadautodetect -brushunion  90 -tiny  0.5  "
                                           "-wadconfig  mine m.map"));
    QCOMPARE(lines.VisLine, QStringLiteral("hlvis.exe -threads 4 -maxdistance 0.5 m.map"));
    // An empty custom text still writes its switch.
    QCOMPARE(lines.RadLine, QStringLiteral("hlrad.exe -threads 4 -chop  -colourgamma 1 2 3 m.map"));

    // A WadConfig of blanks counts as not filled in, so no -wadconfig is written at all.
    s.WadConfig = QStringLiteral("   ");
    QVERIFY(!ComposeToolLines(s).CsgLine.contains(QStringLiteral("-wadconfig")));
}

void TestCore::onlySpacesTrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filledIn");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("spaces only") << "   " << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("tab only") << "\t" << true << "\t";
    QTest::newRow("no-break space only") << "\u00a0" << true << "\u00a0";
    // Only the ordinary space U+0020 is trimmed; a tab or a no-break space at either end stays.
    QTest::newRow("tab and no-break space kept, spaces go") << " \t4\u00a0 " << true << "\t4\u00a0";
    QTest::newRow("inner spaces stay") << "  1  2  " << true << "1  2";
}

// Trimming removes leading and trailing spaces and nothing else, in a Custom box as in IsFilledIn.
void TestCore::onlySpacesTrimmed()
{
    QFETCH(QString, text);
    QFETCH(bool, filledIn);
    QFETCH(QString, trimmed);
    // IsFilledIn is false only for empty text or text made of spaces.
    QCOMPARE(IsFilledIn(text), filledIn);

    CompileSettings s;
    s.MapName = QStringLiteral("m");
    s.Estimate = false;
    s.Threads = {true, {text}};
    s.Ambient = {true, {text, QStringLiteral("1"), QStringLiteral("2")}};
    s.WadConfig = text;
    const ToolLines lines = ComposeToolLines(s);
    // A custom Threads whose text trims to nothing still writes its switch, followed by nothing,
    // as the "spaces only" row expects.
    QCOMPARE(lines.CommonSwitches, QStringLiteral(" -threads ") + trimmed);
    QVERIFY(lines.RadLine.contains(QStringLiteral(" -ambient ") + trimmed + QStringLiteral(" 1 2 m.map")));
    // WadConfig goes in untrimmed and only when filled in, so the expected text uses the raw box
    // text.
    QCOMPARE(lines.CsgLine.contains(QStringLiteral(" -wadconfig ") + text + QStringLiteral(" m.map")),
             filledIn);
}

void TestCore::fileSwitches_data()
{
    QTest::addColumn<QString>("name"); // file made in the temporary folder, or empty for none
    QTest::addColumn<QString>("text"); // box text; %1 stands for the folder
    QTest::addColumn<bool>("written");
    QTest::newRow("existing file") << "hulls.txt"
                                   << "%1/hulls.txt" << true;
    QTest::newRow("missing file") << ""
                                  << "%1/hulls.txt" << false;
    QTest::newRow("folder") << ""
                            << "%1" << false;
    QTest::newRow("blanks only") << ""
                                 << "   " << false;
    // Existence is checked on the box text exactly as typed, so outer blanks name a file that is
    // not there and no switch is written.
    QTest::newRow("outer blanks asked as they stand") << "hulls.txt"
                                                      << " %1/hulls.txt " << false;
    // A file whose name really ends in a blank exists, so it is written with the blank kept inside
    // the quotes.
    QTest::newRow("name ending in a blank") << "hulls.txt "
                                            << "%1/hulls.txt " << true;
    // The expected text passes through ScriptQuotedText, which doubles the percent.
    QTest::newRow("percent doubled") << "100%.txt"
                                     << "%1/100%.txt" << true;
}

void TestCore::fileSwitches()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, written);
    Fixture f;
    if (!name.isEmpty())
        f.writeFile(name);
    // inFolder puts the temporary folder in place of %1, as the data comments describe.
    const QString path = f.inFolder(text);

    // The same rule serves the three geometry-tool files and the lights file.
    const QList<std::pair<QString CompileSettings::*, QString>> switches = {
        {&CompileSettings::HullFile, QStringLiteral(" -hullfile ")},
        {&CompileSettings::NullFile, QStringLiteral(" -nullfile ")},
        {&CompileSettings::WadCfgFile, QStringLiteral(" -wadcfgfile ")},
        {&CompileSettings::LightsFile, QStringLiteral(" -lights ")}};
    // Each field is set alone on fresh settings; the hull, null and wad.cfg files go to hlcsg and
    // the lights file to hlrad, so testing the two lines joined covers all four.
    for (const auto& [field, option] : switches) {
        CompileSettings s;
        s.*field = path;
        const ToolLines lines = ComposeToolLines(s);
        // The expected form is the switch, then the path quoted for the script inside double
        // quotes.
        const QString expected = option + QLatin1Char('"') + ScriptQuotedText(path) + QLatin1Char('"');
        QCOMPARE((lines.CsgLine + lines.RadLine).contains(expected), written);
        // The second check makes sure the switch is missing altogether when not written, not only
        // its quoted form.
        QCOMPARE((lines.CsgLine + lines.RadLine).contains(option), written);
    }
}

// Every row of the switch tables names the switch a tool's usage lists, and writes it into its tool's
// line when the setting asks for it.
void TestCore::switchWords()
{
    // The first pass sets every FlagSwitch true and marks every ValueSwitch custom across the
    // common table and each tool's table, so every switch that can appear should appear.
    CompileSettings everything;
    for (Tool tool : kTools) {
        // The common rows are visited once per tool; setting them again does no harm.
        for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
            if (const auto* flag = std::get_if<FlagSwitch>(&row))
                everything.*flag->field = true;
            if (const auto* value = std::get_if<ValueSwitch>(&row))
                (everything.*value->field).custom = true;
        }
    }
    // The test program's own path names a file that exists, so the hull file switch is written.
    everything.HullFile = QCoreApplication::applicationFilePath();
    everything.WadConfig = QStringLiteral("mywads");
    everything.WadIncludes = {{QStringLiteral("a.wad"), QStringLiteral("/w/a.wad")}};
    const ToolLines lines = ComposeToolLines(everything);
    // The array is indexed by the Tool value below, so its order must follow Tool's values: csg,
    // bsp, vis, rad.
    const QString toolLines[] = {lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine};
    for (Tool tool : kTools) {
        for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
            const auto* choice = std::get_if<ChoiceSwitch>(&row);
            // A choice row is checked at each of its indices, while every other row is checked
            // once with index 0.
            for (int index = 0; index < (choice ? int(choice->texts.size()) : 1); ++index) {
                const QString word = SwitchWord(row, index);
                // A choice whose text is empty has no switch word: that choice writes nothing.
                if (choice && QLatin1String(choice->texts[index]).isEmpty()) {
                    QVERIFY(word.isEmpty());
                    continue;
                }
                // Each switch word is a dash followed by lowercase letters only.
                QVERIFY2(QRegularExpression(QStringLiteral("^-[a-z]+$")).match(word).hasMatch(),
                         qPrintable(word));
                // Choices are left out because only the selected one is written, and file switches
                // are left out here; every other word must stand in its tool's line with a blank
                // or a quote after it.
                if (!choice && !std::holds_alternative<FileSwitch>(row))
                    QVERIFY2(toolLines[std::size_t(tool)].contains(u' ' + word + u' ') ||
                                 toolLines[std::size_t(tool)].contains(u' ' + word + u'"'),
                             qPrintable(ToolName(tool) + u' ' + word));
            }
        }
    }
    // The eighth common row is the developer-level choice: SwitchWord gives the word alone,
    // SwitchText the word with its index, so index 3 gives -dev 3.
    QCOMPARE(SwitchWord(CommonSwitchTable()[7], 3), QStringLiteral("-dev"));
    QCOMPARE(SwitchText(CommonSwitchTable()[7], 3), QStringLiteral("-dev 3"));
}

void TestCore::namesReachToolsWhole_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("mapArgument");
    QTest::addColumn<QString>("xcopyLine");
    // A plain name is written bare, while a blank or a special character makes it quoted, with any
    // percent doubled, both as the map argument and in the xcopy line.
    QTest::newRow("plain") << "mymap"
                           << " mymap.map"
                           << "xcopy mymap.bsp \"%1\" /Y /Q";
    QTest::newRow("blank") << "my map"
                           << " \"my map.map\""
                           << "xcopy \"my map.bsp\" \"%1\" /Y /Q";
    QTest::newRow("special characters") << "a&b%c"
                                        << " \"a&b%%c.map\""
                                        << "xcopy \"a&b%%c.bsp\" \"%1\" /Y /Q";
}

void TestCore::namesReachToolsWhole()
{
    QFETCH(QString, mapName);
    QFETCH(QString, mapArgument);
    QFETCH(QString, xcopyLine);
    Fixture f;
    CompileSettings s;
    s.MapName = mapName;
    // A wad path holding a percent shows that -wadinclude values are doubled as well.
    s.WadIncludes = {{QStringLiteral("50%.wad"), QStringLiteral("/w/50%.wad")}};
    const ToolLines lines = ComposeToolLines(s);
    // All four lines end with the same map argument, quoted where needed.
    for (const QString& line : {lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine})
        QVERIFY2(line.endsWith(mapArgument), qPrintable(line));
    QVERIFY(lines.CsgLine.contains(QStringLiteral(" -wadinclude \"/w/50%%.wad\"")));

    // A maps folder whose name holds a blank and a percent tests the quoting of the xcopy target.
    const QString maps = f.makeFolder(QStringLiteral("maps 100%"));
    // The last argument is OnlyEnts, off here.
    const QStringList script = BatchScriptLines(f.services.programFolder, lines.CsgLine, lines.BspLine,
                                                lines.VisLine, lines.RadLine, mapName, maps, false);
    // The xcopy target is expected exactly as ScriptQuotedText writes the folder, inside double
    // quotes.
    QVERIFY(script.contains(xcopyLine.arg(ScriptQuotedText(maps))));
    // The third line of every script changes into the program folder, quoted here because of its
    // blank.
    QCOMPARE(BatchScriptLines(QStringLiteral("/opt/my tools"), {}, {}, {}, {}, mapName, maps, false)[2],
             QStringLiteral("cd \"/opt/my tools\""));
}

// The worked examples, with the lines that keep a failed compile from reaching the copy and a failed
// copy from passing for success: the ten lines stay in their order, the tests and the lines that report
// a failure stand between them.
void TestCore::scriptExamples_data()
{
    QTest::addColumn<bool>("performVis");
    QTest::addColumn<bool>("onlyEnts");
    QTest::addColumn<QByteArray>("expected"); // %P stands for the program folder
    // The script goes to the drive root and then into the program folder, and deletes an error
    // file left by an earlier run, since each tool's test below counts any error file as a
    // failure.
    const QByteArray start = "@echo off\r\n"
                             "cd\\\r\n"
                             "cd %P\r\n"
                             "if exist mymap.err del mymap.err\r\n";
    // Full compiles delete the old compiled map first; the only-entities row leaves this line out.
    const QByteArray removeMap = "if exist mymap.bsp del mymap.bsp\r\n";
    // Each tool is followed by two tests, a nonzero error level or an existing error file, and
    // either sends control to that tool's label.
    const QByteArray csgAndBsp = "hlcsg.exe -estimate -wadautodetect mymap.map\r\n"
                                 "if %errorlevel% neq 0 goto hlcsg\r\n"
                                 "if exist mymap.err goto hlcsg\r\n"
                                 "hlbsp.exe -estimate mymap.map\r\n"
                                 "if %errorlevel% neq 0 goto hlbsp\r\n"
                                 "if exist mymap.err goto hlbsp\r\n";
    const QByteArray vis = "hlvis.exe -estimate mymap.map\r\n"
                           "if %errorlevel% neq 0 goto hlvis\r\n"
                           "if exist mymap.err goto hlvis\r\n";
    // A failed xcopy jumps to notcopied; success jumps to copied, past every failure message. Each
    // failure label names its tool and runs it again with its switches but no map, sending all
    // output to the .out file, then goes to cause.
    const QByteArray radAndCopy = "hlrad.exe -estimate mymap.map\r\n"
                                  "if %errorlevel% neq 0 goto hlrad\r\n"
                                  "if exist mymap.err goto hlrad\r\n"
                                  "xcopy mymap.bsp \"C:\\Games\\Half-Life\\cstrike\\maps\" /Y /Q\r\n"
                                  "if %errorlevel% neq 0 goto notcopied\r\n"
                                  "goto copied\r\n"
                                  ":hlcsg\r\n"
                                  "echo hlcsg.exe failed.\r\n"
                                  "hlcsg.exe -estimate -wadautodetect >mymap.out 2>&1\r\n"
                                  "goto cause\r\n"
                                  ":hlbsp\r\n"
                                  "echo hlbsp.exe failed.\r\n"
                                  "hlbsp.exe -estimate >mymap.out 2>&1\r\n"
                                  "goto cause\r\n";
    // Only a script that runs hlvis has this label.
    const QByteArray visFailed = ":hlvis\r\n"
                                 "echo hlvis.exe failed.\r\n"
                                 "hlvis.exe -estimate >mymap.out 2>&1\r\n"
                                 "goto cause\r\n";
    // A failed tool is asked again for its switches alone: a switch it rejects is named, else a leak
    // with its pointfile, else the "Error:" lines of the error file.
    const QByteArray cause =
        ":cause\r\n"
        "find \"Unknown option\" <mymap.out\r\n"
        "if not errorlevel 1 goto failed\r\n"
        "if not exist mymap.err goto failed\r\n"
        "if exist mymap.pts goto leak\r\n"
        "find \"Error:\" <mymap.err\r\n"
        "goto failed\r\n"
        ":leak\r\n"
        "echo The map leaks near:\r\n"
        "find \"Entity \" <mymap.log\r\n"
        "echo What to do: load the pointfile %P%Smymap.pts in the map editor; its line runs "
        "from that entity out through the hole. Close the hole and compile again.\r\n";
    // The hlrad label has no goto because cause follows it directly; failed then falls through
    // into notcopied, so every failure also reports the map as not copied.
    const QByteArray end = ":hlrad\r\n"
                           "echo hlrad.exe failed.\r\n"
                           "hlrad.exe -estimate >mymap.out 2>&1\r\n" +
                           cause +
                           ":failed\r\n"
                           "echo See its messages above, and the log mymap.log in %P.\r\n"
                           ":notcopied\r\n"
                           "echo The map was not copied to \"C:\\Games\\Half-Life\\cstrike\\maps\".\r\n"
                           ":copied\r\n"
                           "cd\\\r\n"
                           "pause\r\n";
    QTest::newRow("all tools") << true << false
                               << start + removeMap + csgAndBsp + vis + radAndCopy + visFailed + end;
    // Without vis, a blank line stands where the hlvis line and its two tests would be, and the
    // hlvis label is left out.
    QTest::newRow("without vis: its line stays, empty")
        << false << false << start + removeMap + csgAndBsp + "\r\n" + radAndCopy + end;
    // OnlyEnts updates the map of the earlier compile, which must therefore stay; hlcsg's result alone
    // decides the copy, as the tools after it have no work files of a full compile and fail.
    QTest::newRow("only entities") << true << true
                                   << start +
                                          "hlcsg.exe -estimate -onlyents -wadautodetect mymap.map\r\n"
                                          "if %errorlevel% neq 0 goto hlcsg\r\n"
                                          "if exist mymap.err goto hlcsg\r\n"
                                          "hlbsp.exe -estimate mymap.map\r\n"
                                          "hlvis.exe -estimate mymap.map\r\n"
                                          "hlrad.exe -estimate mymap.map\r\n"
                                          "xcopy mymap.bsp \"C:\\Games\\Half-Life\\cstrike\\maps\" /Y /Q\r\n"
                                          "if %errorlevel% neq 0 goto notcopied\r\n"
                                          "goto copied\r\n"
                                          ":hlcsg\r\n"
                                          "echo hlcsg.exe failed.\r\n"
                                          "hlcsg.exe -estimate -onlyents -wadautodetect >mymap.out 2>&1\r\n" +
                                          end.mid(end.indexOf(":cause"));
}

void TestCore::scriptExamples()
{
    QFETCH(bool, performVis);
    QFETCH(bool, onlyEnts);
    QFETCH(QByteArray, expected);
    Fixture f;
    CompileSettings s;
    s.MapName = QStringLiteral("mymap");
    s.PerformVis = performVis;
    s.OnlyEnts = onlyEnts;
    const ToolLines lines = ComposeToolLines(s);
    const QString script = f.path(QStringLiteral("exec.bat"));
    const QString maps = QStringLiteral("C:\\Games\\Half-Life\\cstrike\\maps");
    QString error;
    QVERIFY(WriteBatchScript(script,
                             BatchScriptLines(f.services.programFolder, lines.CsgLine, lines.BspLine,
                                              lines.VisLine, lines.RadLine, s.MapName, maps, s.OnlyEnts),
                             &error));
    // The pointfile path in the leak message uses the platform's separator, so %S is replaced
    // before comparing.
    expected.replace("%S", QByteArray(1, QDir::separator().toLatin1()));
    // replace changes expected in place, so both replacements apply to the text that is compared.
    QCOMPARE(vbc::test::readAll(script), expected.replace("%P", f.services.programFolder.toUtf8()));
}

void TestCore::compilePreconditions_data()
{
    QTest::addColumn<QString>("source"); // %1 stands for the temporary folder
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    const QString noMap = QString::fromLatin1(kNoSourceMapMessage);
    const QString noFolder = QString::fromLatin1(kNoOutputFolderMessage);
    // The source is checked before the output folder: a source of blanks gives the source message
    // even when the folder is missing too.
    QTest::newRow("no source") << ""
                               << "%1/maps" << noMap;
    QTest::newRow("source of blanks, no folder either") << "   "
                                                        << "" << noMap;
    QTest::newRow("missing source") << "%1/none.map"
                                    << "%1/maps" << noMap;
    // A folder given as the source map counts as no source.
    QTest::newRow("source is a folder") << "%1/maps"
                                        << "%1/maps" << noMap;
    QTest::newRow("no folder") << "%1/src/de_x.map"
                               << "" << noFolder;
    QTest::newRow("folder of blanks") << "%1/src/de_x.map"
                                      << "  " << noFolder;
    QTest::newRow("missing folder") << "%1/src/de_x.map"
                                    << "%1/gone" << noFolder;
    // The compiled map would overwrite the file.
    QTest::newRow("folder is a file") << "%1/src/de_x.map"
                                      << "%1/src/de_x.map" << noFolder;
}

void TestCore::compilePreconditions()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QString, message);
    Fixture f;
    // The source file and the maps folder exist for every row, so each row fails only on the path
    // it changes.
    f.writeFile(QStringLiteral("src/de_x.map"));
    f.makeFolder(QStringLiteral("maps"));
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    s.SourceMapPath = f.inFolder(source);
    s.CompiledMapsFolder = f.inFolder(output);

    StartCompile(s, f.services);
    // A refused compile shows exactly one message, starts nothing, writes no script and copies no
    // map.
    QCOMPARE(f.messages.shown, QStringList{message});
    QVERIFY(f.launcher.launched.isEmpty());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("exec.bat"))));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("de_x.map"))));
}

void TestCore::compileRuns()
{
    Fixture f;
    // A small real map makes it possible to check the copy byte for byte.
    const QByteArray map = "{\n\"classname\" \"worldspawn\"\n}\n";
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    s.SourceMapPath = f.writeFile(QStringLiteral("src/de_x.map"), map);
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));

    StartCompile(s, f.services);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    // The source is copied under the map's name into the place the script runs from, which the
    // tool lines name without a folder.
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("de_x.map"))), map);
    const QStringList lines = scriptLines(f.path(QStringLiteral("exec.bat")));
    QCOMPARE(lines.last(), QString()); // every line ended by CR LF
    // The hlcsg line stands in the script as one whole line.
    QVERIFY(lines.contains(ComposeToolLines(s).CsgLine));
    QVERIFY(lines.contains(QStringLiteral("xcopy de_x.bsp \"%1\" /Y /Q").arg(s.CompiledMapsFolder)));

    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& run = f.launcher.launched.first();
    // The script is started as a script, with no arguments, from the program folder, in a normal
    // window that takes the focus.
    QCOMPARE(run.kind, LaunchKind::Script);
    QCOMPARE(run.program, f.path(QStringLiteral("exec.bat")));
    QVERIFY(run.arguments.isEmpty());
    QCOMPARE(run.workingFolder, f.services.programFolder);
    QCOMPARE(run.style, WindowStyle::NormalWithFocus);

    // A second press writes both again and starts a second console.
    StartCompile(s, f.services);
    // Nothing from the first press blocks the second: the script is written again and a second
    // launch is recorded.
    QCOMPARE(f.launcher.launched.size(), 2);
}

void TestCore::compileKeepsMapPickedFromProgramFolder()
{
    Fixture f;
    const QByteArray map = "{ worldspawn }";
    CompileSettings s;
    s.MapName = QStringLiteral("inplace");
    // The source map lies in the program folder itself, where the copy would go, so copying must
    // leave its content as it was.
    s.SourceMapPath = f.writeFile(QStringLiteral("inplace.map"), map);
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));

    StartCompile(s, f.services);
    QVERIFY(f.messages.shown.isEmpty());
    // The map still holds its original bytes after the compile started.
    QCOMPARE(vbc::test::readAll(s.SourceMapPath), map);
    QCOMPARE(f.launcher.launched.size(), 1);
}

void TestCore::compileFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    // Each message is checked as a prefix, since the action adds the file name and the reason
    // after it.
    QTest::newRow("program folder cannot hold the map") << "folder"
                                                        << "The map could not be copied";
    QTest::newRow("script cannot be written") << "script"
                                              << "The compile script could not be written";
    QTest::newRow("script cannot be started") << "launch"
                                              << "The compile script could not be started";
    // The row expects a named pipe as the source to be refused with a message naming it, instead
    // of being opened and read.
    QTest::newRow("source map is a named pipe, never waited on")
        << "pipe"
        << "The map could not be copied into the program folder.\n%1: a named pipe, not a regular file";
}

void TestCore::compileFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    Fixture f;
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    s.SourceMapPath = f.writeFile(QStringLiteral("src/de_x.map"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    if (failure == QLatin1String("folder")) // permission bits stop no root: name a file as the folder
        f.services.programFolder = f.writeFile(QStringLiteral("a file"));
    else if (failure == QLatin1String("pipe")) {
#ifdef Q_OS_UNIX
        QFile::remove(s.SourceMapPath);
        // mkfifo makes a named pipe at the source path, readable and writable by the owner only;
        // reading one waits until something writes to it.
        QVERIFY(mkfifo(QFile::encodeName(s.SourceMapPath).constData(), 0600) == 0);
        message = message.arg(s.SourceMapPath);
#else
        QSKIP("named pipes are not files on Windows");
#endif
    } else if (failure == QLatin1String("script"))
        f.makeFolder(QStringLiteral("exec.bat"));
    else
        f.launcher.fail = true;

    StartCompile(s, f.services);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().startsWith(message), qPrintable(f.messages.shown.first()));
    // Apart from the launch row, nothing was started and the one message names the map or the
    // script file it failed on.
    if (failure != QLatin1String("launch")) {
        QVERIFY(f.launcher.launched.isEmpty());
        QVERIFY2(f.messages.shown.first().contains(QStringLiteral("de_x.map")) ||
                     f.messages.shown.first().contains(QStringLiteral("exec.bat")),
                 "the message names the file");
    }
}

void TestCore::compileRefusesNamesScriptCannotCarry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");    // made as a file, or a folder for the two folders; %1 is the folder
    QTest::addColumn<QString>("refusal"); // what the message calls it; empty where the compile runs
    QTest::addColumn<QString>("character"); // as the message names it
    // Each row puts a double quote into one name; a quote would end the quoted text in the script
    // early, and the rows place switch text after it.
    const QString quote = QStringLiteral("the character \"");
    QTest::newRow("source map") << "source"
                                << "%1/in/q\" -onlyents \"r.map"
                                << "source map" << quote;
    QTest::newRow("map name") << "map"
                              << "q\" -onlyents \"r"
                              << "map" << quote;
    QTest::newRow("hull file") << "hull"
                               << "%1/in/h\"ull.txt"
                               << "hull file" << quote;
    QTest::newRow("null file") << "null"
                               << "%1/in/\"null\".txt"
                               << "null file" << quote;
    QTest::newRow("wad.cfg file") << "wadcfg"
                                  << "%1/in/wad\".cfg"
                                  << "wad.cfg file" << quote;
    QTest::newRow("lights file") << "lights"
                                 << "%1/in/lights\".rad"
                                 << "lights file" << quote;
    QTest::newRow("wad include, not tested for existence") << "wad"
                                                           << "/w/a\".wad"
                                                           << "wad include" << quote;
    QTest::newRow("output folder") << "output"
                                   << "%1/out\"put"
                                   << "output folder" << quote;
    QTest::newRow("program folder") << "program"
                                    << "%1/pro\"gram"
                                    << "program folder" << quote;
    // A line break in a name is refused too and named as a line break rather than as a character.
    QTest::newRow("line feed in the map name") << "map"
                                               << "a\nb"
                                               << "map"
                                               << "a line break";
    QTest::newRow("carriage return in a wad include") << "wad"
                                                      << "/w/a\rb.wad"
                                                      << "wad include"
                                                      << "a line break";
    // Files that the script leaves out cannot harm it.
    QTest::newRow("missing hull file") << "hull"
                                       << "%1/in/gone\".txt"
                                       << ""
                                       << "";
    QTest::newRow("lights file, lighting off") << "no-rad lights"
                                               << "%1/in/lights\".rad"
                                               << ""
                                               << "";
    // Characters such as & ^ % ! ( ) ; and blanks are accepted in the map name, since ScriptName
    // quotes it and doubles the percent.
    QTest::newRow("other characters go in") << "map"
                                            << "a&b^c%d!e(f);g h"
                                            << ""
                                            << "";
}

// A name holding a character the script cannot carry is refused with one message that names it;
// nothing is copied, written or started.
void TestCore::compileRefusesNamesScriptCannotCarry()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(QString, character);
    Fixture f;
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    s.SourceMapPath = f.writeFile(QStringLiteral("in/de_x.map"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    const QString value = f.inFolder(name);
    // The output and program folders are made as folders; every other field names a file.
    const bool folder = field == QLatin1String("output") || field == QLatin1String("program");
    const QString made = QDir(f.dir.path()).relativeFilePath(value);
    if (folder)
        f.makeFolder(made);
    else if (value.startsWith(f.dir.path()) && !name.contains(QStringLiteral("gone")))
        f.writeFile(made);
    // If the system would not create a name holding a quote, the row cannot be tested and is
    // skipped.
    if (value.startsWith(f.dir.path()) && !name.contains(QStringLiteral("gone")) && !QFileInfo::exists(value))
        QSKIP("this system allows no such character in a file name");
    // The two lights keys fill the same field; they differ only in PerformRad below.
    const QHash<QString, QString*> fields = {{"source", &s.SourceMapPath},
                                             {"map", &s.MapName},
                                             {"hull", &s.HullFile},
                                             {"null", &s.NullFile},
                                             {"wadcfg", &s.WadCfgFile},
                                             {"lights", &s.LightsFile},
                                             {"no-rad lights", &s.LightsFile},
                                             {"output", &s.CompiledMapsFolder}};
    // The wad include and the program folder are not plain string fields of the settings, so they
    // are set apart from the table.
    if (field == QLatin1String("wad"))
        s.WadIncludes = {{QStringLiteral("a.wad"), value}};
    else if (field == QLatin1String("program"))
        f.services.programFolder = value;
    else
        *fields.value(field) = value;
    // Lighting is off only for the row that shows a lights file is ignored when hlrad does not
    // run.
    s.PerformRad = field != QLatin1String("no-rad lights");

    StartCompile(s, f.services);
    // The refusal names the field, the character and the whole offending value, each on its own
    // part of the message.
    verifyRanOrRefused(
        f, refusal.isEmpty()
               ? QString()
               : QStringLiteral("The name of the %1 holds %2, which the compile script cannot carry:\n%3")
                     .arg(refusal, character, value));
}

void TestCore::compileRefusesInterpretedCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("option");    // as the message names it; empty where the compile runs
    QTest::addColumn<QString>("character"); // the first one refused
    // Each of these six characters is refused both in the common Threads value and in hlcsg's
    // WadConfig.
    for (const char c : {'%', '^', '&', '|', '<', '>'}) {
        const QString held(1, QLatin1Char(c));
        QTest::addRow("threads: %c", c) << "threads"
                                        << "6" + held + "1"
                                        << "-threads" << held;
        QTest::addRow("wad configuration: %c", c) << "wadconfig"
                                                  << "my" + held + "wads"
                                                  << "-wadconfig" << held;
    }
    // The value is checked as typed, untrimmed, and the first refused character, here > before &,
    // is the one named.
    QTest::newRow("untrimmed value, first of two") << "brushunion"
                                                   << " 95>x&"
                                                   << "-brushunion"
                                                   << ">";
    // Every component of a multi-part value is checked, not only the first.
    QTest::newRow("second component") << "ambient"
                                      << "&echo INJECTED"
                                      << "-ambient"
                                      << "&";
    // What the script does not carry cannot harm it; other characters go in unchanged.
    QTest::newRow("kept while the default is selected") << "threads, default"
                                                        << ">6"
                                                        << ""
                                                        << "";
    QTest::newRow("vis not run") << "maxdistance, no vis"
                                 << "50%"
                                 << ""
                                 << "";
    // Parentheses, exclamation mark, semicolon, equals sign, comma and double quotes pass in a
    // typed value.
    QTest::newRow("other characters") << "threads"
                                      << "(1)!;=,\"x\""
                                      << ""
                                      << "";
}

// A typed value that the command interpreter would act on (redirect, chain, expand) is refused with one
// message that names its option and the character; nothing is copied, written or started.
void TestCore::compileRefusesInterpretedCharacters()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, option);
    QFETCH(QString, character);
    Fixture f;
    CompileSettings s;
    s.MapName = QStringLiteral("de_x");
    s.SourceMapPath = f.writeFile(QStringLiteral("in/de_x.map"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    // Only the row ending in "default" leaves Threads on its default choice.
    if (field.startsWith(QLatin1String("threads")))
        s.Threads = {!field.endsWith(QLatin1String("default")), {text}};
    else if (field == QLatin1String("wadconfig"))
        s.WadConfig = text;
    else if (field == QLatin1String("brushunion"))
        s.BrushUnion = {true, {text}};
    else if (field == QLatin1String("ambient"))
        s.Ambient = {true, {QStringLiteral("0.1"), text, QStringLiteral("0.3")}};
    else
        s.MaxDistance = {true, {text}};
    // Vis is off only in the row that shows a value for a tool that does not run is not checked.
    s.PerformVis = field != QLatin1String("maxdistance, no vis");

    StartCompile(s, f.services);
    // The message names the option, the character and the text exactly as typed.
    verifyRanOrRefused(f,
                       option.isEmpty()
                           ? QString()
                           : QStringLiteral("The value of %1 holds the character %2, which the command "
                                            "interpreter would act on instead of passing it to the tool:\n%3")
                                 .arg(option, character, text));
}

void TestCore::runMapExample()
{
    Fixture f;
    CompileSettings s;
    s.GameExecutable = f.writeFile(QStringLiteral("HL/hl.exe"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("HL/cstrike/maps"));
    s.SourceMapPath = QStringLiteral("D:\\mapping\\src\\de_test.map"); // need not exist
    s.MapName = QStringLiteral("de_test");
    // RunMap needs the compiled map named after MapName in the compiled maps folder.
    f.writeFile(QStringLiteral("HL/cstrike/maps/de_test.bsp"));

    RunMap(s, f.services);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& game = f.launcher.launched.first();
    QCOMPARE(game.kind, LaunchKind::Program);
    QCOMPARE(game.program, s.GameExecutable);
    // The arguments are +map and the map name, followed by the default game parameters split into
    // words.
    QCOMPARE(game.arguments, (QStringList{"+map", "de_test", "-console", "-dev", "-game", "cstrike"}));
    // The same arguments joined as one Windows command line.
    QCOMPARE(game.nativeArguments, QStringLiteral("+map de_test -console -dev -game cstrike"));
    QCOMPARE(game.style, WindowStyle::MinimisedWithFocus);

    // With no game parameters only +map and the name are left.
    s.GameParameters.clear();
    RunMap(s, f.services);
    QCOMPARE(f.launcher.launched.last().arguments, (QStringList{"+map", "de_test"}));
    // The native line then ends in a blank after the map name.
    QCOMPARE(f.launcher.launched.last().nativeArguments, QStringLiteral("+map de_test "));
}

void TestCore::runMapMessages_data()
{
    QTest::addColumn<QString>("game"); // %1 stands for the temporary folder
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    const QString noGame = QString::fromLatin1(kNoGameMessage);
    const QString noFolder = QString::fromLatin1(kNoCompiledMapsMessage);
    const QString noMap = QString::fromLatin1(kNoMapSelectedMessage);
    // The checks run in this order: game, compiled maps folder, source, then the compiled map; the
    // first failing one gives the only message, even when later fields are empty too.
    QTest::newRow("no game, nothing else either") << ""
                                                  << ""
                                                  << "" << noGame;
    QTest::newRow("game of blanks") << "   "
                                    << "%1/maps"
                                    << "x.map" << noGame;
    QTest::newRow("game is a folder") << "%1/maps"
                                      << "%1/maps"
                                      << "x.map" << noGame;
    QTest::newRow("no folder, before the source") << "%1/hl.exe"
                                                  << ""
                                                  << "" << noFolder;
    QTest::newRow("missing folder") << "%1/hl.exe"
                                    << "%1/gone"
                                    << "x.map" << noFolder;
    QTest::newRow("no source") << "%1/hl.exe"
                               << "%1/maps"
                               << "  " << noMap;
    // The compiled map's name comes from MapName, not from the source file, which is never looked
    // at beyond being filled in.
    QTest::newRow("no bsp") << "%1/hl.exe"
                            << "%1/maps"
                            << "missing.map"
                            << "Map de_test.bsp No Found In Folder %1/maps";
    // A file given as the folder passes the folder check but then gives the map-not-found message.
    QTest::newRow("folder that is a file") << "%1/hl.exe"
                                           << "%1/hl.exe"
                                           << "x.map"
                                           << "Map de_test.bsp No Found In Folder %1/hl.exe";
}

void TestCore::runMapMessages()
{
    QFETCH(QString, game);
    QFETCH(QString, folder);
    QFETCH(QString, source);
    QFETCH(QString, message);
    Fixture f;
    f.writeFile(QStringLiteral("hl.exe"));
    f.makeFolder(QStringLiteral("maps"));
    CompileSettings s;
    s.MapName = QStringLiteral("de_test");
    s.GameExecutable = f.inFolder(game);
    s.CompiledMapsFolder = f.inFolder(folder);
    s.SourceMapPath = source;

    RunMap(s, f.services);
    // The message goes through inFolder so that %1 in it becomes the temporary folder.
    QCOMPARE(f.messages.shown, QStringList{f.inFolder(message)});
    QVERIFY(f.launcher.launched.isEmpty());
}

void TestCore::runMapKeepsGamePathWhole()
{
    Fixture f;
    CompileSettings s;
    // The game path holds blanks and is passed as the program whole, never split.
    s.GameExecutable = f.writeFile(QStringLiteral("Program Files/Half Life/hl.exe"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    s.SourceMapPath = QStringLiteral("a.map");
    s.MapName = QStringLiteral("a");
    s.GameParameters = QStringLiteral("-game \"my mod\"");
    f.writeFile(QStringLiteral("maps/a.bsp"));

    RunMap(s, f.services);
    QCOMPARE(f.launcher.launched.size(), 1);
    QCOMPARE(f.launcher.launched.first().program, s.GameExecutable);
    // The parameters are split by Windows rules, so the quoted "my mod" becomes one argument
    // without its quotes.
    QCOMPARE(f.launcher.launched.first().arguments, (QStringList{"+map", "a", "-game", "my mod"}));

    // A failed start shows one message naming the game program.
    f.launcher.fail = true;
    RunMap(s, f.services);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown.first().contains(s.GameExecutable));
}

void TestCore::runMapPassesNameWhole_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("native"); // the arguments on a Windows command line
    // A name with no blank is written bare, even with a non-ASCII letter; a blank makes it quoted,
    // and a run of two blanks is kept inside the quotes.
    QTest::newRow("plain name, as ever") << "de_test"
                                         << "+map de_test -game \"my mod\"";
    QTest::newRow("blank") << "hl basic"
                           << "+map \"hl basic\" -game \"my mod\"";
    QTest::newRow("two blanks in a row") << "hl  basic"
                                         << "+map \"hl  basic\" -game \"my mod\"";
    QTest::newRow("non-ASCII letter") << "karté"
                                      << "+map karté -game \"my mod\"";
}

// The game gets the map's name as one argument, whatever the system: the Windows command line, read
// back by the rules every Windows program uses, gives the same arguments as the list that Linux passes.
void TestCore::runMapPassesNameWhole()
{
    QFETCH(QString, mapName);
    QFETCH(QString, native);
    Fixture f;
    CompileSettings s;
    s.GameExecutable = f.writeFile(QStringLiteral("hl.exe"));
    s.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    s.SourceMapPath = mapName + QStringLiteral(".map");
    s.MapName = mapName;
    s.GameParameters = QStringLiteral("-game \"my mod\"");
    f.writeFile(QStringLiteral("maps/") + mapName + QStringLiteral(".bsp"));

    RunMap(s, f.services);
    QCOMPARE(f.messages.shown, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);
    const LaunchRequest& game = f.launcher.launched.first();
    QCOMPARE(game.arguments, (QStringList{"+map", mapName, "-game", "my mod"}));
    QCOMPARE(game.nativeArguments, native);
    // Reading the native line back gives exactly the argument list, so both ways of passing the
    // name agree.
    QCOMPARE(SplitWindowsCommandLine(game.nativeArguments), game.arguments);
}

// The test runs with a QCoreApplication and no GUI; switchWords needs that application for
// applicationFilePath.
QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
