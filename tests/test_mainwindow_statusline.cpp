// The status line at the foot of the main window: what it says of a compile started from the window, the
// account of an end that was not good in a window of its own, the map run from a good end, and the notice
// where the user was in another window when the compile ended.
#include "core/compileaction.h"
#include "mainwindowsupport.h"
#include "platform/systemdialogs.h"
#include "ui/compilestatusline.h"

#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>

using namespace vbc;
using namespace vbc::test;

namespace {

// A window whose source map and folders are set, as for a compile and a run of the map.
struct CompileWindow : Window
{
    QString game;
    QString maps;

    CompileWindow()
    {
        game = fixture.writeFile(QStringLiteral("HL/hl.exe"));
        maps = fixture.makeFolder(QStringLiteral("HL/valve/maps"));
        fixture.writeFile(QStringLiteral("HL/valve/maps/first.bsp")); // as the compile copies it
        ShowWindow(form);
        Find<QLineEdit>(form, QStringLiteral("Text1"))
            ->setText(fixture.writeFile(QStringLiteral("src/first.map")));
        Find<QLineEdit>(form, QStringLiteral("Text9"))->setText(maps);
        Find<QLineEdit>(form, QStringLiteral("Text6"))->setText(game);
    }

    CompileStatusLine& line() { return form.statusLine(); }
    QString shown() { return QTextDocumentFragment::fromHtml(line().text()).toPlainText(); }

    void compile()
    {
        const qsizetype before = fixture.launcher.launched.size();
        Find<QPushButton>(form, QStringLiteral("Command1"))->click();
        QCOMPARE(fixture.launcher.launched.size(), before + 1);
        QVERIFY(line().follower());
    }

    // A line of the status file, whole, as the script writes it.
    void say(const QByteArray& line) const
    {
        QFile status(fixture.path(QStringLiteral("exec.status")));
        QVERIFY(status.open(QIODevice::Append));
        status.write(line + "\r\n");
    }

    // The link of the line's text, where it has one.
    QString link()
    {
        const QRegularExpressionMatch found =
            QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(line().text());
        return found.captured(1);
    }
};

} // namespace

class TestMainWindowStatusLine : public QObject
{
    Q_OBJECT
private slots:
    void followsTheCompile_data();
    void followsTheCompile();
    void noticeWhereTheUserIsElsewhere_data();
    void noticeWhereTheUserIsElsewhere();
    void nextCompileFollowedAlone();
};

void TestMainWindowStatusLine::followsTheCompile_data()
{
    QTest::addColumn<QByteArrayList>("lines"); // what the script says after hlbsp has started
    QTest::addColumn<QByteArrayList>("files"); // what the compile left: "name=bytes"
    QTest::addColumn<bool>("consoleStays");
    QTest::addColumn<QString>("text"); // the line's whole text at the end; %P the program folder
    QTest::addColumn<bool>("offersRun");

    QTest::newRow("good and copied") << QByteArrayList{"tool 3 4 hlvis", "tool 4 4 hlrad", "copied", "ended"}
                                     << QByteArrayList{} << true << "first compiled in 0:00 and copied to %M"
                                     << true;
    QTest::newRow("a leak") << QByteArrayList{"failed hlbsp", "notcopied", "ended"}
                            << QByteArrayList{"first.err=hlbsp: Error: \r\n", "first.pts=40 8 200\r\n",
                                              "first.log=-----  BEGIN  hlbsp -----\r\n"
                                              "Warning: === LEAK in hull 0 ===\r\n"
                                              "Entity light @ (  40,   8, 200)\r\n"}
                            << true
                            << "first failed in hlbsp: the map leaks near Entity light @ (40 8 200) "
                               "(pointfile: %Pfirst.pts)"
                            << false;
    QTest::newRow("a switch the tool refused")
        << QByteArrayList{"failed hlbsp", "notcopied", "ended"}
        << QByteArrayList{"first.out=Unknown option \"-nodiffuse\"\r\nhlbsp v3.4\r\n"} << true
        << "first failed in hlbsp: Unknown option \"-nodiffuse\"" << false;
    QTest::newRow("the console closed") << QByteArrayList{} << QByteArrayList{} << false
                                        << "first: hlbsp was running when the console closed" << false;
}

// The line tells the tool running and how far it is while the compile runs, and at the end how it
// ended: a good end offers to run the map, any other opens its whole account, selectable, in a window
// beside the main window, which stays in use.
void TestMainWindowStatusLine::followsTheCompile()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, files);
    QFETCH(bool, consoleStays);
    QFETCH(QString, text);
    QFETCH(bool, offersRun);
    CompileWindow w;
    Fixture& f = w.fixture;
    w.compile();
    f.launcher.running = true; // the console runs the script
    QCOMPARE(w.shown(), QStringLiteral("first: starting, 0:00 so far"));
    w.say("started");
    w.say("tool 1 4 hlcsg");
    w.say("tool 2 4 hlbsp");
    w.say("progress hlbsp 40");
    QTRY_COMPARE(w.shown(), QStringLiteral("first: hlbsp (2 of 4), 40%, 0:00 so far"));
    QCOMPARE(w.link(), QString());
    // While it runs it looks once a second at the most, besides the file's changes; once ended, never.
    const auto timers = [&w] { return w.line().follower()->findChildren<QTimer*>(); };
    QVERIFY(!timers().isEmpty());
    for (const QTimer* timer : timers())
        QVERIFY(!timer->isActive() || timer->interval() >= 1000);

    for (const QByteArray& file : files)
        f.writeFile(QString::fromUtf8(file.left(file.indexOf('='))), file.mid(file.indexOf('=') + 1));
    for (const QByteArray& line : lines)
        w.say(line);
    f.launcher.running = consoleStays;
    QTRY_VERIFY_WITH_TIMEOUT(!w.line().follower()->running(), 5000);
    for (const QTimer* timer : timers())
        QVERIFY(!timer->isActive());
    for (const QFileSystemWatcher* watcher : w.line().follower()->findChildren<QFileSystemWatcher*>())
        QVERIFY(watcher->files().isEmpty() && watcher->directories().isEmpty());
    QVERIFY(w.line().findChildren<QTimer*>().isEmpty());
    const QString expected = QString(text)
                                 .replace(QStringLiteral("%M"), w.maps)
                                 .replace(QStringLiteral("%P"), f.services.programFolder + QDir::separator());
    QCOMPARE(w.line().toolTip().section(u'\n', 0, 0), expected);
    // Cut to the line's width where it is longer, so that a link at its end stays in sight.
    const QString shown = w.shown().section(QStringLiteral("  Run it (F5)"), 0, 0);
    QVERIFY2(shown == expected || (shown.endsWith(QChar(0x2026)) && expected.startsWith(shown.chopped(1))),
             qPrintable(shown));
    QVERIFY(w.line().fontMetrics().horizontalAdvance(w.shown()) <= w.line().width());

    const qsizetype launched = f.launcher.launched.size();
    if (offersRun) {
        QCOMPARE(w.link(), QStringLiteral("run"));
        QVERIFY(w.shown().endsWith(QStringLiteral("Run it (F5)")));
        emit w.line().linkActivated(w.link());
        QCOMPARE(f.launcher.launched.size(), launched + 1);
        QCOMPARE(f.launcher.launched.last().program, w.game);
        QCOMPARE(w.line().summaryWindow(), nullptr);
        return;
    }
    QCOMPARE(w.link(), QStringLiteral("summary"));
    emit w.line().linkActivated(w.link());
    QWidget* summary = w.line().summaryWindow();
    QVERIFY(summary);
    QVERIFY(summary->isVisible());
    QCOMPARE(summary->windowModality(), Qt::NonModal);
    QVERIFY(w.form.isEnabled());
    FIND(account, QPlainTextEdit, *summary, "CompileSummaryText");
    QCOMPARE(account->toPlainText(), SummaryText(*w.line().follower()));
    QVERIFY(account->toPlainText().startsWith(expected + u'.'));
    QVERIFY(account->isReadOnly());
    QVERIFY(account->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(f.launcher.launched.size(), launched);
    summary->close();
    QTRY_COMPARE(w.line().summaryWindow(), nullptr);
}

void TestMainWindowStatusLine::noticeWhereTheUserIsElsewhere_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("the window is the active one") << false;
    QTest::newRow("another window is") << true;
}

// The notice names the map, how the compile ended and its time, and brings the window forward; where the
// user is in the window, the status line is enough.
void TestMainWindowStatusLine::noticeWhereTheUserIsElsewhere()
{
    QFETCH(bool, elsewhere);
    CompileWindow w;
    Fixture& f = w.fixture;
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.compile();
    f.launcher.running = true;
    QWidget other;
    other.setObjectName(QStringLiteral("another program"));
    if (elsewhere) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    for (const QByteArray line : {"started", "tool 1 4 hlcsg", "failed hlcsg", "notcopied", "ended"})
        w.say(line);
    QTRY_VERIFY(!w.line().follower()->running());
    if (!elsewhere) {
        QCOMPARE(f.notices.size(), 0);
        return;
    }
    QCOMPARE(f.notices.size(), 1);
    const Notice& notice = f.notices.constFirst();
    QCOMPARE(notice.title, QString::fromLatin1(kApplicationTitle));
    QCOMPARE(notice.text, QStringLiteral("first failed in hlcsg (after 0:00)"));
    QVERIFY(notice.activated);
    notice.activated();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
}

// A compile started while another runs is the one followed: the earlier one's end says nothing more.
void TestMainWindowStatusLine::nextCompileFollowedAlone()
{
    CompileWindow w;
    Fixture& f = w.fixture;
    w.compile();
    f.launcher.running = true;
    w.say("started");
    w.say("tool 1 4 hlcsg");
    QTRY_COMPARE(w.shown(), QStringLiteral("first: hlcsg (1 of 4), 0:00 so far"));
    f.messages.answers = {true}; // compile again while it runs
    w.compile();
    QCOMPARE(w.shown(), QStringLiteral("first: starting, 0:00 so far"));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("exec.status")))); // the earlier run's lines are gone
    w.say("started");
    w.say("tool 1 4 hlcsg");
    w.say("copied");
    w.say("ended");
    QTRY_VERIFY(!w.line().follower()->running());
    QCOMPARE(w.link(), QStringLiteral("run"));
}

QTEST_MAIN(TestMainWindowStatusLine)
#include "test_mainwindow_statusline.moc"
