// The console's summary of how each program of a compile script ended, run in this process on the script
// that "Compile !" wrote, with stand-in tools: what the plan beside the script adds to what the console
// sees, and what it sums up of a script without one.
#include "consolesupport.h"
#include "core/compileaction.h"
#include "platform/files.h"

#include <QTest>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;

namespace {

// The four stand-in tools, native builds as on Linux, each with its fault of `setUp`: "<tool> <fault>",
// or "<tool> error in the log", an error that only its log tells.
void writeTools(const Fixture& f, const QStringList& setUp)
{
    for (const char* name : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        vbc::test::ToolStandIn tool{QString::fromLatin1(name), {}, {"-estimate"}};
        for (const QString& item : setUp) {
            if (item == tool.tool + QStringLiteral(" error in the log"))
                tool.steps = {{"log", "Error: Exceeded MAX_MAP_CLIPNODES"}, {"exit", "1"}};
            else if (item.startsWith(tool.tool + u' '))
                tool.fault = item.mid(tool.tool.size() + 1);
        }
        makeExecutable(f.writeFile(tool.fileName(true), tool.program()));
    }
}

// The summary as the table writes it: %P for the program folder, %S for the source map's.
QString expected(QString summary, const Fixture& f)
{
    return summary.replace(QStringLiteral("%P"), QDir(f.services.programFolder).canonicalPath())
        .replace(QStringLiteral("%S"), f.path(QStringLiteral("src")));
}

// What to do about the failures of the tools after hlcsg in an entity update.
const QString kOpenHint = QStringLiteral(
    "      What to do: hlbsp needs the work files that hlcsg writes in a full compile: compile "
    "without OnlyEnts (an entity update needs hlcsg alone).\n");
const QString kRefusedHint =
    QStringLiteral("      What to do: An earlier tool of this compile failed and left its error in the map's "
                   ".err file: see that tool's line.\n");

} // namespace

class TestToolReport : public QObject
{
    Q_OBJECT
private slots:
    void summary_data();
    void summary();
    void handWrittenScript();
    void progressFloodIsThinned();
};

void TestToolReport::summary_data()
{
    // Settings, "<tool> <fault>", "source folder removed", "copy beside the map fails".
    QTest::addColumn<QStringList>("setUp");
    QTest::addColumn<QString>("plan"); // "beside", "none", or "edited": the script changed by hand
    QTest::addColumn<QString>("summary");

    const QString head = QStringLiteral("How each program ended:\n");
    const QString csgOk = QStringLiteral("  hlcsg.exe (ran hlcsg, T): ok\n");
    const QString updateFailures = QStringLiteral("  hlbsp.exe (ran hlbsp, T): failed with status 1\n"
                                                  "      Can't open my map.p0\n%1"
                                                  "  hlvis.exe (ran hlvis, T): failed with status 1\n"
                                                  "      There was a problem compiling the map.\n%2"
                                                  "  hlrad.exe (ran hlrad, T): failed with status 1\n"
                                                  "      There was a problem compiling the map.\n%2");
    const QString onlyEnts = QStringLiteral(
        "OnlyEnts: hlcsg.exe updated the entities of the map compiled before, in place, and its "
        "result alone decides the copy.\n"
        "The tools after it fail for want of the work files of a full compile, which leaves that "
        "map as it is: it was copied.\n");
    QTest::newRow("OnlyEnts with its plan: hlcsg alone decides, and it says so")
        << QStringList{"OnlyEnts"} << "beside"
        << head + csgOk + updateFailures.arg(QString(), QString()) + onlyEnts;
    QTest::newRow("OnlyEnts without a plan: each failure as it was seen")
        << QStringList{"OnlyEnts"} << "none" << head + csgOk + updateFailures.arg(kOpenHint, kRefusedHint);
    QTest::newRow("OnlyEnts, the script changed by hand: its plan is not taken")
        << QStringList{"OnlyEnts"} << "edited" << head + csgOk + updateFailures.arg(kOpenHint, kRefusedHint);

    const QString leak = QStringLiteral("  hlbsp.exe (ran hlbsp, T): the map leaks\n"
                                        "      Near: Entity light @ (  40,   8, 200)\n");
    const QString load = QStringLiteral("      What to do: load the pointfile %1 in the map editor; its line "
                                        "runs from that entity out through the hole. Close the hole and "
                                        "compile again.\n");
    QTest::newRow("a leak with its plan: the pointfile put beside the map")
        << QStringList{"hlbsp leak"} << "beside" << head + csgOk + leak + load.arg("%S/my map.pts");
    QTest::newRow("a leak with its plan, the map's folder gone: the program folder's pointfile")
        << QStringList{"hlbsp leak", "source folder removed"} << "beside"
        << head + csgOk + leak + load.arg("%P/my map.pts");
    QTest::newRow("a leak with its plan, the copy beside the map failed: not the earlier one there")
        << QStringList{"hlbsp leak", "copy beside the map fails"} << "beside"
        << head + csgOk + leak + load.arg("%P/my map.pts");
    // hlbsp ends well after a leak: without its error file, the leak in its output tells.
    QTest::newRow("a leak without a plan: the hole, and no pointfile looked for")
        << QStringList{"hlbsp leak"} << "none"
        << head + csgOk + leak +
               "      What to do: close the hole between the inside of the map and the void around it, and "
               "compile again.\n";

    const QString failed = QStringLiteral("  hlbsp.exe (ran hlbsp, T): failed with status 1\n");
    QTest::newRow("an error in the log alone, with its plan: read from the log")
        << QStringList{"hlbsp error in the log"} << "beside"
        << head + csgOk + failed +
               "      Exceeded MAX_MAP_CLIPNODES\n"
               "      What to do: Too many clip nodes: cover detailed brushwork with simple CLIP brushes and "
               "make the details func_illusionary, or try ClipType \"Simple\" on the CSG tab.\n";
    QTest::newRow("an error in the log alone, without a plan: its status")
        << QStringList{"hlbsp error in the log"} << "none" << head + csgOk + failed;
    QTest::newRow("a clean compile without a plan") << QStringList{} << "none"
                                                    << head + csgOk +
                                                           "  hlbsp.exe (ran hlbsp, T): ok\n  hlvis.exe (ran "
                                                           "hlvis, T): ok\n  hlrad.exe (ran hlrad, T): ok\n";
}

// "Compile !" writes the script and its plan; the console runs the script with the plan as it was
// written, without it, or with a script changed since.
void TestToolReport::summary()
{
    QFETCH(QStringList, setUp);
    QFETCH(QString, plan);
    QFETCH(QString, summary);

    Fixture f;
    writeTools(f, setUp);
    CompileSettings settings;
    settings.MapName = QStringLiteral("my map");
    settings.OnlyEnts = setUp.contains(u"OnlyEnts");
    settings.SourceMapPath = f.writeFile(QStringLiteral("src/my map.map"), "{ worldspawn }");
    settings.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    if (settings.OnlyEnts)
        f.writeFile(QStringLiteral("my map.bsp"), "the compile before;");
    StartCompile(settings, f.services);
    QCOMPARE(f.messages.shown, QStringList());
    QCOMPARE(f.launcher.launched.size(), 1);

    const QString script = f.launcher.launched.first().program;
    const QString planFile = f.path(QString::fromLatin1(kScriptPlanFile));
    QVERIFY(QFile::exists(planFile));
    if (plan == u"none")
        QVERIFY(QFile::remove(planFile));
    if (plan == u"edited") {
        QStringList lines = ReadTextLines(script);
        lines.insert(1, QStringLiteral("echo changed by hand"));
        QString error;
        QVERIFY2(WriteTextLines(script, lines, &error, Sync::Lazily, CodePage::Console), qPrintable(error));
    }
    if (setUp.contains(u"source folder removed"))
        QVERIFY(QDir(f.path(QStringLiteral("src"))).removeRecursively());
    if (setUp.contains(u"copy beside the map fails")) {
        // The pointfile of a leak before; a folder where the copy writes its part file stops the copy.
        f.writeFile(QStringLiteral("src/my map.pts"), "1 2 3\n4 5 6\n");
        f.writeFile(QStringLiteral("src/my map.pts.part/keep"));
    }

    const vbc::test::ConsoleRun run = vbc::test::RunConsoleHere(script, f.services.programFolder);
    QCOMPARE(vbc::test::SummaryOf(run.output), expected(summary, f));
    QVERIFY2(run.output.endsWith(QStringLiteral("Press any key to continue . . . \n")),
             qPrintable(run.output));
}

// An entity update written by hand, beside the plan of an earlier one: the console sums up what it saw,
// and takes nothing from that plan nor from the switches on the lines.
void TestToolReport::handWrittenScript()
{
    Fixture f;
    writeTools(f, {});
    f.makeFolder(QStringLiteral("maps"));
    f.writeFile(QStringLiteral("my map.map"), "{ worldspawn }");
    f.writeFile(QStringLiteral("my map.bsp"), "the compile before;");
    CompilePlan earlier;
    earlier.programFolder = f.services.programFolder;
    earlier.mapName = QStringLiteral("my map");
    earlier.compiledMapsFolder = f.path(QStringLiteral("maps"));
    earlier.toolLines = {QStringLiteral("hlcsg.exe -onlyents \"my map.map\""),
                         QStringLiteral("hlbsp.exe \"my map.map\""),
                         QStringLiteral("hlvis.exe \"my map.map\""),
                         {}};
    earlier.updatesExistingMap = true;
    QString error;
    QVERIFY2(WriteFileBytes(f.path(QString::fromLatin1(kScriptPlanFile)),
                            PlanFileBytes(earlier, BatchScriptLines(earlier)), &error),
             qPrintable(error));
    const QString script = f.path(QStringLiteral("exec.bat"));
    QVERIFY2(WriteTextLines(script,
                            {"@echo off", "hlcsg.exe -onlyents \"my map.map\"", "hlbsp.exe \"my map.map\"",
                             "hlvis.exe \"my map.map\"", "missing.exe", "xcopy \"my map.bsp\" maps /Y /Q",
                             "pause"},
                            &error, Sync::Lazily, CodePage::Console),
             qPrintable(error));

    const vbc::test::ConsoleRun run = vbc::test::RunConsoleHere(script, f.services.programFolder);
    QCOMPARE(vbc::test::SummaryOf(run.output),
             QStringLiteral("How each program ended:\n"
                            "  hlcsg.exe (ran hlcsg, T): ok\n"
                            "  hlbsp.exe (ran hlbsp, T): failed with status 1\n"
                            "      Can't open my map.p0\n") +
                 kOpenHint +
                 "  hlvis.exe (ran hlvis, T): failed with status 1\n"
                 "      There was a problem compiling the map.\n" +
                 kRefusedHint + "  missing.exe: not found\n");
    QCOMPARE(vbc::test::readAll(f.path(QStringLiteral("maps/my map.bsp"))), "the compile before;ents;");
}

// A tool that prints its progress on and on gets a line in the status file now and then, not one for
// each of its hundreds of thousands of steps; its output passes whole, and the compile goes on.
void TestToolReport::progressFloodIsThinned()
{
    Fixture f;
    writeTools(f, {});
    const QByteArray unit = "10%...20%...30%...40%...50%...60%...70%...80%...90%...";
    constexpr qint64 kBytes = 4 << 20;
    vbc::test::ToolStandIn vis{QStringLiteral("hlvis"), {}, {"-estimate"}};
    vis.floods = {{"arguments", kBytes, unit}};
    makeExecutable(f.writeFile(vis.fileName(true), vis.program()));
    CompileSettings settings;
    settings.MapName = QStringLiteral("my map");
    settings.SourceMapPath = f.writeFile(QStringLiteral("src/my map.map"), "{ worldspawn }");
    settings.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps"));
    StartCompile(settings, f.services);
    QCOMPARE(f.launcher.launched.size(), 1);

    const vbc::test::ConsoleRun run =
        vbc::test::RunConsoleHere(f.launcher.launched.first().program, f.services.programFolder);
    QVERIFY2(vbc::test::SummaryOf(run.output).contains(QStringLiteral("hlvis.exe (ran hlvis, T): ok")),
             qPrintable(vbc::test::SummaryOf(run.output)));
    QVERIFY(run.output.count(QStringLiteral("90%...")) >= kBytes / unit.size());
    const QByteArray status = vbc::test::readAll(f.path(QString::fromLatin1(kScriptStatusFile)));
    const qsizetype told = status.count("progress hlvis ");
    QVERIFY2(told >= 1 && told < 200, qPrintable(QString::number(told)));
    QVERIFY(status.contains("ended"));
}

QTEST_GUILESS_MAIN(TestToolReport)
#include "test_toolreport.moc"
