// The real compile tools, built from their public source, compile a real map through the script that
// "Compile !" writes and the script console: what lands in the output folder, and what the console's
// summary says. The tools, the map and its wad are found in the folder that VELMORA_REAL_TOOLS names, else
// in ../shared/real-tools beside the project; without either the suite is skipped. On Windows the
// tools' Windows builds run through the command interpreter: scripts/windows-build makes them and names
// their folder in VELMORA_REAL_TOOLS_WINE_BIN, and the map's folder in VELMORA_REAL_TOOLS_WINE.
#include "core/compileaction.h"
#include "core/compilehistory.h"
#include "core/compilestatus.h"
#include "core/installedtools.h"
#include "platform/files.h"
#include "testsupport.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QtEndian>

using namespace vbc;
using vbc::test::Fixture;

namespace {

// Runs the script that "Compile !" started, as the console or the interpreter would, and gives what it
// printed.
QString runLaunched(const Fixture& f)
{
    if (f.launcher.launched.size() != 1)
        return QStringLiteral("nothing was started: ") + f.messages.shown.join(u'\n');
    const QString& program = f.services.programFolder;
#ifdef Q_OS_WIN
    const vbc::test::ConsoleRun run =
        vbc::test::RunInterpreter(f.launcher.launched.first().program, program, 120000);
#else
    const vbc::test::ConsoleRun run =
        vbc::test::RunConsole(QStringLiteral(VBC_CONSOLE), f.launcher.launched.first().program, program,
                              qEnvironmentVariable("PATH"), 120000);
#endif
    return run.exitCode == 0 ? run.output : QStringLiteral("the console did not end well: ") + run.output;
}

// The map with its worldspawn "wad" key pointing at `wad`, a full path.
QByteArray withWad(QByteArray map, const QString& wad)
{
    static const QRegularExpression key(QStringLiteral("\"wad\"\\s*\"[^\"]*\""));
    QString text = QString::fromUtf8(map);
    text.replace(key, QStringLiteral("\"wad\" \"%1\"").arg(QDir::fromNativeSeparators(wad)));
    return text.toUtf8();
}

// The map less the first brush of its worldspawn: a wall of a sealed room, so the room leaks.
QByteArray lessOneWall(const QByteArray& map)
{
    int depth = 0;
    qsizetype brushStart = -1;
    for (qsizetype i = 0; i < map.size(); ++i) {
        if (map.at(i) == '/' && i + 1 < map.size() && map.at(i + 1) == '/') {
            i = map.indexOf('\n', i);
            if (i < 0)
                break;
            continue;
        }
        if (map.at(i) == '{' && ++depth == 2)
            brushStart = i;
        else if (map.at(i) == '}' && depth-- == 2 && brushStart >= 0)
            return map.left(brushStart) + map.mid(i + 1);
    }
    return map;
}

// The lump of a compiled map: its header gives each lump's place and length after the version.
QByteArray lumpOf(const QByteArray& bsp, int lump)
{
    if (bsp.size() < 4 + 15 * 8)
        return {};
    const auto at = [&bsp](int offset) { return qFromLittleEndian<qint32>(bsp.constData() + offset); };
    return bsp.mid(at(4 + lump * 8), at(8 + lump * 8));
}
constexpr int kEntitiesLump = 0;
constexpr int kLightingLump = 8;

// The program as a job runs it from a console: on Windows the console program beside the window's.
#ifdef Q_OS_WIN
const QStringList kPrograms{QStringLiteral("velmora-batch-compiler.com")};
#else
const QStringList kPrograms{QStringLiteral("velmora-batch-compiler"), QStringLiteral("velmora-console")};
#endif

// Whether the file is a compiled map of the engine's format: it begins with the 32-bit version 30.
bool isCompiledMap(const QByteArray& bytes)
{
    return bytes.size() > 1000 && qFromLittleEndian<qint32>(bytes.constData()) == 30;
}

} // namespace

class TestRealTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void compile_data();
    void compile();
    void typedSourcePath();
    void refusedSwitches();
    void commandLine_data();
    void commandLine();
    void entityUpdate();

private:
    // The builds in the program folder: on Linux the native ones, under the names the script console
    // looks for.
    bool linkTools(const Fixture& f) const
    {
        for (Tool tool : vbc::kTools) {
#ifdef Q_OS_WIN
            const QString name = ToolName(tool) + QStringLiteral(".exe");
            if (!QFile::copy(m_tools + u'/' + name, f.path(name)))
#else
            if (!QFile::link(m_tools + u'/' + ToolName(tool), f.path(ToolName(tool))))
#endif
                return false;
        }
        return true;
    }

    // The program itself beside the tools, as a job runs it from a console.
    bool copyPrograms(const Fixture& f) const
    {
        for (const QString& name : kPrograms) {
            if (!QFile::copy(JoinPath(QStringLiteral(VBC_PROGRAM_DIR), name), f.path(name)))
                return false;
            vbc::test::makeExecutable(f.path(name));
        }
        return true;
    }

    // Runs the program in the program folder: its status, and what it printed.
    static std::pair<int, QString> runProgram(const Fixture& f, const QStringList& arguments)
    {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setStandardInputFile(QProcess::nullDevice());
        run.setWorkingDirectory(f.dir.path());
        run.start(f.path(kPrograms.first()), arguments);
        if (!run.waitForFinished(10 * 60 * 1000))
            return {-1, QStringLiteral("the program did not end in time")};
        // A Windows console program ends its lines with CR LF.
        return {run.exitCode(),
                QString::fromLocal8Bit(run.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
    }

    QString m_folder; // the tools' source, its build script, the map and its wad
    QString m_tools;  // where the build put the four tools
};

void TestRealTools::initTestCase()
{
#ifdef Q_OS_WIN
    m_folder = qEnvironmentVariable("VELMORA_REAL_TOOLS_WINE");
    m_tools = qEnvironmentVariable("VELMORA_REAL_TOOLS_WINE_BIN");
    if (m_folder.isEmpty() || m_tools.isEmpty())
        QSKIP(
            "no Windows builds of the real compile tools: bash scripts/windows-build --test makes them where "
            "../shared/real-tools exists or VELMORA_REAL_TOOLS names a folder with their source");
    for (Tool tool : vbc::kTools)
        QVERIFY2(QFileInfo(m_tools + u'/' + ToolName(tool) + QStringLiteral(".exe")).isFile(),
                 qPrintable(QStringLiteral("no %1.exe in %2").arg(ToolName(tool), m_tools)));
#else
    const QString named = qEnvironmentVariable("VELMORA_REAL_TOOLS");
    const QString beside = QDir::cleanPath(QStringLiteral(VBC_SOURCE_ROOT "/../shared/real-tools"));
    m_folder = !named.isEmpty() ? named : beside;
    const bool found = QFileInfo(m_folder + QStringLiteral("/build")).isFile();
    if (!found && named.isEmpty())
        QSKIP(
            qPrintable(QStringLiteral("no real compile tools: VELMORA_REAL_TOOLS is not set and %1 does not "
                                      "exist")
                           .arg(beside)));
    QVERIFY2(
        found,
        qPrintable(QStringLiteral("VELMORA_REAL_TOOLS names %1, which holds no build script").arg(named)));

    // The first build takes minutes; later ones find the tools in their cache at once.
    QProcess build;
    build.setProcessChannelMode(QProcess::SeparateChannels);
    build.start(QStringLiteral("bash"), {m_folder + QStringLiteral("/build")});
    QVERIFY2(build.waitForFinished(20 * 60 * 1000), "the tools' build did not end in 20 minutes");
    const QString said = QString::fromLocal8Bit(build.readAllStandardOutput()).trimmed();
    QVERIFY2(build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0,
             qPrintable(QStringLiteral("the tools did not build: ") + build.readAllStandardError()));
    m_tools = said.section(u'\n', -1);
    for (Tool tool : vbc::kTools)
        QVERIFY2(QFileInfo(m_tools + u'/' + ToolName(tool)).isExecutable(),
                 qPrintable(QStringLiteral("the build gave no %1 in %2").arg(ToolName(tool), m_tools)));
#endif
    for (const char* file : {"hl_basic.map", "hlwad.wad"})
        QVERIFY2(
            QFileInfo::exists(m_folder + u'/' + QLatin1String(file)),
            qPrintable(
                QStringLiteral("%1 is missing beside the tools' build script").arg(QLatin1String(file))));
}

void TestRealTools::compile_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QStringList>(
        "setUp");                     // "no vis", "leak", "NoClipEconomy", "OnlyEnts", "every processor"
    QTest::addColumn<bool>("newMap"); // a new map in the output folder, else the earlier one
    QTest::addColumn<QStringList>(
        "summary");                    // each line of the console's summary, as a pattern; %P the folder
    QTest::addColumn<QString>("told"); // what the tool that failed printed, where the interpreter runs it

    const auto ok = [](const char* tool) {
        return QStringLiteral("  %1\\.exe \\(ran %1, T\\): ok").arg(QLatin1String(tool));
    };
    const QStringList all{ok("hlcsg"), ok("hlbsp"), ok("hlvis"), ok("hlrad")};

    // The tools print the threads they run on: as many as there are processors, where the console gives
    // the native builds -threads and the Windows builds take it themselves.
    QTest::newRow("start values, Estimate ticked, on every processor")
        << "hl_basic" << QStringList{"every processor"} << true << all << "";
    QTest::newRow("a map name with blanks") << "hl basic map" << QStringList{} << true << all << "";
    QTest::newRow("a map name with a letter beyond ASCII")
        << "hl_bäsic" << QStringList{} << true << all << "";
    QTest::newRow("VIS off") << "hl_basic" << QStringList{"no vis"} << true
                             << QStringList{ok("hlcsg"), ok("hlbsp"), ok("hlrad")} << "";
    // These native builds may crash after reporting the leak; either way it is the leak that is told.
    QTest::newRow("a leak keeps the earlier map")
        << "hl_basic" << QStringList{"leak"} << false
        << QStringList{ok("hlcsg"),
                       "  hlbsp\\.exe \\(ran hlbsp, T\\): the map leaks(, then it crashed \\(signal "
                       "\\d+\\))?",
                       "      Near: Entity light @ \\(  40,   8, 200\\)",
                       "      What to do: load the pointfile %S/hl_basic\\.pts in the map editor; its line "
                       "runs "
                       "from that entity out through the hole\\. Close the hole and compile again\\."}
        << "Warning: === LEAK in hull 0 ===";
    QTest::newRow("a switch the tools refuse keeps the earlier map")
        << "hl_basic" << QStringList{"NoClipEconomy"} << false
        << QStringList{"  hlcsg\\.exe \\(ran hlcsg, T\\): failed with status 1",
                       "      Unknown option \"-noclipeconomy\"",
                       "      What to do: This build of the tool does not know that switch: .*"}
        << "Unknown option \"-noclipeconomy\"";
    QTest::newRow("OnlyEnts after a good compile delivers the changed entity")
        << "hl_basic" << QStringList{"OnlyEnts"} << true
        << QStringList{ok("hlcsg"),
                       "  hlbsp\\.exe \\(ran hlbsp, T\\): failed with status 1",
                       "      Can't open hl_basic\\.p0",
                       "  hlvis\\.exe \\(ran hlvis, T\\): failed with status 1",
                       "      There was a problem compiling the map\\.",
                       "  hlrad\\.exe \\(ran hlrad, T\\): failed with status 1",
                       "      There was a problem compiling the map\\.",
                       "OnlyEnts: hlcsg\\.exe updated the entities of the map compiled before, in place, and "
                       "its result alone decides the copy\\.",
                       "The tools after it fail for want of the work files of a full compile, which leaves "
                       "that "
                       "map as it is: it was copied\\."}
        << "Error: Can't open hl_basic.p0";
}

void TestRealTools::compile()
{
    QFETCH(QString, mapName);
    QFETCH(QStringList, setUp);
    QFETCH(bool, newMap);
    QFETCH(QStringList, summary);
    QFETCH(QString, told);

    Fixture f;
    const QString program = f.services.programFolder;
    QVERIFY(linkTools(f));

    QByteArray map = withWad(vbc::test::readAll(m_folder + QStringLiteral("/hl_basic.map")),
                             m_folder + QStringLiteral("/hlwad.wad"));
    if (setUp.contains(u"leak"))
        map = lessOneWall(map);
    CompileSettings settings;
    settings.MapName = mapName;
    settings.PerformVis = !setUp.contains(u"no vis");
    settings.NoClipEconomy = setUp.contains(u"NoClipEconomy");
    settings.SourceMapPath = f.writeFile(QStringLiteral("src/") + mapName + QStringLiteral(".map"), map);
    settings.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    const QString outputMap = f.path(QStringLiteral("maps/") + mapName + QStringLiteral(".bsp"));
    const auto compile = [&](const CompileSettings& s) {
        f.launcher.launched.clear();
        StartCompile(s, f.services);
        return runLaunched(f);
    };

    QByteArray earlier = "the map of an earlier compile";
    if (setUp.contains(u"OnlyEnts")) {
        // A good compile first, then a changed light and an entity update.
        const QString first = compile(settings);
        earlier = vbc::test::readAll(outputMap);
        QVERIFY2(isCompiledMap(earlier), qPrintable(first));
        f.writeFile(QStringLiteral("src/") + mapName + QStringLiteral(".map"),
                    QByteArray(map).replace("\"_light\" \"255 255 128 200\"", "\"_light\" \"0 64 255 300\""));
        settings.OnlyEnts = true;
    } else {
        f.writeFile(QStringLiteral("maps/") + mapName + QStringLiteral(".bsp"), earlier);
    }

    const QString output = compile(settings);
    const QByteArray result = vbc::test::readAll(outputMap);
    if (newMap) {
        QVERIFY2(isCompiledMap(result), qPrintable(output.right(3000)));
        QVERIFY2(result != earlier, qPrintable(output));
    } else {
        QVERIFY2(result == earlier, qPrintable(output));
    }
    if (settings.OnlyEnts)
        QVERIFY2(result.contains("\"_light\" \"0 64 255 300\""), "the changed entity is not in the map");
    const QString source = f.path(QStringLiteral("src"));
    if (setUp.contains(u"leak")) {
        // Beside the map as well, where the map editor looks for it.
        const QByteArray pointfile = vbc::test::readAll(JoinPath(source, mapName + QStringLiteral(".pts")));
        QVERIFY2(!pointfile.isEmpty(), qPrintable(output));
        QCOMPARE(pointfile, vbc::test::readAll(JoinPath(program, mapName + QStringLiteral(".pts"))));
    }
    if (setUp.contains(u"every processor")) {
        // hlbsp of these tools reads -threads into a variable of its own and keeps one thread: the other
        // three must show them all.
        const QRegularExpression threads(
            QStringLiteral("^threads +\\[ *%1 \\]").arg(QThread::idealThreadCount()),
            QRegularExpression::MultilineOption);
        int shown = 0;
        for (auto match = threads.globalMatch(output); match.hasNext(); match.next())
            ++shown;
        QVERIFY2(shown >= 3, qPrintable(output));
    }
#ifdef Q_OS_WIN
    // The interpreter's own words are the Windows suite's; here, the tool that failed said why.
    Q_UNUSED(summary);
    QVERIFY2(output.contains(told), qPrintable(output));
    return;
#else
    Q_UNUSED(told);
#endif

    QStringList lines = vbc::test::SummaryOf(output).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty() && lines.takeFirst() == u"How each program ended:", qPrintable(output));
    QVERIFY2(lines.size() == summary.size(), qPrintable(output));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(
            QString(summary[i])
                .replace(QStringLiteral("%P"), QRegularExpression::escape(QDir(program).canonicalPath()))
                .replace(QStringLiteral("%S"), QRegularExpression::escape(source))));
        QVERIFY2(pattern.match(lines[i]).hasMatch(), qPrintable(lines[i] + QStringLiteral("\n\n") + output));
    }
}

// A path typed into the source box after another map was picked compiles under its own name: its map
// lands in the output folder beside the other's, which stays as it was.
void TestRealTools::typedSourcePath()
{
    Fixture f;
    QVERIFY(linkTools(f));
    const QByteArray map = withWad(vbc::test::readAll(m_folder + QStringLiteral("/hl_basic.map")),
                                   m_folder + QStringLiteral("/hlwad.wad"));
    const QString picked = f.writeFile(QStringLiteral("src/hl_basic.map"), map);
    const QString typed = f.writeFile(QStringLiteral("src/big room.map"), map);
    const QString maps = f.makeFolder(QStringLiteral("maps"));
    f.writeFile(QStringLiteral("maps/hl_basic.bsp"), "the earlier hl_basic");

    MainWindow window(f.services);
    f.fileDialogs.answers << QDir::fromNativeSeparators(picked);
    FIND(pickMap, QAbstractButton, window, "Command2");
    FIND(source, QLineEdit, window, "Text1");
    FIND(output, QLineEdit, window, "Text9");
    FIND(compile, QAbstractButton, window, "Command1");
    pickMap->click();
    QCOMPARE(source->text(), picked);
    output->setText(maps);
    source->selectAll();
    QTest::keyClicks(source, typed);
    compile->click();

    const QString printed = runLaunched(f);
    QVERIFY2(isCompiledMap(vbc::test::readAll(JoinPath(maps, QStringLiteral("big room.bsp")))),
             qPrintable(printed));
    QCOMPARE(vbc::test::readAll(JoinPath(maps, QStringLiteral("hl_basic.bsp"))),
             QByteArray("the earlier hl_basic"));
}

void TestRealTools::commandLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("leak");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("result"); // the map's line at the end, its time as T and %M the maps folder
    QTest::newRow("the start values")
        << QStringList{} << false << 0 << "  hl_basic: copied (T) %Mhl_basic.bsp";
    QTest::newRow("Final") << QStringList{"--preset", "Final"} << false << 0
                           << "  hl_basic: copied (T) %Mhl_basic.bsp";
    QTest::newRow("a leak")
        << QStringList{} << true << 1
        << "  hl_basic: failed in hlbsp (T): the map leaks near Entity light @ (40 8 200)";
}

// The public map compiled from the command line, as a build server's job would: its line, its status
// file and its line in the history beside the program.
void TestRealTools::commandLine()
{
    QFETCH(QStringList, options);
    QFETCH(bool, leak);
    QFETCH(int, status);
    QFETCH(QString, result);
    Fixture f;
    QVERIFY(linkTools(f));
    QVERIFY(copyPrograms(f));
    QByteArray map = withWad(vbc::test::readAll(m_folder + QStringLiteral("/hl_basic.map")),
                             m_folder + QStringLiteral("/hlwad.wad"));
    if (leak)
        map = lessOneWall(map);
    f.writeFile(QStringLiteral("src/hl_basic.map"), map);
    const QString maps = f.makeFolder(QStringLiteral("maps"));
    f.writeFile(QStringLiteral("maps/hl_basic.bsp"), "the earlier map");

    const auto [exitCode, output] =
        runProgram(f, QStringList{"--compile", f.path("src/hl_basic.map"), "--maps", maps} + options);
    QCOMPARE(exitCode, status);
    QString last = output.section(u'\n', -2, -2);
    last.replace(QRegularExpression(QStringLiteral("\\([0-9.]+ s\\)")), QStringLiteral("(T)"));
    QCOMPARE(last, QString(result).replace(QStringLiteral("%M"), maps + QDir::separator()));
    const QByteArray compiled = vbc::test::readAll(JoinPath(maps, QStringLiteral("hl_basic.bsp")));
    QVERIFY2(leak ? compiled == "the earlier map" : isCompiledMap(compiled), qPrintable(output.right(3000)));
    if (options.contains(u"Final"))
        QVERIFY2(output.contains(QStringLiteral("-full")) && output.contains(QStringLiteral("-extra")),
                 qPrintable(output.right(3000)));

    const CompileStatus said = ReadCompileStatus(f.path(QStringLiteral("exec.status")));
    QVERIFY(said.started && said.ended);
    QCOMPARE(said.copied, !leak);
    QCOMPARE(said.failed, leak ? std::optional<Tool>(Tool::Bsp) : std::nullopt);
    const QList<HistoryEntry> history = ReadHistory(f.path(QStringLiteral("compile-history.txt")));
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.constFirst().map, QStringLiteral("hl_basic"));
    QCOMPARE(history.constFirst().result, leak ? QStringLiteral("failed hlbsp") : QStringLiteral("copied"));
    QCOMPARE(history.constFirst().tools.size(), leak ? 2 : 4);
}

// After a full compile, an entity that the tools do not bake moved: the entity update that "Compile !"
// offers carries it into the map in a second and leaves the lighting as it was, byte for byte. A moved
// light is offered no update: the map is compiled in full.
void TestRealTools::entityUpdate()
{
    Fixture f;
    QVERIFY(linkTools(f));
    QVERIFY(copyPrograms(f));
    const QByteArray map = withWad(vbc::test::readAll(m_folder + QStringLiteral("/hl_basic.map")),
                                   m_folder + QStringLiteral("/hlwad.wad"));
    f.writeFile(QStringLiteral("src/hl_basic.map"), map);
    const QString maps = f.makeFolder(QStringLiteral("maps"));
    const QString compiled = JoinPath(maps, QStringLiteral("hl_basic.bsp"));
    const QStringList compile{"--compile", f.path("src/hl_basic.map"), "--maps", maps, "--yes"};

    const auto full = runProgram(f, compile);
    QCOMPARE(full.first, 0);
    const QByteArray first = vbc::test::readAll(compiled);
    QVERIFY(isCompiledMap(first));

    QVERIFY(map.contains("\"origin\" \"32 16 52\""));
    f.writeFile(QStringLiteral("src/hl_basic.map"),
                QByteArray(map).replace("\"origin\" \"32 16 52\"", "\"origin\" \"48 16 52\""));
    const auto update = runProgram(f, compile);
    QCOMPARE(update.first, 0);
    QVERIFY2(update.second.contains(QStringLiteral("Only entities changed since the last compile")) &&
                 update.second.contains(QStringLiteral("Changed: info_player_start at (48 16 52).")),
             qPrintable(update.second.right(3000)));
    QVERIFY2(update.second.section(u'\n', -2, -2).contains(QStringLiteral("entities updated")),
             qPrintable(update.second.right(3000)));
    const QByteArray updated = vbc::test::readAll(compiled);
    QVERIFY(lumpOf(updated, kEntitiesLump).contains("48 16 52"));
    QCOMPARE(lumpOf(updated, kLightingLump), lumpOf(first, kLightingLump));

    f.writeFile(QStringLiteral("src/hl_basic.map"),
                QByteArray(map)
                    .replace("\"origin\" \"32 16 52\"", "\"origin\" \"48 16 52\"")
                    .replace("\"origin\" \"40 8 200\"", "\"origin\" \"40 8 160\""));
    const auto lit = runProgram(f, compile);
    QCOMPARE(lit.first, 0);
    QVERIFY2(!lit.second.contains(QStringLiteral("Only entities changed")),
             qPrintable(lit.second.right(3000)));
    QVERIFY(lit.second.section(u'\n', -2, -2).contains(QStringLiteral(": copied")));
    QVERIFY(lumpOf(vbc::test::readAll(compiled), kLightingLump) != lumpOf(first, kLightingLump));
}

// What the window would mark: exactly the switches of its lines that these tools refuse, whether their
// usage lists them or not (hlrad takes -dscale, which its usage leaves out).
void TestRealTools::refusedSwitches()
{
    Fixture f;
    QVERIFY(linkTools(f));
    InstalledTools tools(f.services.programFolder);
    tools.ask();
    QTRY_VERIFY_WITH_TIMEOUT(!tools.asking(), 60000);

    QMap<Tool, QStringList> refused{{Tool::Csg, {"-estimate", "-noclipeconomy"}},
                                    {Tool::Bsp, {"-estimate"}},
                                    {Tool::Vis, {"-estimate"}},
                                    {Tool::Rad,
                                     {"-estimate", "-falloff", "-maxlight", "-nodiffuse", "-nodynbounce",
                                      "-nomatrix", "-nospotpoints", "-softlight", "-sparse"}}};
#ifdef Q_OS_WIN
    for (QStringList& switches : refused)
        switches.removeOne(QStringLiteral("-estimate")); // the Windows builds take it
#endif
    for (const auto& [tool, switches] : refused.asKeyValueRange()) {
        QCOMPARE(tools.answer(tool).state, InstalledTools::State::Read);
        QStringList found = tools.answer(tool).refused.values();
        found.sort();
        QCOMPARE(found, switches);
    }
    QVERIFY(!tools.answer(Tool::Rad).usage.switches.contains(QStringLiteral("-dscale")));
    QVERIFY(tools.accepts(Tool::Rad, QStringLiteral("-dscale")));
}

QTEST_MAIN(TestRealTools)
#include "test_realtools.moc"
