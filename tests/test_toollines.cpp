/*
 * Checks how CompileSettings become the command lines of the four compile tools and the batch
 * script that runs them. ComposeToolLines gives CommonSwitches, which every tool's line carries,
 * and one line per tool: the tool's program, the common switches, its own switches and the map
 * file. The switch tables with SwitchWord and SwitchText name each switch, BatchScriptLines turns
 * a CompilePlan holding the lines into script lines, and ArgumentsFor fits a tool's arguments to
 * the build found and the processors. A Fixture gives a temporary folder for files that must
 * exist. The rows show that only spaces are trimmed, that names with blanks are quoted and that
 * percent signs are doubled.
 */
#include "core/commandline.h"
#include "core/compileaction.h"
#include "core/textnumber.h"
#include "core/toollines.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTest>

using namespace vbc;
using vbc::test::Fixture;

namespace {

// The second worked example's options on top of the start values; files and wads are set by the caller.
CompileSettings secondExampleSettings()
{
    // Each option pair is {custom, texts}: custom turns the switch on and texts holds its values,
    // which do not count while custom is off.
    CompileSettings s;
    s.MapName = QStringLiteral("mymap");
    s.Verbose = true;
    s.Priority = Priority::High;
    s.Threads = {true, {QStringLiteral("2")}};
    // The Warning level is written "-dev 2" in every line.
    s.DeveloperLevel = DeveloperLevel::Warning;
    s.NoWadTextures = true;
    s.ClipType = ClipType::Precise;
    s.WadConfig = QStringLiteral("mywads");
    s.MaxNodeSize = {true, {QStringLiteral("2048")}};
    // With vis off, the hlvis line is left empty.
    s.PerformVis = false;
    // Extra quality is written as "-extra" in the hlrad line alone.
    s.RadQuality = RadQuality::Extra;
    s.Bounce = {true, {QStringLiteral("4")}};
    s.Ambient = {true, {QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3")}};
    // The four values are written in order after "-softlight".
    s.SoftLight = {true,
                   {QStringLiteral("255"), QStringLiteral("128"), QStringLiteral("0"), QStringLiteral("0")}};
    return s;
}

} // namespace

class TestToolLines : public QObject
{
    Q_OBJECT
private slots:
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
    void lightDataInKilobytes_data();
    void lightDataInKilobytes();
    void argumentsForTheBuild_data();
    void argumentsForTheBuild();
};

void TestToolLines::firstExample()
{
    // Estimate and WadAutoDetect are on in the start values: " -estimate" goes to every tool, and
    // -wadautodetect goes to hlcsg alone.
    CompileSettings s;
    s.MapName = QStringLiteral("mymap");
    const ToolLines lines = ComposeToolLines(s);
    QCOMPARE(lines.CommonSwitches, QStringLiteral(" -estimate"));
    QCOMPARE(lines.CsgLine, QStringLiteral("hlcsg.exe -estimate -wadautodetect mymap.map"));
    QCOMPARE(lines.BspLine, QStringLiteral("hlbsp.exe -estimate mymap.map"));
    QCOMPARE(lines.VisLine, QStringLiteral("hlvis.exe -estimate mymap.map"));
    QCOMPARE(lines.RadLine, QStringLiteral("hlrad.exe -estimate mymap.map"));

    // Before any pick the map is named after the hidden label.
    QVERIFY(ComposeToolLines(CompileSettings{}).CsgLine.endsWith(QStringLiteral(" Label33.map")));
}

void TestToolLines::secondExample()
{
    Fixture f;
    // The hull file is written so that it exists; its folder "hl tools" holds a blank, so the line
    // quotes the path.
    const QString hulls = f.writeFile(QStringLiteral("hl tools/hulls.txt"));
    CompileSettings s = secondExampleSettings();
    s.HullFile = hulls;
    // The null file does not exist, and so no -nullfile appears in the hlcsg line.
    s.NullFile = f.path(QStringLiteral("missing.txt"));
    // Each wad include pairs a name with a path; only the path is written, and it is quoted.
    s.WadIncludes = {{QStringLiteral("halflife.wad"), QStringLiteral("C:\\wads\\halflife.wad")},
                     {QStringLiteral("my textures.wad"), QStringLiteral("D:\\my wads\\my textures.wad")}};

    const ToolLines lines = ComposeToolLines(s);
    QCOMPARE(
        lines.CsgLine,
        QStringLiteral("hlcsg.exe -estimate -verbose -high -threads 2 -dev 2 -nowadtextures -wadautodetect "
                       "-cliptype precise -hullfile \"%1\" -wadconfig mywads -wadinclude "
                       "\"C:\\wads\\halflife.wad\" -wadinclude \"D:\\my wads\\my textures.wad\" mymap.map")
            .arg(hulls));
    QCOMPARE(lines.BspLine,
             QStringLiteral("hlbsp.exe -estimate -verbose -high -threads 2 -dev 2 -maxnodesize 2048 "
                            "mymap.map"));
    // PerformVis is off, so there is no hlvis line at all.
    QCOMPARE(lines.VisLine, QString());
    QCOMPARE(lines.RadLine,
             QStringLiteral("hlrad.exe -estimate -verbose -high -threads 2 -dev 2 -extra -bounce 4 "
                            "-ambient 0.1 0.2 0.3 -softlight 255 128 0 0 mymap.map"));
}

void TestToolLines::commonSwitchesEmptyWhenGeneralIsDefault()
{
    CompileSettings s;
    s.Estimate = false;
    s.WadAutoDetect = false;
    s.MapName = QStringLiteral("m");
    // With Threads' custom still off, its "8" writes no switch, and CommonSwitches stays empty.
    s.Threads.texts = {QStringLiteral("8")}; // texts of a default pair do not count
    const ToolLines lines = ComposeToolLines(s);
    QCOMPARE(lines.CommonSwitches, QString());
    QCOMPARE(lines.CsgLine, QStringLiteral("hlcsg.exe m.map"));
    QCOMPARE(lines.VisLine, QStringLiteral("hlvis.exe m.map"));
}

void TestToolLines::valuesTrimmedOrNot()
{
    // Some values are trimmed and some are written as typed: Threads, MaxDistance and each
    // ColourGamma value lose their outer spaces, but Tiny, BrushUnion and WadConfig keep them,
    // which shows as the double blanks in the hlcsg line.
    CompileSettings s;
    s.MapName = QStringLiteral("m");
    s.Estimate = false;
    s.Tiny = {true, {QStringLiteral(" 0.5 ")}};
    s.BrushUnion = {true, {QStringLiteral(" 90")}};
    s.WadConfig = QStringLiteral(" mine");
    s.MaxDistance = {true, {QStringLiteral(" 0.5 ")}};
    s.Threads = {true, {QStringLiteral(" 4 ")}};
    s.Chop = {true, {QString()}};
    s.ColourGamma = {true, {QStringLiteral(" 1 "), QStringLiteral("2 "), QStringLiteral(" 3")}};

    const ToolLines lines = ComposeToolLines(s);
    QCOMPARE(lines.CommonSwitches, QStringLiteral(" -threads 4"));
    // -brushunion comes before -tiny and -wadconfig comes last among hlcsg's switches, whatever
    // order the settings were filled in.
    QCOMPARE(lines.CsgLine, QStringLiteral("hlcsg.exe -threads 4 -wadautodetect -brushunion  90 -tiny  0.5  "
                                           "-wadconfig  mine m.map"));
    QCOMPARE(lines.VisLine, QStringLiteral("hlvis.exe -threads 4 -maxdistance 0.5 m.map"));
    // An empty custom text still writes its switch.
    QCOMPARE(lines.RadLine, QStringLiteral("hlrad.exe -threads 4 -chop  -colourgamma 1 2 3 m.map"));

    // A WadConfig of spaces alone is not filled in, so no -wadconfig is written.
    s.WadConfig = QStringLiteral("   ");
    QVERIFY(!ComposeToolLines(s).CsgLine.contains(QStringLiteral("-wadconfig")));
}

void TestToolLines::onlySpacesTrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filledIn");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("spaces only") << "   " << false << "";
    QTest::newRow("empty") << "" << false << "";
    // Only the plain space is trimmed: a tab or a no-break space counts as text, so such a box is
    // filled in.
    QTest::newRow("tab only") << "\t" << true << "\t";
    QTest::newRow("no-break space only") << "\u00a0" << true << "\u00a0";
    QTest::newRow("tab and no-break space kept, spaces go") << " \t4\u00a0 " << true << "\t4\u00a0";
    QTest::newRow("inner spaces stay") << "  1  2  " << true << "1  2";
}

// Trimming removes leading and trailing spaces and nothing else, in a Custom box as in IsFilledIn.
void TestToolLines::onlySpacesTrimmed()
{
    QFETCH(QString, text);
    QFETCH(bool, filledIn);
    QFETCH(QString, trimmed);
    QCOMPARE(IsFilledIn(text), filledIn);

    CompileSettings s;
    s.MapName = QStringLiteral("m");
    s.Estimate = false;
    // A custom Threads is written even when its text trims to nothing: "   " gives " -threads "
    // with an empty value.
    s.Threads = {true, {text}};
    s.Ambient = {true, {text, QStringLiteral("1"), QStringLiteral("2")}};
    s.WadConfig = text;
    const ToolLines lines = ComposeToolLines(s);
    QCOMPARE(lines.CommonSwitches, QStringLiteral(" -threads ") + trimmed);
    QVERIFY(lines.RadLine.contains(QStringLiteral(" -ambient ") + trimmed + QStringLiteral(" 1 2 m.map")));
    QCOMPARE(lines.CsgLine.contains(QStringLiteral(" -wadconfig ") + text + QStringLiteral(" m.map")),
             filledIn);
}

void TestToolLines::fileSwitches_data()
{
    // Each row is the file to create, the text the box holds, and whether the switch must be
    // written.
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
    // A path with blanks around it is looked up as it stands, finds no file, and writes nothing.
    QTest::newRow("outer blanks asked as they stand") << "hulls.txt"
                                                      << " %1/hulls.txt " << false;
    // Here the file's name really ends in a blank, so the same text finds it and the switch is
    // written.
    QTest::newRow("name ending in a blank") << "hulls.txt "
                                            << "%1/hulls.txt " << true;
    // Each % in the path becomes %% in the line.
    QTest::newRow("percent doubled") << "100%.txt"
                                     << "%1/100%.txt" << true;
    QTest::newRow("two percents, each doubled") << "a%b%.txt"
                                                << "%1/a%b%.txt" << true;
}

void TestToolLines::fileSwitches()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, written);
    Fixture f;
    if (!name.isEmpty())
        f.writeFile(name);
    // The %1 in the box text is replaced by the temporary folder.
    const QString path = f.inFolder(text);

    // The same rule serves the three geometry-tool files and the lights file.
    const QList<std::pair<QString CompileSettings::*, QString>> switches = {
        {&CompileSettings::HullFile, QStringLiteral(" -hullfile ")},
        {&CompileSettings::NullFile, QStringLiteral(" -nullfile ")},
        {&CompileSettings::WadCfgFile, QStringLiteral(" -wadcfgfile ")},
        {&CompileSettings::LightsFile, QStringLiteral(" -lights ")}};
    for (const auto& [field, option] : switches) {
        // Each switch is tried alone, in fresh settings with only its file field set.
        CompileSettings s;
        s.*field = path;
        const ToolLines lines = ComposeToolLines(s);
        // In the line the interpreter reads "%%" as one "%".
        const QString expected = option + QLatin1Char('"') +
                                 QString(path).replace(QStringLiteral("%"), QStringLiteral("%%")) +
                                 QLatin1Char('"');
        // The hlcsg and hlrad lines are searched together, so the check need not know which tool
        // takes the switch.
        QCOMPARE((lines.CsgLine + lines.RadLine).contains(expected), written);
        // When no file is written, the switch word itself must be absent too, not only its quoted
        // path.
        QCOMPARE((lines.CsgLine + lines.RadLine).contains(option), written);
    }
}

// Every row of the switch tables names the switch a tool's usage lists, and writes it into its tool's
// line when the setting asks for it.
void TestToolLines::switchWords()
{
    CompileSettings everything;
    // Every flag of the tables is turned on and every value switch is set to custom; choice and
    // file rows keep their start values.
    for (Tool tool : kTools) {
        for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
            if (const auto* flag = std::get_if<FlagSwitch>(&row))
                everything.*flag->field = true;
            if (const auto* value = std::get_if<ValueSwitch>(&row))
                (everything.*value->field).custom = true;
        }
    }
    // The test program's own path is a file that surely exists, so -hullfile is written.
    everything.HullFile = QCoreApplication::applicationFilePath();
    everything.WadConfig = QStringLiteral("mywads");
    everything.WadIncludes = {{QStringLiteral("a.wad"), QStringLiteral("/w/a.wad")}};
    const ToolLines lines = ComposeToolLines(everything);
    const QString toolLines[] = {lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine};
    for (Tool tool : kTools) {
        for (const ToolSwitch& row : CommonSwitchTable() + ToolSwitchTable(tool)) {
            const auto* choice = std::get_if<ChoiceSwitch>(&row);
            // A choice row is checked at each of its indexes; any other row is checked once, at
            // index 0.
            for (int index = 0; index < (choice ? int(choice->texts.size()) : 1); ++index) {
                const QString word = SwitchWord(row, index);
                // An empty choice text means that choice writes no switch, and its word must be
                // empty.
                if (choice && QLatin1String(choice->texts[index]).isEmpty()) {
                    QVERIFY(word.isEmpty());
                    continue;
                }
                QVERIFY2(QRegularExpression(QStringLiteral("^-[a-z]+$")).match(word).hasMatch(),
                         qPrintable(word));
                // Only flag and value rows were turned on above, so only they are looked for in
                // the line; the word must be followed by a blank or a quote, so a longer switch
                // starting with the same letters does not pass for it.
                if (!choice && !std::holds_alternative<FileSwitch>(row))
                    QVERIFY2(toolLines[std::size_t(tool)].contains(u' ' + word + u' ') ||
                                 toolLines[std::size_t(tool)].contains(u' ' + word + u'"'),
                             qPrintable(ToolName(tool) + u' ' + word));
            }
        }
    }
    // Row 7 of the common table is a choice: SwitchWord gives its word alone, and SwitchText adds
    // the value of index 3.
    QCOMPARE(SwitchWord(CommonSwitchTable()[7], 3), QStringLiteral("-dev"));
    QCOMPARE(SwitchText(CommonSwitchTable()[7], 3), QStringLiteral("-dev 3"));
}

void TestToolLines::namesReachToolsWhole_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("mapArgument");
    QTest::addColumn<QString>("xcopyLine");
    // %1 is the temporary folder, in which the maps folder is "maps 100%%" as the script carries it.
    QTest::newRow("plain") << "mymap"
                           << " mymap.map"
                           << "xcopy mymap.bsp \"%1maps 100%%\" /Y /Q";
    // A name with a blank is quoted, both in the map argument and in the xcopy line.
    QTest::newRow("blank") << "my map"
                           << " \"my map.map\""
                           << "xcopy \"my map.bsp\" \"%1maps 100%%\" /Y /Q";
    // & is kept inside the quotes, and % is doubled to %% for the interpreter.
    QTest::newRow("special characters") << "a&b%c"
                                        << " \"a&b%%c.map\""
                                        << "xcopy \"a&b%%c.bsp\" \"%1maps 100%%\" /Y /Q";
}

void TestToolLines::namesReachToolsWhole()
{
    QFETCH(QString, mapName);
    QFETCH(QString, mapArgument);
    QFETCH(QString, xcopyLine);
    Fixture f;
    CompileSettings s;
    s.MapName = mapName;
    // A wad path with % shows that percent signs are doubled in -wadinclude paths too.
    s.WadIncludes = {{QStringLiteral("50%.wad"), QStringLiteral("/w/50%.wad")}};
    const ToolLines lines = ComposeToolLines(s);
    for (const QString& line : {lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine})
        QVERIFY2(line.endsWith(mapArgument), qPrintable(line));
    QVERIFY(lines.CsgLine.contains(QStringLiteral(" -wadinclude \"/w/50%%.wad\"")));

    // The % in the maps folder's name must also appear doubled in the xcopy line.
    const QString maps = f.makeFolder(QStringLiteral("maps 100%"));
    CompilePlan plan;
    plan.programFolder = f.services.programFolder;
    plan.mapName = mapName;
    plan.compiledMapsFolder = maps;
    plan.toolLines = {lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine};
    // The folder in the expected line uses native separators and ends with a separator, since
    // "maps 100%%" follows it directly.
    const QString folder = QDir::toNativeSeparators(f.dir.path()) + QDir::separator();
    QVERIFY2(BatchScriptLines(plan).contains(QString(xcopyLine).replace(QStringLiteral("%1"), folder)),
             qPrintable(BatchScriptLines(plan).join(u'\n')));
    plan.programFolder = QStringLiteral("/opt/my tools");
    // The third script line changes to the program folder and quotes it, because "/opt/my tools"
    // holds a blank.
    QCOMPARE(BatchScriptLines(plan)[2], QStringLiteral("cd \"/opt/my tools\""));
}

void TestToolLines::lightDataInKilobytes_data()
{
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<QString>("written");
    // Megabytes times 1024 give kilobytes: 6 × 1024 = 6144 and 1.5 × 1024 = 1536; blanks around
    // the number are trimmed first.
    QTest::newRow("the start value") << "6"
                                     << " -lightdata 6144";
    QTest::newRow("the largest step") << "16"
                                      << " -lightdata 16384";
    QTest::newRow("blanks around it") << " 1 "
                                      << " -lightdata 1024";
    QTest::newRow("a part of a megabyte, whole kilobytes") << "1.5"
                                                           << " -lightdata 1536";
    QTest::newRow("no number: as it stands, for the compile to refuse") << "six"
                                                                        << " -lightdata six";
}

// The window gives LightData in megabytes; the tools read -lightdata in kilobytes (and multiply by 1024
// to get bytes), so that a 6 would give them 6 kB and fail a small map with MAX_MAP_LIGHTING.
void TestToolLines::lightDataInKilobytes()
{
    QFETCH(QString, megabytes);
    QFETCH(QString, written);
    CompileSettings s;
    s.MapName = QStringLiteral("m");
    s.Estimate = false;
    s.LightData = {true, {megabytes}};
    // TexData is written unchanged, after -lightdata.
    s.TexData = {true, {QStringLiteral("4096")}}; // already in the tools' kilobytes
    const ToolLines lines = ComposeToolLines(s);
    QCOMPARE(lines.CommonSwitches, written + QStringLiteral(" -texdata 4096"));
}

void TestToolLines::argumentsForTheBuild_data()
{
    QTest::addColumn<QString>("name"); // as the script calls it
    QTest::addColumn<bool>("windows"); // the program found is a Windows build
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("given"); // %N: the processors
    QTest::addColumn<bool>("estimateLeftOut");

    // Each row is the name as the script calls the tool, whether the build is a Windows one, the
    // arguments given, the arguments expected and whether -estimate was dropped.
    QTest::newRow("a native tool: every processor, no -estimate")
        << "hlvis.exe" << false << QStringList{"-estimate", "-full", "m.map"}
        << QStringList{"-threads", "%N", "-full", "m.map"} << true;
    QTest::newRow("a native tool under its own name")
        << "hlrad" << false << QStringList{"m.map"} << QStringList{"-threads", "%N", "m.map"} << false;
    // An upper-case -THREADS counts as threads already given, so none are added.
    QTest::newRow("a native tool told its threads keeps them")
        << "hlcsg.exe" << false << QStringList{"-THREADS", "1", "m.map"}
        << QStringList{"-THREADS", "1", "m.map"} << false;
    QTest::newRow("a Windows tool takes every processor itself, and -estimate")
        << "hlbsp.exe" << true << QStringList{"-estimate", "m.map"} << QStringList{"-estimate", "m.map"}
        << false;
    // A program that is not one of the tools keeps its arguments as they are, on either count of
    // processors.
    QTest::newRow("another program gets no threads")
        << "ripent.exe" << false << QStringList{"-export", "m.bsp"} << QStringList{"-export", "m.bsp"}
        << false;
}

// Native builds of the tools run one thread unless told, and reject -estimate; the Windows builds use
// every processor and take it.
void TestToolLines::argumentsForTheBuild()
{
    QFETCH(QString, name);
    QFETCH(bool, windows);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, given);
    QFETCH(bool, estimateLeftOut);
    Fixture f;
    // The two files differ only in their first bytes, set by the windows column, so the build is
    // told from the file's content and not from its name.
    const QString program = f.writeFile(QStringLiteral("tool"), windows ? QByteArray("MZ\x90\0")
                                                                        : QByteArray("\x7f"
                                                                                     "ELF"));
    for (int processors : {1, 8}) {
        QStringList expected = given;
        // With one processor no -threads is added, so the row's -threads %N pair is removed from
        // what is expected.
        if (processors == 1)
            expected.removeIf([](const QString& word) { return word == u"-threads" || word == u"%N"; });
        // With 8 processors, %N becomes "8", giving "-threads 8".
        expected.replaceInStrings(QStringLiteral("%N"), QString::number(processors));
        const ToolArguments result = ArgumentsFor(name, program, arguments, processors);
        QCOMPARE(result.arguments, expected);
        QCOMPARE(result.estimateLeftOut, estimateLeftOut);
        // threadsGiven reports the processors only when threads were added; with one processor, or
        // when the row adds none, it is 0.
        QCOMPARE(result.threadsGiven,
                 given.contains(QStringLiteral("%N")) && processors > 1 ? processors : 0);
    }
}

// QCoreApplication::applicationFilePath, used in switchWords, needs an application object, so a
// GUI-less one is made.
QTEST_GUILESS_MAIN(TestToolLines)
#include "test_toollines.moc"
