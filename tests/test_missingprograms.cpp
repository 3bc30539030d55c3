// The suites that need a program from outside the project (a virtual display, a window manager, a
// terminal) are skipped where it is not installed and fail where it is installed but does not come up.
// Each suite is run here with a PATH that holds only some of what it needs, the real programs or stand-ins
// that end at once or never come up.
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using vbc::test::Fixture;
using vbc::test::makeExecutable;
using vbc::test::ToolStandIn;

class TestMissingPrograms : public QObject
{
    Q_OBJECT
private slots:
    void skippedOnlyWhereMissing_data();
    void skippedOnlyWhereMissing();
};

void TestMissingPrograms::skippedOnlyWhereMissing_data()
{
    QTest::addColumn<QString>("suite");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("installed"); // the system's own programs on the PATH
    QTest::addColumn<QStringList>("standIns");  // "<program> ends": at once; "<program> hangs": for a minute
    QTest::addColumn<bool>("skipped");          // or else failed
    QTest::addColumn<QString>("said");

    const QString manager = QStringLiteral(VBC_WINDOWMANAGER_SUITE);
    QTest::newRow("window manager suite, no Xvfb")
        << manager << QStringList{} << QStringList{"openbox", "xdotool"} << QStringList{} << true
        << "Xvfb is not installed";
    QTest::newRow("window manager suite, no openbox")
        << manager << QStringList{} << QStringList{"Xvfb", "xdotool"} << QStringList{} << true
        << "openbox is not installed";
    QTest::newRow("window manager suite, no xdotool")
        << manager << QStringList{} << QStringList{"Xvfb", "openbox"} << QStringList{} << true
        << "xdotool is not installed";
    QTest::newRow("window manager suite, an Xvfb that ends at once")
        << manager << QStringList{} << QStringList{"openbox", "xdotool"} << QStringList{"Xvfb ends"} << false
        << "Xvfb is installed but did not start a display";
    QTest::newRow("window manager suite, an openbox that ends at once")
        << manager << QStringList{} << QStringList{"Xvfb", "xdotool"} << QStringList{"openbox ends"} << false
        << "openbox is installed but ended";
    QTest::newRow("window manager suite, an openbox that never manages the screen")
        << manager << QStringList{} << QStringList{"Xvfb", "xdotool"} << QStringList{"openbox hangs"} << false
        << "openbox is installed but did not manage the screen";

    const QString flood = QStringLiteral(VBC_TOOLFLOOD_SUITE);
    QTest::newRow("tool flood suite, no Xvfb")
        << flood << QStringList{} << QStringList{} << QStringList{} << true << "Xvfb is not installed";
    QTest::newRow("tool flood suite, an Xvfb that ends at once")
        << flood << QStringList{} << QStringList{} << QStringList{"Xvfb ends"} << false
        << "Xvfb is installed but did not start a display";

    const QString terminal = QStringLiteral(VBC_TERMINAL_SUITE);
    const QStringList realTerminal{QStringLiteral("compileInRealTerminal")};
    QTest::newRow("terminal suite, no xterm") << terminal << realTerminal << QStringList{"Xvfb", "xdotool"}
                                              << QStringList{} << true << "needs Xvfb, xterm and xdotool";
    QTest::newRow("terminal suite, an xterm that ends at once")
        << terminal << realTerminal << QStringList{"Xvfb", "xdotool"} << QStringList{"xterm ends"} << false
        << "the terminal ended without running the compile";
    QTest::newRow("terminal suite, an Xvfb that ends at once")
        << terminal << realTerminal << QStringList{"xterm", "xdotool"} << QStringList{"Xvfb ends"} << false
        << "Xvfb is installed but did not start a display";
}

void TestMissingPrograms::skippedOnlyWhereMissing()
{
    QFETCH(QString, suite);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, standIns);
    QFETCH(bool, skipped);
    QFETCH(QString, said);

    Fixture f;
    const QString bin = f.makeFolder(QStringLiteral("bin"));
    for (const QString& program : installed) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("%1 is not installed (bash scripts/deps --test installs it)").arg(program)));
        QVERIFY(QFile::link(found, QDir(bin).filePath(program)));
    }
    for (const QString& standIn : standIns) {
        ToolStandIn made{standIn.section(u' ', 0, 0)};
        made.ends = 0;
        if (standIn.endsWith(u" hangs"))
            made.hangsOn = QStringLiteral("*");
        makeExecutable(f.writeFile(QStringLiteral("bin/") + made.tool, made.program()));
    }

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(suite, arguments);
    QVERIFY2(run.waitForFinished(240000), "the suite did not end");
    const QString output = QString::fromLocal8Bit(run.readAll());
    const bool skipWords = QRegularExpression(QStringLiteral(VBC_SKIPPED)).match(output).hasMatch();
    QVERIFY2(output.contains(said), qPrintable(output));
    if (skipped) {
        QVERIFY2(run.exitCode() == 0 && skipWords, qPrintable(output));
    } else {
        QVERIFY2(run.exitCode() != 0 && !skipWords && output.contains(QStringLiteral("FAIL!")),
                 qPrintable(output));
    }
}

QTEST_GUILESS_MAIN(TestMissingPrograms)
#include "test_missingprograms.moc"
