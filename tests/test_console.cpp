// The script console run for real on scripts written here, with stand-in tools that record how they
// were started.
#include "files.h"
#include "testsupport.h"

#include <QProcess>
#include <QTest>

#include <sys/stat.h>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;

namespace {

// A stand-in tool: one line per start, its name, each argument in brackets, and the folder it ran in.
QByteArray recorder(const QString& record, int exitCode = 0)
{
    return "#!/bin/sh\n"
           "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; printf ' in %s\\n' "
           "\"$PWD\"; } >> '" +
           record.toUtf8() + "'\nexit " + QByteArray::number(exitCode) + "\n";
}

// Table texts write %D for the temporary folder.
QString inFolder(QString text, const Fixture& f)
{
    return text.replace(QStringLiteral("%D"), QDir(f.dir.path()).canonicalPath());
}

struct ConsoleRun
{
    int exitCode = -1;
    QString output;
};

ConsoleRun runConsole(const QString& script, const QString& folder, const QString& path)
{
    QProcess console;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path);
    console.setProcessEnvironment(environment);
    console.setWorkingDirectory(folder);
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.setStandardInputFile(QProcess::nullDevice());
    console.start(QStringLiteral(VBC_CONSOLE), {script});
    if (!console.waitForFinished(20000))
        return {};
    return {console.exitCode(), QString::fromLocal8Bit(console.readAll())};
}

} // namespace

class TestConsole : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void outputArrivesAsItComes();
};

void TestConsole::lines_data()
{
    // Files are "name" for a stand-in tool, "fail:name" for one that exits with an error,
    // "mz:name" for a Windows program, "name=text" for a plain file; names may hold a folder.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("wine");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("results");

    const QString notRecognised = QStringLiteral(
        "'%1' is not recognized as an internal or external command, operable program or batch file.\n");

    QTest::newRow("echo off and empty lines are silent")
        << "@echo off\n\n   \nhlcsg.exe -estimate mymap.map" << QStringList{"hlcsg.exe"} << false << ""
        << "hlcsg.exe [-estimate] [mymap.map] in %D\n"
        << QStringList{};
    QTest::newRow("echo on shows each line after the prompt")
        << "hlcsg.exe mymap.map\n@hlbsp.exe mymap.map" << QStringList{"hlcsg.exe", "hlbsp.exe"} << false
        << "\n%D>hlcsg.exe mymap.map\n"
        << "hlcsg.exe [mymap.map] in %D\nhlbsp.exe [mymap.map] in %D\n"
        << QStringList{};
    QTest::newRow("cd\\ goes to the root, cd to a folder comes back")
        << "@echo off\ncd\\\nhlcsg.exe\ncd %D\nhlcsg.exe" << QStringList{"hlcsg.exe"} << false
        << notRecognised.arg("hlcsg.exe") << "hlcsg.exe in %D\n"
        << QStringList{};
    QTest::newRow("cd to a quoted folder with blanks and %")
        << "@echo off\ncd \"%D/tools 100%%\"\nhlcsg.exe" << QStringList{"tools 100%/hlcsg.exe"} << false << ""
        << "hlcsg.exe in %D/tools 100%\n"
        << QStringList{};
    QTest::newRow("cd to a missing folder stays")
        << "@echo off\ncd %D/missing\nhlcsg.exe" << QStringList{"hlcsg.exe"} << false
        << "The system cannot find the path specified.\n"
        << "hlcsg.exe in %D\n"
        << QStringList{};
    QTest::newRow("xcopy replaces the file in the folder")
        << "@echo off\nxcopy mymap.bsp \"%D/maps\" /Y /Q"
        << QStringList{"mymap.bsp=new", "maps/mymap.bsp=old"} << false << "1 File(s) copied\n"
        << "" << QStringList{"maps/mymap.bsp=new"};
    QTest::newRow("xcopy of quoted names with blanks and %")
        << "@echo off\nxcopy \"my 50%%.bsp\" \"%D/out 1%%\" /Y /Q"
        << QStringList{"my 50%.bsp=compiled", "out 1%/keep=k"} << false << "1 File(s) copied\n"
        << "" << QStringList{"out 1%/my 50%.bsp=compiled"};
    QTest::newRow("xcopy of a missing file")
        << "@echo off\nxcopy mymap.bsp \"%D/maps\" /Y /Q" << QStringList{"maps/keep=k"} << false
        << "File not found - mymap.bsp\n0 File(s) copied\n"
        << "" << QStringList{};
    QTest::newRow("pause goes on at the end of its input")
        << "@echo off\npause\nhlcsg.exe" << QStringList{"hlcsg.exe"} << false
        << "Press any key to continue . . . \n"
        << "hlcsg.exe in %D\n"
        << QStringList{};
    QTest::newRow("a missing tool is named, the next line still runs")
        << "@echo off\nhlvis.exe -full mymap.map\nhlrad.exe mymap.map" << QStringList{"hlrad.exe"} << false
        << notRecognised.arg("hlvis.exe") << "hlrad.exe [mymap.map] in %D\n"
        << QStringList{};
    QTest::newRow("a failing tool does not stop the script")
        << "@echo off\nhlcsg.exe mymap.map\nhlbsp.exe mymap.map" << QStringList{"fail:hlcsg.exe", "hlbsp.exe"}
        << false << ""
        << "hlcsg.exe [mymap.map] in %D\nhlbsp.exe [mymap.map] in %D\n"
        << QStringList{};
    QTest::newRow("a Windows program runs through wine")
        << "@echo off\nhlrad.exe -extra \"my map.map\"" << QStringList{"mz:hlrad.exe"} << true << ""
        << "wine [%D/hlrad.exe] [-extra] [my map.map] in %D\n"
        << QStringList{};
    QTest::newRow("a Windows program without wine")
        << "@echo off\nhlrad.exe mymap.map\nhlvis.exe mymap.map" << QStringList{"mz:hlrad.exe", "hlvis.exe"}
        << false
        << "'hlrad.exe' is a Windows program and needs Wine, which was not found: install the package wine.\n"
        << "hlvis.exe [mymap.map] in %D\n"
        << QStringList{};
    QTest::newRow("a native build without .exe stands in")
        << "@echo off\nhlbsp.exe -estimate mymap.map" << QStringList{"hlbsp"} << false << ""
        << "hlbsp [-estimate] [mymap.map] in %D\n"
        << QStringList{};
    QTest::newRow("the .exe comes before the native build")
        << "@echo off\nhlbsp.exe mymap.map" << QStringList{"hlbsp.exe", "hlbsp"} << false << ""
        << "hlbsp.exe [mymap.map] in %D\n"
        << QStringList{};
    QTest::newRow("quotes group and vanish, an empty pair stays")
        << "@echo off\nhlcsg.exe -hullfile \"%D/my hulls.txt\" \"\"  -wadinclude \"a b.wad\" \"my map.map\""
        << QStringList{"hlcsg.exe"} << false << ""
        << "hlcsg.exe [-hullfile] [%D/my hulls.txt] [] [-wadinclude] [a b.wad] [my map.map] in %D\n"
        << QStringList{};
    QTest::newRow("%% reads as % inside and outside quotes")
        << "@echo off\nhlcsg.exe 100%% \"50%% a\" m%%%%.map 5%" << QStringList{"hlcsg.exe"} << false << ""
        << "hlcsg.exe [100%] [50% a] [m%%.map] [5%] in %D\n"
        << QStringList{};
}

void TestConsole::lines()
{
    QFETCH(QString, script);
    QFETCH(QStringList, files);
    QFETCH(bool, wine);
    QFETCH(QString, output);
    QFETCH(QString, record);
    QFETCH(QStringList, results);

    Fixture f;
    const QString recordFile = f.path("bin/record");
    f.makeFolder("bin");
    for (const QString& file : files) {
        const qsizetype equals = file.indexOf(u'=');
        if (equals >= 0) {
            f.writeFile(file.left(equals), file.mid(equals + 1).toUtf8());
        } else if (file.startsWith(u"mz:")) {
            f.writeFile(file.mid(3), "MZ\x90\x00 a Windows program");
        } else {
            const bool fails = file.startsWith(u"fail:");
            const QString name = fails ? file.mid(5) : file;
            makeExecutable(f.writeFile(name, recorder(recordFile, fails ? 3 : 0)));
        }
    }
    if (wine)
        makeExecutable(f.writeFile("bin/wine", recorder(recordFile)));

    const QString scriptFile = f.path("exec.bat");
    QString error;
    QVERIFY2(WriteTextLines(scriptFile, inFolder(script, f).split(u'\n'), &error), qPrintable(error));

    const ConsoleRun run = runConsole(scriptFile, f.dir.path(), f.path("bin"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, inFolder(output, f));
    QCOMPARE(QString::fromUtf8(vbc::test::readAll(recordFile)), inFolder(record, f));
    for (const QString& result : results) {
        const qsizetype equals = result.indexOf(u'=');
        QCOMPARE(vbc::test::readAll(f.path(result.left(equals))), result.mid(equals + 1).toUtf8());
    }
}

// A tool that prints a line and then waits: the line must reach the console's output before the tool ends.
void TestConsole::outputArrivesAsItComes()
{
    Fixture f;
    const QString gate = f.path("gate");
    QCOMPARE(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    makeExecutable(f.writeFile("hlcsg.exe",
                               "#!/bin/sh\necho first\nread line < '" + gate.toUtf8() + "'\necho second\n"));
    QString error;
    QVERIFY(WriteTextLines(f.path("exec.bat"), {"@echo off", "hlcsg.exe", "pause"}, &error));

    QProcess console;
    console.setWorkingDirectory(f.dir.path());
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.setStandardInputFile(QProcess::nullDevice());
    console.start(QStringLiteral(VBC_CONSOLE), {f.path("exec.bat")});
    QByteArray seen;
    QTRY_VERIFY_WITH_TIMEOUT((seen += console.readAll()).contains("first\n"), 10000);
    QVERIFY(!seen.contains("second"));

    QFile open(gate);
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.write("go\n");
    open.close();
    QVERIFY(console.waitForFinished(10000));
    seen += console.readAll();
    QCOMPARE(seen, QByteArray("first\nsecond\nPress any key to continue . . . \n"));
}

QTEST_GUILESS_MAIN(TestConsole)
#include "test_console.moc"
