// Following a compile by the status file its script keeps, and the history of compiles beside the
// program that gives the estimate of the time left.
#include "core/compilefollower.h"
#include "core/compilehistory.h"
#include "core/compilestatus.h"
#include "platform/files.h"
#include "testsupport.h"

#include <QTest>

using namespace vbc;
using vbc::test::Fixture;

namespace {

// Builds a plan for map hl_basic whose tool lines each hold the tool's name with ".exe", then the
// options, then "hl_basic.map". Tests that check the history's options compare them with
// OptionsFingerprint of this same plan.
CompilePlan planIn(const Fixture& f, const QString& options = QStringLiteral("-estimate"))
{
    CompilePlan plan;
    plan.programFolder = f.services.programFolder;
    plan.mapName = QStringLiteral("hl_basic");
    plan.compiledMapsFolder = f.path(QStringLiteral("maps"));
    // Fills a line for every tool in kTools, so a follower from this plan runs all of them unless
    // a test clears some, as follows() does.
    for (Tool tool : kTools)
        plan.toolLines[std::size_t(tool)] =
            ToolName(tool) + QStringLiteral(".exe ") + options + " hl_basic.map";
    return plan;
}

// Uses a fixed UTC time so that an entry read back from the history can compare equal to the one
// written; the last two fields are left empty.
HistoryEntry entry(const QString& map, const QString& options, const QString& result,
                   QList<HistoryEntry::ToolTime> times)
{
    return {
        QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC), map, options, std::move(times), result, {}, {}};
}

// Appends a line to the status file as the script does, whole.
void say(const Fixture& f, const QByteArray& line)
{
    // Opens in Append mode on each call and writes the line with its CRLF in one call. Earlier
    // lines stay intact and the follower only ever gets whole lines.
    QFile status(f.path(QStringLiteral("exec.status")));
    // A failed open marks the test failed but returns only from say, so the caller keeps running.
    QVERIFY(status.open(QIODevice::Append));
    status.write(line + "\r\n");
}

} // namespace

// Qt Test runs each slot once per row of the table filled by the slot of the same name ending in
// _data; rows are read with QFETCH.
class TestCompileFollower : public QObject
{
    Q_OBJECT
private slots:
    void estimate_data();
    void estimate();
    void historyKeepsWhatItCanRead();
    void follows_data();
    void follows();
    void estimateShown();
    void statusOfWholeLines();
    void toolProgress_data();
    void toolProgress();
};

void TestCompileFollower::estimate_data()
{
    QTest::addColumn<QStringList>("history"); // lines of the history file
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("tool");       // the tool running
    QTest::addColumn<qint64>("elapsed"); // in it
    // -1 stands for no estimate, matching estimate()'s value_or(-1).
    QTest::addColumn<qint64>("left");    // -1: none known

    const QString same = QStringLiteral("abcdef0123456789");
    // The one successful compile, with each tool's time in milliseconds; it is matched on map and
    // options.
    const QString good =
        QStringLiteral("2026-12-01T12:00:00.000Z\thl_basic\t%1\thlcsg=1000\thlbsp=2000\thlvis=30000\t"
                       "hlrad=60000\tresult=copied")
            .arg(same);
    QTest::newRow("no history") << QStringList{} << same << int(Tool::Csg) << qint64(0) << qint64(-1);
    // Vis 30000 plus Rad 60000 is 90000, less the 10000 already spent in hlvis gives 80000. Tools
    // before the running one do not count.
    QTest::newRow("same options: what the tools took from this one on, less what has passed")
        << QStringList{good} << same << int(Tool::Vis) << qint64(10000) << qint64(80000);
    // Rad's 60000 less 90000 elapsed would be -30000; the estimate stops at 0.
    QTest::newRow("a tool slower than last time: nothing left, not less")
        << QStringList{good} << same << int(Tool::Rad) << qint64(90000) << qint64(0);
    QTest::newRow("other options") << QStringList{good} << QStringLiteral("0000000000000000")
                                   << int(Tool::Csg) << qint64(0) << qint64(-1);
    QTest::newRow("another map") << QStringList{QString(good).replace("hl_basic", "other")} << same
                                 << int(Tool::Csg) << qint64(0) << qint64(-1);
    QTest::newRow("a failed compile is no measure")
        << QStringList{QString(good).replace("result=copied", "result=failed hlrad")} << same
        << int(Tool::Csg) << qint64(0) << qint64(-1);
    // Both lines match. The newer one's hlvis 50000 plus hlrad 60000 gives 110000, so the later
    // line wins.
    QTest::newRow("the last good one counts")
        << QStringList{good, QString(good).replace("hlvis=30000", "hlvis=50000")} << same << int(Tool::Vis)
        << qint64(0) << qint64(110000);
    // The bad lines come after good, yet good's full 1000+2000+30000+60000 = 93000 still results.
    // None of them counted, and none stopped the reading.
    QTest::newRow("a damaged line is passed over")
        << QStringList{good, "2026-12-01T12:00:00.000Z\thl_basic\t" + same + "\thlcsg=lots\tresult=copied",
                       "garbage", "\t\t\t"}
        << same << int(Tool::Csg) << qint64(0) << qint64(93000);
}

void TestCompileFollower::estimate()
{
    QFETCH(QStringList, history);
    QFETCH(QString, options);
    QFETCH(int, tool);
    QFETCH(qint64, elapsed);
    QFETCH(qint64, left);
    Fixture f;
    // Every line, the last too, ends in CRLF.
    f.writeFile(QStringLiteral("history"), (history.join(QStringLiteral("\r\n")) + "\r\n").toUtf8());
    const std::optional<qint64> estimate =
        EstimateLeft(ReadHistory(f.path(QStringLiteral("history"))), QStringLiteral("hl_basic"), options,
                     Tool(tool), elapsed);
    QCOMPARE(estimate.value_or(-1), left);
}

// The history keeps the newest entries, whatever a map's name holds, and reads past what it cannot.
void TestCompileFollower::historyKeepsWhatItCanRead()
{
    Fixture f;
    const QString path = f.path(QStringLiteral("history"));
    // A map name holding tab, backslash and newline, in a tab-separated, line-based file, must
    // still read back equal.
    const HistoryEntry odd = entry(QStringLiteral("a\tb\\c\nd"), QStringLiteral("0123456789abcdef"),
                                   QStringLiteral("failed hlbsp"), {{Tool::Csg, 5}, {Tool::Bsp, 7}});
    QString error;
    QVERIFY2(AppendHistory(path, odd, &error), qPrintable(error));
    QCOMPARE(ReadHistory(path), QList<HistoryEntry>{odd});

    // The odd entry plus kMostEntries+5 more makes kMostEntries+6. Keeping the newest kMostEntries
    // drops the odd entry and maps 0 to 4, so the first kept is 5 and the last is kMostEntries+4.
    for (int i = 0; i < kMostEntries + 5; ++i)
        QVERIFY(AppendHistory(
            path, entry(QString::number(i), QStringLiteral("x"), QStringLiteral("copied"), {}), &error));
    const QList<HistoryEntry> kept = ReadHistory(path);
    QCOMPARE(kept.size(), kMostEntries);
    QCOMPARE(kept.constFirst().map, QString::number(5));
    QCOMPARE(kept.constLast().map, QString::number(kMostEntries + 4));
}

void TestCompileFollower::follows_data()
{
    QTest::addColumn<QByteArrayList>("lines"); // what the script says, one line after the other
    QTest::addColumn<QByteArrayList>("files"); // what the compile left: "name=bytes"
    QTest::addColumn<bool>("consoleStays");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("history"); // the result the history keeps
    QTest::addColumn<QString>("text");    // the status line's at the end; %P the program folder

    // The leak's files: an error file, a pointfile with the coordinates, and a log with the leak
    // warning and entity. The expected text turns the log's "(  40,   8, 200)" into "(40 8 200)".
    const QByteArrayList leak{"hl_basic.err=hlbsp: Error: \r\n", "hl_basic.pts=40 8 200\r\n",
                              "hl_basic.log=-----  BEGIN  hlcsg -----\r\nWarning: === LEAK in hull 0 ===\r\n"
                              "Entity light @ (  40,   8, 200)\r\n"};
    // A "tool N M name" line gives the tool's place and the count of tools.
    QTest::newRow("good and copied") << QByteArrayList{"started", "tool 1 2 hlcsg", "tool 2 2 hlbsp",
                                                       "copied", "ended"}
                                     << QByteArrayList{} << true << int(CompileFollower::Result::Copied)
                                     << "copied"
                                     << "hl_basic compiled in 0:00 and copied to %M";
    QTest::newRow("a leak") << QByteArrayList{"started",      "tool 1 2 hlcsg", "tool 2 2 hlbsp",
                                              "failed hlbsp", "notcopied",      "ended"}
                            << leak << true << int(CompileFollower::Result::Failed) << "failed hlbsp"
                            << "hl_basic failed in hlbsp: the map leaks near Entity light @ (40 8 200) "
                               "(pointfile: %Phl_basic.pts)";
    QTest::newRow("a switch the tool refused")
        << QByteArrayList{"started", "tool 1 2 hlcsg", "failed hlcsg", "notcopied", "ended"}
        << QByteArrayList{"hl_basic.out=Unknown option \"-nodiffuse\"\r\nhlcsg v3.4\r\n"} << true
        << int(CompileFollower::Result::Failed) << "failed hlcsg"
        << "hl_basic failed in hlcsg: Unknown option \"-nodiffuse\"";
    QTest::newRow("the copy failed") << QByteArrayList{"started", "tool 1 2 hlcsg", "tool 2 2 hlbsp",
                                                       "notcopied", "ended"}
                                     << QByteArrayList{} << true << int(CompileFollower::Result::NotCopied)
                                     << "not copied"
                                     << "hl_basic was compiled in 0:00 but not copied to %M";
    // No "notcopied" or "ended" follows, so the end can only come from the console check.
    QTest::newRow("the console closed while hlbsp ran")
        << QByteArrayList{"started", "tool 1 2 hlcsg", "tool 2 2 hlbsp"} << QByteArrayList{} << false
        << int(CompileFollower::Result::Closed) << "closed"
        << "hl_basic: hlbsp was running when the console closed";
}

// The follower sees each line of the status file as it comes, and ends only once the script has said
// all, or its console is gone: never with a success it did not see.
void TestCompileFollower::follows()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, files);
    QFETCH(bool, consoleStays);
    QFETCH(int, result);
    QFETCH(QString, history);
    QFETCH(QString, text);
    Fixture f;
    CompilePlan plan = planIn(f);
    // Clearing hlvis and hlrad leaves two tool lines, matching "of 2" in the scripted lines.
    plan.toolLines[std::size_t(Tool::Vis)].clear();
    plan.toolLines[std::size_t(Tool::Rad)].clear();
    for (const QByteArray& file : files)
        f.writeFile(QString::fromUtf8(file.left(file.indexOf('='))), file.mid(file.indexOf('=') + 1));
    bool consoleThere = true;
    // The lambda reads consoleThere by reference, so setting it false later tells the follower its
    // console is gone.
    CompileFollower follower(plan, [&consoleThere] { return consoleThere; });
    int ends = 0;
    connect(&follower, &CompileFollower::ended, &follower, [&ends] { ++ends; });
    follower.start();
    QVERIFY(follower.running());
    QCOMPARE(StatusText(follower), QStringLiteral("hl_basic: starting, 0:00 so far"));

    // The QTRY macros spin the event loop, which lets the follower read a line before the next one
    // is written.
    for (const QByteArray& line : lines) {
        say(f, line);
        // Once hlcsg is seen running, a progress line must show as 40% in the status text.
        if (line.startsWith("tool 1 ")) {
            QTRY_COMPARE(follower.status().tool, std::optional<Tool>(Tool::Csg));
            say(f, "progress hlcsg 40");
            QTRY_COMPARE(StatusText(follower), QStringLiteral("hl_basic: hlcsg (1 of 2), 40%, 0:00 so far"));
        }
    }
    // The console is let go only once hlbsp is seen running, so the Closed text names hlbsp. Until
    // then the follower keeps running with no "ended" line.
    if (!consoleStays) {
        QTRY_COMPARE(follower.status().tool, std::optional<Tool>(Tool::Bsp));
        QVERIFY(follower.running()); // the console still runs it
        consoleThere = false;
    }
    // Waits up to 5000 ms for the ended signal to have come once.
    QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 5000);
    QCOMPARE(int(follower.outcome().result), result);
    // The outcome holds one time for each tool the script started.
    QCOMPARE(follower.outcome().times.size(),
             std::count_if(lines.cbegin(), lines.cend(),
                           [](const QByteArray& l) { return l.startsWith("tool "); }));
    // %M and %P are filled from the plan's maps folder and from the program folder with a trailing
    // separator.
    QCOMPARE(StatusText(follower),
             QString(text)
                 .replace(QStringLiteral("%M"), plan.compiledMapsFolder)
                 .replace(QStringLiteral("%P"), f.services.programFolder + QDir::separator()));
    // A failure's summary must contain the first line of its cause.
    if (result == int(CompileFollower::Result::Failed))
        QVERIFY2(SummaryText(follower).contains(follower.outcome().cause.lines.value(0)),
                 qPrintable(SummaryText(follower)));
    // The run appends one entry to the history, whatever the result. The entry holds the result
    // word and the plan's fingerprint.
    const QList<HistoryEntry> kept = ReadHistory(f.path(QStringLiteral("compile-history.txt")));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.constFirst().result, history);
    QCOMPARE(kept.constFirst().options, OptionsFingerprint(plan));
}

// The estimate shows once the same map and options were compiled before.
void TestCompileFollower::estimateShown()
{
    Fixture f;
    const CompilePlan plan = planIn(f);
    QString error;
    // Each tool took 60000 ms. With hlvis just started, hlvis and hlrad leave 120000 ms, shown as
    // "about 2:00 left".
    QVERIFY(
        AppendHistory(f.path(QStringLiteral("compile-history.txt")),
                      entry(QStringLiteral("hl_basic"), OptionsFingerprint(plan), QStringLiteral("copied"),
                            {{Tool::Csg, 60000}, {Tool::Bsp, 60000}, {Tool::Vis, 60000}, {Tool::Rad, 60000}}),
                      &error));
    CompileFollower follower(plan, [] { return true; });
    follower.start();
    say(f, "started");
    say(f, "tool 3 4 hlvis");
    QTRY_COMPARE(follower.status().tool, std::optional<Tool>(Tool::Vis));
    QCOMPARE(StatusText(follower), QStringLiteral("hl_basic: hlvis (3 of 4), 0:00 so far, about 2:00 left"));
}

// A line still being written is not read: the follower never sees half of one.
void TestCompileFollower::statusOfWholeLines()
{
    // The final "tool 2 4 hl" has no line end, so it is not read and hlcsg stays the tool.
    QCOMPARE(ParseCompileStatus(QStringLiteral("started\r\ntool 1 4 hlcsg\r\ntool 2 4 hl")).tool,
             std::optional<Tool>(Tool::Csg));
    // "ended" without a line end is not seen.
    QVERIFY(!ParseCompileStatus(QStringLiteral("started\r\nended")).ended);
    // A bare \n also ends a line.
    QVERIFY(ParseCompileStatus(QStringLiteral("started\nended\n")).ended);
    // A new start forgets what an earlier one said.
    QVERIFY(!ParseCompileStatus(QStringLiteral("started\r\nfailed hlcsg\r\nstarted\r\n")).failed);
    // ClockText takes milliseconds. 7000 is 0:07 and 123000 is 2:03; 3723000 is 1 h 2 min 3 s, so
    // hours appear only when there are any.
    QCOMPARE(ClockText(7000), QStringLiteral("0:07"));
    QCOMPARE(ClockText(123000), QStringLiteral("2:03"));
    QCOMPARE(ClockText(3723000), QStringLiteral("1:02:03"));
}

void TestCompileFollower::toolProgress_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces"); // the tool's output as it comes
    QTest::addColumn<QList<int>>("steps");         // what each piece told, where it told a step
    using Pieces = QList<QByteArray>;
    QTest::newRow("an estimate") << Pieces{"(40%: est. time 0:12)"} << QList<int>{40};
    QTest::newRow("the last step of a piece") << Pieces{"10%...20%...30%..."} << QList<int>{30};
    // Digits are kept across pieces and join into one number, here 15.
    QTest::newRow("digits across pieces") << Pieces{"1", "5", "%..."} << QList<int>{15};
    QTest::newRow("a hundred across pieces") << Pieces{"1", "00", "%"} << QList<int>{100};
    // "1", "2" and "34%" join into 1234%, four digits, so nothing is told; "1234%" likewise.
    QTest::newRow("four digits are no percentage") << Pieces{"1", "2", "34%", "1234%"} << QList<int>{};
    QTest::newRow("an empty piece between") << Pieces{"4", "", "5%"} << QList<int>{45};
    // 12 is only 2 past the last told 10, so it is held back. 15 is 5 past 10 and is told.
    QTest::newRow("steps under five are not told") << Pieces{"10%", "12%", "15%"} << QList<int>{10, 15};
    // A lower value is told at once, as the start of a new pass.
    QTest::newRow("a new pass starts low") << Pieces{"90%", "10%"} << QList<int>{90, 10};
    // A second 100% is not told again.
    QTest::newRow("the end once") << Pieces{"98%", "100%", "100%"} << QList<int>{98, 100};
    // Only "1.5%" gives a step: the 5 right before '%'. A lone '%', a letter or a space before it
    // gives none.
    QTest::newRow("no digits, or not just before") << Pieces{"%", "a%", "12 %", "1.5%"} << QList<int>{5};
    QTest::newRow("beyond a hundred") << Pieces{"150%"} << QList<int>{};
}

// How far a tool is, read from its output in pieces of any size, told at each step of five or more.
void TestCompileFollower::toolProgress()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<int>, steps);
    ToolProgress progress;
    QList<int> told;
    for (const QByteArray& piece : pieces) {
        // add returns a negative value when the piece told no new step.
        if (const int step = progress.add(piece); step >= 0)
            told << step;
    }
    QCOMPARE(told, steps);
}

QTEST_GUILESS_MAIN(TestCompileFollower)
#include "test_compilefollower.moc"
