// The script console on scripts written here, with stand-in tools that record how they were started: the
// interpreter's tables in this process, and the console as a program where a process of its own matters.
#include "consolesupport.h"
#include "failureblock.h"
#include "platform/files.h"
#include "platform/scriptmark.h"
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

using namespace vbc;
using vbc::test::ConsoleRun;
using vbc::test::Fixture;
using vbc::test::makeExecutable;
using vbc::test::Recorder;
using vbc::test::RunConsoleHere;

namespace {

// Table texts write %D for the temporary folder, and %T where a native build of a tool is given as many
// threads as there are processors.
QString inFolder(QString text, const Fixture& f)
{
    const int processors = QThread::idealThreadCount();
    text.replace(QStringLiteral("%T"),
                 processors > 1 ? QStringLiteral(" [-threads] [%1]").arg(processors) : QString());
    return text.replace(QStringLiteral("%D"), QDir(f.dir.path()).canonicalPath());
}

// The console's closing summary of the programs it ran, which the rows below leave aside.
QString withoutSummary(QString output)
{
    static const QRegularExpression summary(QStringLiteral("\nHow each program ended:\n(  [^\n]*\n)*"));
    return output.remove(summary);
}

} // namespace

class TestConsole : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void titles();
    void withoutAScript();
    void outputArrivesAsItComes();
    void markedWhileRunning();
    void colonNamesAreFiles_data();
    void colonNamesAreFiles();
    void failureBlock_data();
    void failureBlock();
};

void TestConsole::lines_data()
{
    // Files are "name" for a stand-in tool, "fail:name" for one that exits with an error,
    // "mz:name" for a Windows program, "name=text" for a plain file, "readonly:name=text" for one that
    // cannot be written, "name/" for a folder; names may hold a folder.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("wine");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("status"); // the console's own, as the interpreter's would be

    const QString notRecognised = QStringLiteral(
        "'%1' is not recognized as an internal or external command, operable program or batch file.\n");

    QTest::newRow("echo off and empty lines are silent")
        << "@echo off\n\n   \nhlcsg.exe -noclip mymap.map" << QStringList{"hlcsg.exe"} << false << ""
        << "hlcsg.exe%T [-noclip] [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("echo on shows each line after the prompt")
        << "hlcsg.exe mymap.map\n@hlbsp.exe mymap.map" << QStringList{"hlcsg.exe", "hlbsp.exe"} << false
        << "\n%D>hlcsg.exe mymap.map\n"
        << "hlcsg.exe%T [mymap.map] in %D\nhlbsp.exe%T [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("cd\\ goes to the root, cd to a folder comes back")
        << "@echo off\ncd\\\nhlcsg.exe\ncd %D\nhlcsg.exe" << QStringList{"hlcsg.exe"} << false
        << notRecognised.arg("hlcsg.exe") << "hlcsg.exe%T in %D\n"
        << QStringList{} << 0;
    QTest::newRow("cd to a quoted folder with blanks and %")
        << "@echo off\ncd \"%D/tools 100%%\"\nhlcsg.exe" << QStringList{"tools 100%/hlcsg.exe"} << false << ""
        << "hlcsg.exe%T in %D/tools 100%\n"
        << QStringList{} << 0;
    QTest::newRow("cd to a missing folder stays")
        << "@echo off\ncd %D/missing\nhlcsg.exe" << QStringList{"hlcsg.exe"} << false
        << "The system cannot find the path specified.\n"
        << "hlcsg.exe%T in %D\n"
        << QStringList{} << 0;
    QTest::newRow("xcopy replaces the file in the folder")
        << "@echo off\nxcopy mymap.bsp \"%D/maps\" /Y /Q"
        << QStringList{"mymap.bsp=new", "maps/mymap.bsp=old"} << false << "1 File(s) copied\n"
        << "" << QStringList{"maps/mymap.bsp=new"} << 0;
    QTest::newRow("xcopy of quoted names with blanks and %")
        << "@echo off\nxcopy \"my 50%%.bsp\" \"%D/out 1%%\" /Y /Q"
        << QStringList{"my 50%.bsp=compiled", "out 1%/keep=k"} << false << "1 File(s) copied\n"
        << "" << QStringList{"out 1%/my 50%.bsp=compiled"} << 0;
    QTest::newRow("xcopy of a missing file")
        << "@echo off\nxcopy mymap.bsp \"%D/maps\" /Y /Q" << QStringList{"maps/keep=k"} << false
        << "File not found - mymap.bsp\n0 File(s) copied\n"
        << "" << QStringList{} << 4;
    QTest::newRow("xcopy onto itself") << "@echo off\nxcopy a.bsp \"%D\" /Y /Q" << QStringList{"a.bsp=x"}
                                       << false << "File cannot be copied onto itself\n0 File(s) copied\n"
                                       << "" << QStringList{"a.bsp=x"} << 4;
    // "folder\*" matches the folder's own entries: it tells a folder from a file, as the script asks
    // before it copies the map.
    QTest::newRow("if exist with a pattern")
        << "@echo off\nif exist \"%D/my maps/*\" echo folder\nif exist \"%D/a.bsp/*\" echo file\n"
           "if exist \"%D/gone/*\" echo gone\nif exist \"%D/empty/*\" echo empty\n"
           "if exist \"%D/my maps/*.bsp\" echo bsp\nif exist \"%D/my maps/*.map\" echo map"
        << QStringList{"my maps/x.bsp=1", "a.bsp=1", "empty/"} << false << "folder\nempty\nbsp\n"
        << "" << QStringList{} << 0;
    QTest::newRow("xcopy refuses a file as its folder")
        << "@echo off\nxcopy mymap.bsp \"%D/maps.bsp\" /Y /Q" << QStringList{"mymap.bsp=new", "maps.bsp=old"}
        << false << "%D/maps.bsp is a file, not a folder: nothing was copied.\n0 File(s) copied\n"
        << "" << QStringList{"maps.bsp=old"} << 4;
    // copy copies one file onto a name or into a folder; "nul" takes what is said and keeps nothing.
    QTest::newRow("copy onto a name, replacing it, its words to nul")
        << "@echo off\ncopy /y a.pts \"%D/my src/a.pts\" >nul\necho %errorlevel%"
        << QStringList{"a.pts=1 2 3", "my src/a.pts=old"} << false << "0\n"
        << "" << QStringList{"my src/a.pts=1 2 3", "nul="} << 0;
    QTest::newRow("copy into a folder")
        << "@echo off\ncopy a.pts src" << QStringList{"a.pts=1 2 3", "src/keep=k"} << false
        << "        1 file(s) copied.\n"
        << "" << QStringList{"src/a.pts=1 2 3"} << 0;
    QTest::newRow("copy of a missing file")
        << "@echo off\ncopy /y a.pts b.pts >NUL\nif errorlevel 1 echo not copied" << QStringList{} << false
        << "The system cannot find the file specified.\nnot copied\n"
        << "" << QStringList{"b.pts="} << 1;
    QTest::newRow("if exist, del and goto past lines to a label")
        << "@echo off\nif exist \"old 1%%.bsp\" del \"old 1%%.bsp\"\nif exist \"old 1%%.bsp\" echo still "
           "there\nif not exist \"old 1%%.bsp\" echo gone\ngoto Done\necho skipped\n:done\necho done"
        << QStringList{"old 1%.bsp=x"} << false << "gone\ndone\n"
        << "" << QStringList{"old 1%.bsp="} << 0;
    QTest::newRow("%errorlevel% is the last program's status")
        << "@echo off\nhlcsg.exe\nif %errorlevel% neq 0 goto failed\necho csg ok\nhlbsp.exe\n"
           "if %errorlevel% neq 0 goto failed\necho bsp ok\ngoto :eof\n:failed\necho failed with %errorlevel%"
        << QStringList{"hlcsg.exe", "fail:hlbsp.exe"} << false << "csg ok\nfailed with 3\n"
        << "hlcsg.exe%T in %D\nhlbsp.exe%T in %D\n"
        << QStringList{} << 3;
    QTest::newRow("if errorlevel and comparisons")
        << "@echo off\nhlcsg.exe\nif errorlevel 3 echo three or more\nif errorlevel 4 echo four\n"
           "if /i ABC==abc echo same\nif \"a b\" == \"a b\" echo quoted\nif 10 gtr 9 echo numbers"
        << QStringList{"fail:hlcsg.exe"} << false << "three or more\nsame\nquoted\nnumbers\n"
        << "hlcsg.exe%T in %D\n"
        << QStringList{} << 3;
    QTest::newRow("== compares texts, the other operations numbers")
        << "@echo off\nif 10==010 echo texts\nif 10 equ 0xA echo hexadecimal\nif 8 equ 010 echo octal\n"
           "if 9 equ 09 echo no number\nif 9 lss 10 echo less"
        << QStringList{} << false << "hexadecimal\noctal\nless\n"
        << "" << QStringList{} << 0;
    QTest::newRow("a missing label ends the script")
        << "@echo off\ngoto nowhere\necho after" << QStringList{} << false
        << "The system cannot find the batch label specified - nowhere\n"
        << "" << QStringList{} << 1;
    QTest::newRow("pause goes on at the end of its input")
        << "@echo off\npause\nhlcsg.exe" << QStringList{"hlcsg.exe"} << false
        << "Press any key to continue . . . \n"
        << "hlcsg.exe%T in %D\n"
        << QStringList{} << 0;
    QTest::newRow("a missing tool is named, the next line still runs")
        << "@echo off\nhlvis.exe -full mymap.map\nhlrad.exe mymap.map" << QStringList{"hlrad.exe"} << false
        << notRecognised.arg("hlvis.exe") << "hlrad.exe%T [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("a failing tool does not stop the script")
        << "@echo off\nhlcsg.exe mymap.map\nhlbsp.exe mymap.map" << QStringList{"fail:hlcsg.exe", "hlbsp.exe"}
        << false << ""
        << "hlcsg.exe%T [mymap.map] in %D\nhlbsp.exe%T [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("a Windows program runs through wine")
        << "@echo off\nhlrad.exe -extra \"my map.map\"" << QStringList{"mz:hlrad.exe"} << true << ""
        << "wine [%D/hlrad.exe] [-extra] [my map.map] in %D\nhlrad.exe [-extra] [my map.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("a Windows program without wine")
        << "@echo off\nhlrad.exe mymap.map\nhlvis.exe mymap.map" << QStringList{"mz:hlrad.exe", "hlvis.exe"}
        << false
        << "'hlrad.exe' is a Windows program and needs Wine, which was not found: install the package wine.\n"
        << "hlvis.exe%T [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("a native build without .exe stands in")
        << "@echo off\nhlbsp.exe -noopt mymap.map" << QStringList{"hlbsp"} << false << ""
        << "hlbsp%T [-noopt] [mymap.map] in %D\n"
        << QStringList{} << 0;
    // Native builds show the estimate anyway and reject the switch; Windows builds take it.
    QTest::newRow("a native tool runs without -estimate")
        << "@echo off\nhlbsp.exe -estimate -noopt mymap.map" << QStringList{"hlbsp"} << false
        << "Native builds of the tools show their estimate anyway and reject -estimate: it is left out for "
           "them.\n"
        << "hlbsp%T [-noopt] [mymap.map] in %D\n"
        << QStringList{} << 0;
    // They also run one thread unless told, where Windows builds use every processor.
    QTest::newRow("a native tool given its threads keeps them")
        << "@echo off\nhlrad.exe -threads 1 mymap.map" << QStringList{"hlrad"} << false << ""
        << "hlrad [-threads] [1] [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("a Windows tool keeps -estimate")
        << "@echo off\nhlbsp.exe -estimate mymap.map" << QStringList{"mz:hlbsp.exe"} << true << ""
        << "wine [%D/hlbsp.exe] [-estimate] [mymap.map] in %D\nhlbsp.exe [-estimate] [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("the .exe comes before the native build")
        << "@echo off\nhlbsp.exe mymap.map" << QStringList{"hlbsp.exe", "hlbsp"} << false << ""
        << "hlbsp.exe%T [mymap.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("quotes group and vanish, an empty pair stays")
        << "@echo off\nhlcsg.exe -hullfile \"%D/my hulls.txt\" \"\"  -wadinclude \"a b.wad\" \"my map.map\""
        << QStringList{"hlcsg.exe"} << false << ""
        << "hlcsg.exe%T [-hullfile] [%D/my hulls.txt] [] [-wadinclude] [a b.wad] [my map.map] in %D\n"
        << QStringList{} << 0;
    QTest::newRow("%% reads as % inside and outside quotes")
        << "@echo off\nhlcsg.exe 100%% \"50%% a\" m%%%%.map 5%" << QStringList{"hlcsg.exe"} << false << ""
        << "hlcsg.exe%T [100%] [50% a] [m%%.map] [5%] in %D\n"
        << QStringList{} << 0;

    // The interpreter runs no line longer than 8,191 characters once "%" is expanded: it says so and
    // ends the script. %VBC_LONG% holds 4,096 letters.
    const QString longest = QString(8191 - 5, u'x');
    QTest::newRow("a line of the longest the interpreter runs")
        << "@echo off\necho " + longest << QStringList{} << false << longest + "\n"
        << "" << QStringList{} << 0;
    QTest::newRow("a line too long as written ends the script")
        << "@echo off\necho " + longest + "x\necho after" << QStringList{} << false
        << "The input line is too long.\n"
        << "" << QStringList{} << 1;
    QTest::newRow("a line too long once expanded ends the script")
        << "@echo off\necho %VBC_LONG%\necho x%VBC_LONG%%VBC_LONG%\necho after" << QStringList{} << false
        << QString(4096, u'x') + "\nThe input line is too long.\n"
        << "" << QStringList{} << 1;
    QTest::newRow("ifs nested as deep as a line allows")
        << "@echo off\n" + QStringLiteral("if 1==1 ").repeated(1000) + "echo deep" << QStringList{} << false
        << "deep\n"
        << "" << QStringList{} << 0;
    QTest::newRow("10,000 nested ifs make too long a line")
        << "@echo off\n" + QStringLiteral("if 1==1 ").repeated(10000) + "echo deep" << QStringList{} << false
        << "The input line is too long.\n"
        << "" << QStringList{} << 1;

    // A "goto" without a label never matches a line: the interpreter says so and ends the script.
    QTest::newRow("goto without a label") << "@echo off\ngoto\n:\necho after" << QStringList{} << false
                                          << "No batch label specified to GOTO command.\n"
                                          << "" << QStringList{} << 1;
    QTest::newRow("goto : without a label") << "@echo off\ngoto :  \n:\necho after" << QStringList{} << false
                                            << "No batch label specified to GOTO command.\n"
                                            << "" << QStringList{} << 1;

    // del takes /p /f /s /q /a in either case, anywhere on the line and several in one word, and never
    // as names ("/q" would be a file at the root here). Its status is 0 even where it finds nothing.
    QTest::newRow("del with switches before, after and run together")
        << "@echo off\ndel /Q a /f\ndel /q/F b" << QStringList{"a=1", "b=2", "c=3"} << false << ""
        << "" << QStringList{"a=", "b=", "c=3"} << 0;
    QTest::newRow("del /s: the name in the folder and in every folder below")
        << "@echo off\ndel /s x" << QStringList{"x=1", "sub/x=2", "sub/deeper/x=3", "sub/y=4"} << false
        << "Deleted file - %D/x\nDeleted file - %D/sub/x\nDeleted file - %D/sub/deeper/x\n"
        << "" << QStringList{"x=", "sub/x=", "sub/deeper/x=", "sub/y=4"} << 0;
    QTest::newRow("del leaves a read-only file")
        << "@echo off\ndel ro" << QStringList{"readonly:ro=1"} << false << "%D/ro\nAccess is denied.\n"
        << "" << QStringList{"ro=1"} << 0;
    QTest::newRow("del /f deletes it, /a:r selects only read-only files")
        << "@echo off\ndel /f /a:r ro rw" << QStringList{"readonly:ro=1", "rw=2"} << false
        << "Could Not Find %D/rw\n"
        << "" << QStringList{"ro=", "rw=2"} << 0;
    QTest::newRow("del /p asks, and deletes nothing without a yes")
        << "@echo off\ndel /p x" << QStringList{"x=1"} << false << "%D/x, Delete (Y/N)? "
        << "" << QStringList{"x=1"} << 0;
    QTest::newRow("del with a switch it does not know deletes nothing")
        << "@echo off\ndel /z x" << QStringList{"x=1"} << false << "Invalid switch - \"z\".\n"
        << "" << QStringList{"x=1"} << 1;
    QTest::newRow("del with switches alone")
        << "@echo off\ndel /q /f" << QStringList{} << false << "The syntax of the command is incorrect.\n"
        << "" << QStringList{} << 1;

    // find reads the input or named files; a redirection points a command's input, output or errors at a
    // file, a digit right before the operator naming the handle, as the interpreter reads them.
    const QString log = QStringLiteral("a.log=Warning: x\r\nError: one\r\nError: two\r\n");
    QTest::newRow("find shows the lines that hold the text, its status whether one did")
        << "@echo off\nfind \"Error:\" <a.log\nif not errorlevel 1 echo found\nfind \"Nothing\" < a.log\n"
           "if errorlevel 1 echo none"
        << QStringList{log} << false << "Error: one\nError: two\nfound\nnone\n"
        << "" << QStringList{} << 1;
    QTest::newRow("find /i /n and /v /c in named files, under their names")
        << "@echo off\nfind /i /n \"ERROR\" a.log\nfind /v /c \"Error\" \"a.log\"" << QStringList{log}
        << false << "\n---------- A.LOG\n[2]Error: one\n[3]Error: two\n\n---------- A.LOG: 1\n"
        << "" << QStringList{} << 0;
    QTest::newRow("find in a missing file, and with its text unquoted")
        << "@echo off\nfind \"x\" gone.log\necho %errorlevel%\nfind x a.log" << QStringList{log} << false
        << "File not found - GONE.LOG\n2\nFIND: Parameter format not correct\n"
        << "" << QStringList{} << 2;
    QTest::newRow("input from a missing file: the command does not run")
        << "@echo off\nfind \"x\" <gone.log\necho %errorlevel%" << QStringList{} << false
        << "The system cannot find the file specified.\n1\n"
        << "" << QStringList{} << 1;
    QTest::newRow("> replaces, >> appends, the blank before it stays; quoted it is text")
        << "@echo off\necho one >out.txt\necho two>>\"out.txt\"\necho \"a>b\"" << QStringList{"out.txt=old"}
        << false << "\"a>b\"\n"
        << "" << QStringList{"out.txt=one \ntwo\n"} << 0;
    QTest::newRow("a digit right before > names the handle")
        << "@echo off\necho 1>one.txt\necho a 2>two.txt" << QStringList{} << false << "a \n"
        << "" << QStringList{"one.txt=ECHO is off.\n", "two.txt="} << 0;
    QTest::newRow("a program's output and errors into one file")
        << "@echo off\nnothing.exe >out.txt 2>&1\nhlcsg.exe >>out.txt" << QStringList{"hlcsg.exe"} << false
        << ""
        << "hlcsg.exe%T in %D\n"
        << QStringList{"out.txt=" + notRecognised.arg("nothing.exe")} << 0;
    QTest::newRow("the redirections of a command whose condition fails are not made")
        << "@echo off\nif 1==2 echo a >out.txt\nif exist out.txt echo made\nif 1==2 find \"x\" <gone.log\n"
           "echo %errorlevel%"
        << QStringList{} << false << "0\n"
        << "" << QStringList{} << 0;
    QTest::newRow("an operator without a name ends the script")
        << "@echo off\necho a >\necho after" << QStringList{} << false
        << "The syntax of the command is incorrect.\n"
        << "" << QStringList{} << 1;

    // The console ends with the status of the last command that set one, as the interpreter does.
    QTest::newRow("ends with a failed tool's status")
        << "@echo off\nhlcsg.exe\necho done" << QStringList{"fail:hlcsg.exe"} << false << "done\n"
        << "hlcsg.exe%T in %D\n"
        << QStringList{} << 3;
    QTest::newRow("a cd after a failed tool sets 0")
        << "@echo off\nhlcsg.exe\ncd %D" << QStringList{"fail:hlcsg.exe"} << false << ""
        << "hlcsg.exe%T in %D\n"
        << QStringList{} << 0;
    QTest::newRow("a del after a failed tool sets 0, found or not")
        << "@echo off\nhlcsg.exe\ndel gone" << QStringList{"fail:hlcsg.exe"} << false
        << "Could Not Find %D/gone\n"
        << "hlcsg.exe%T in %D\n"
        << QStringList{} << 0;
    // The script writes one form only; a game that would start from another one is not started.
    QTest::newRow("start in any other form than the script's is refused")
        << "@echo off\nstart \"\" /min /d \"%D\" hl +map x\nstart \"\" /d \"%D\" \"%D/hl\" +map x\n"
           "start \"%D/hl\" +map x\nstart \"\" /min /d \"%D\" \"\" +map x\nstart /min \"\" /d \"%D\" "
           "\"%D/hl\""
        << QStringList{"hl"} << false << QString("The syntax of the command is incorrect.\n").repeated(5)
        << "" << QStringList{} << 1;
    QTest::newRow("a command it cannot run: 9009, which a process ends with as 255")
        << "@echo off\nnothing.exe" << QStringList{} << false << notRecognised.arg("nothing.exe") << ""
        << QStringList{} << 255;
}

void TestConsole::lines()
{
    QFETCH(QString, script);
    QFETCH(QStringList, files);
    QFETCH(bool, wine);
    QFETCH(QString, output);
    QFETCH(QString, record);
    QFETCH(QStringList, results);
    QFETCH(int, status);

    Fixture f;
    const QString recordFile = f.path("bin/record");
    f.makeFolder("bin");
    for (const QString& file : files) {
        const qsizetype equals = file.indexOf(u'=');
        if (file.endsWith(u'/')) {
            f.makeFolder(file);
        } else if (file.startsWith(u"readonly:")) {
            QFile::setPermissions(f.writeFile(file.mid(9, equals - 9), file.mid(equals + 1).toUtf8()),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        } else if (equals >= 0) {
            f.writeFile(file.left(equals), file.mid(equals + 1).toUtf8());
        } else if (file.startsWith(u"mz:")) {
            f.writeFile(file.mid(3), Recorder(recordFile, 0, true));
        } else {
            const bool fails = file.startsWith(u"fail:");
            const QString name = fails ? file.mid(5) : file;
            makeExecutable(f.writeFile(name, Recorder(recordFile, fails ? 3 : 0)));
        }
    }
    if (wine) {
        vbc::test::ToolStandIn standIn = vbc::test::WineStandIn(recordFile);
        standIn.recordsFolder = true;
        makeExecutable(f.writeFile("bin/wine", standIn.program()));
    }

    const QString scriptFile = f.path("exec.bat");
    QString error;
    QVERIFY2(WriteTextLines(scriptFile, inFolder(script, f).split(u'\n'), &error), qPrintable(error));

    qputenv("VBC_LONG", QByteArray(4096, 'x'));
    const ConsoleRun run = RunConsoleHere(scriptFile, f.dir.path(), f.path("bin"));
    QCOMPARE(withoutSummary(run.output), inFolder(output, f));
    QCOMPARE(run.exitCode, status);
    QCOMPARE(QString::fromUtf8(vbc::test::readAll(recordFile)), inFolder(record, f));
    for (const QString& result : results) {
        const qsizetype equals = result.indexOf(u'=');
        QCOMPARE(vbc::test::readAll(f.path(result.left(equals))), result.mid(equals + 1).toUtf8());
    }
}

// Before each tool the compile script gives the console's window a title that tells where it is; the
// interpreter shows it as the window's title, and the console does the same.
void TestConsole::titles()
{
    Fixture f;
    QString error;
    QVERIFY(WriteTextLines(
        f.path("exec.bat"),
        {"@echo off", "title hl_basic: hlcsg (1 of 2)", "echo between", "title hl_basic: hlbsp (2 of 2)"},
        &error));
    vbc::test::CapturedConsole console;
    QCOMPARE(RunScriptFile(f.path("exec.bat"), f.dir.path(), console), 0);
    QCOMPARE(console.titles, (QStringList{"hl_basic: hlcsg (1 of 2)", "hl_basic: hlbsp (2 of 2)"}));
    QCOMPARE(console.output, QByteArray("between\n"));
}

// Started without a script, or with one that is not there, the console says so as the interpreter would.
void TestConsole::withoutAScript()
{
    Fixture f;
    QProcess console;
    console.setWorkingDirectory(f.dir.path());
    console.start(QStringLiteral(VBC_CONSOLE), QStringList{});
    QVERIFY(console.waitForFinished(10000));
    QCOMPARE(console.exitCode(), 2);
    QCOMPARE(console.readAllStandardError(), QByteArray("usage: velmora-console <script>\n"));

    console.start(QStringLiteral(VBC_CONSOLE), {QStringLiteral("gone.bat")});
    QVERIFY(console.waitForFinished(10000));
    QCOMPARE(console.exitCode(), 1);
    QCOMPARE(console.readAllStandardError(), QByteArray("The system cannot find the file gone.bat.\n"));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A tool that prints a line and then waits: the line must reach the console's output before the tool ends.
void TestConsole::outputArrivesAsItComes()
{
    Fixture f;
    const QString gate = f.path("gate");
    QCOMPARE(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    vbc::test::ToolStandIn tool{QStringLiteral("hlcsg")};
    tool.steps = {{"say", "first"}, {"gate", gate.toUtf8()}, {"say", "second"}};
    makeExecutable(f.writeFile("hlcsg.exe", tool.program()));
    QString error;
    QVERIFY(WriteTextLines(f.path("exec.bat"), {"@echo off", "hlcsg.exe gated.map", "pause"}, &error));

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
    QCOMPARE(withoutSummary(QString::fromLocal8Bit(seen)),
             QStringLiteral("first\nsecond\nPress any key to continue . . . \n"));
}

// While the console runs a script's tools it holds the script's mark, by which the window tells that a
// compile still runs; once the script only waits for a key at its end, or the console is gone, the mark
// is free.
void TestConsole::markedWhileRunning()
{
    Fixture f;
    const QString gate = f.path("gate");
    QCOMPARE(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    vbc::test::ToolStandIn tool{QStringLiteral("hlcsg")};
    tool.steps = {{"say", "first"}, {"gate", gate.toUtf8()}};
    makeExecutable(f.writeFile("hlcsg.exe", tool.program()));
    const QString script = f.path("exec.bat");
    QString error;
    QVERIFY(WriteTextLines(script, {"@echo off", "hlcsg.exe gated.map", "pause"}, &error));
    QVERIFY(!ScriptRunMarked(script));

    QProcess console;
    console.setWorkingDirectory(f.dir.path());
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.start(QStringLiteral(VBC_CONSOLE), {script});
    QByteArray seen;
    QTRY_VERIFY_WITH_TIMEOUT((seen += console.readAll()).contains("first\n"), 10000);
    QVERIFY(ScriptRunMarked(script));

    QFile open(gate);
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.write("go\n");
    open.close();
    QTRY_VERIFY_WITH_TIMEOUT((seen += console.readAll()).contains("Press any key"), 10000);
    QVERIFY(!ScriptRunMarked(script));
    QCOMPARE(console.state(), QProcess::Running); // waiting for its key
    console.write("k");
    QVERIFY(console.waitForFinished(10000));
}

void TestConsole::colonNamesAreFiles_data()
{
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("result"); // a file and what it holds afterwards
    QTest::newRow("xcopy of a file") << "exec.bat"
                                     << "@echo off\nxcopy :m.bsp \"%D/maps\" /Y /Q"
                                     << "1 File(s) copied\n"
                                     << ""
                                     << "maps/:m.bsp=compiled";
    QTest::newRow("xcopy into a folder") << "exec.bat"
                                         << "@echo off\nxcopy m.bsp :out /Y /Q"
                                         << "1 File(s) copied\n"
                                         << ""
                                         << ":out/m.bsp=plain";
    QTest::newRow("cd into a folder") << "exec.bat"
                                      << "@echo off\ncd :dir\nhlcsg.exe"
                                      << ""
                                      << "hlcsg.exe%T in %D/:dir\n"
                                      << "";
    // As for the interpreter, a line that starts with ":" is a label: the name comes after the program.
    QTest::newRow("a program's map, and a program")
        << "exec.bat"
        << "@echo off\nhlcsg.exe :m.map\n:tool.exe :m.map\nif exist :m.bsp echo found"
        << "found\n"
        << "hlcsg.exe%T [:m.map] in %D\n"
        << "";
    QTest::newRow("the script itself") << ":exec.bat"
                                       << "@echo off\nhlcsg.exe"
                                       << ""
                                       << "hlcsg.exe%T in %D\n"
                                       << "";
}

// A name that starts with ":" is a file in the current folder like any other.
void TestConsole::colonNamesAreFiles()
{
    QFETCH(QString, scriptName);
    QFETCH(QString, script);
    QFETCH(QString, output);
    QFETCH(QString, record);
    QFETCH(QString, result);
    Fixture f;
    const QString recordFile = f.path("bin/record");
    f.makeFolder("bin");
    f.makeFolder("maps");
    // "./" keeps the fixture's own paths from reading as resources.
    f.makeFolder("./:out");
    f.writeFile("./:m.bsp", "compiled");
    f.writeFile("m.bsp", "plain");
    makeExecutable(f.writeFile("./:tool.exe", Recorder(recordFile)));
    makeExecutable(f.writeFile("hlcsg.exe", Recorder(recordFile)));
    makeExecutable(f.writeFile("./:dir/hlcsg.exe", Recorder(recordFile)));
    QString error;
    QVERIFY2(WriteTextLines(f.path("./" + scriptName), inFolder(script, f).split(u'\n'), &error),
             qPrintable(error));

    const ConsoleRun run = RunConsoleHere(scriptName, f.dir.path(), f.path("bin"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(withoutSummary(run.output), inFolder(output, f));
    QCOMPARE(QString::fromUtf8(vbc::test::readAll(recordFile)), inFolder(record, f));
    if (!result.isEmpty()) {
        const qsizetype equals = result.indexOf(u'=');
        QCOMPARE(vbc::test::readAll(f.path("./" + result.left(equals))), result.mid(equals + 1).toUtf8());
    }
}

void TestConsole::failureBlock_data()
{
    vbc::test::FailureBlockRows();
}

// The lines a compile runs once a tool has failed, run as the Windows suite has the interpreter run them:
// the failed tool, asked again for its switches, is none of the compile's programs in the summary.
void TestConsole::failureBlock()
{
    const vbc::test::FailureCase row = vbc::test::FetchFailureCase();
    Fixture f;
    const QString folder = f.makeFolder(row.folder);
    for (const char* name : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        vbc::test::ToolStandIn standIn{QString::fromLatin1(name)};
        if (row.tool == standIn.tool && !row.refused.isEmpty())
            standIn.refused << row.refused;
        makeExecutable(f.writeFile(row.folder + u'/' + standIn.tool + ".exe", standIn.program()));
    }
    const QString script = vbc::test::WriteFailureBlock(row, folder);
    QVERIFY(!script.isEmpty());

    const ConsoleRun run = RunConsoleHere(script, folder);
    QCOMPARE(vbc::test::ShownCause(run.output, row.tool), vbc::test::ExpectedCause(row.shown, folder));
    QCOMPARE(ReadCompileStatus(JoinPath(folder, QStringLiteral("exec.status"))), row.status());
    // The window reads the same cause from the files the script left.
    QCOMPARE(FailureFromWorkFiles(vbc::test::FailurePlan(row, folder), Tool::Csg).headline, row.headline);
    // Only a leak of this compile puts its pointfile beside the map.
    QCOMPARE(row.pointfileCopied(folder),
             row.besideMap && row.shown.contains(QStringLiteral("The map leaks near:")));
    QVERIFY2(!run.output.contains(QStringLiteral("How each program ended")), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestConsole)
#include "test_console.moc"
