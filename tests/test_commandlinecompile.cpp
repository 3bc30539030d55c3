// Compiling from the command line: the program itself, copied into a program folder with stand-in
// tools, given maps, presets and options as a build server's job would give them.
#include "platform/files.h"
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::makeExecutable;

namespace {

// The program as it is run from a console: on Windows the console program beside the window's.
#ifdef Q_OS_WIN
const QStringList kPrograms{QStringLiteral("velmora-batch-compiler.com")};
#else
const QStringList kPrograms{QStringLiteral("velmora-batch-compiler"), QStringLiteral("velmora-console")};
#endif

struct Run
{
    int status = -1;
    QString output; // what it printed, its complaints after
    QString errors;
};

// A program folder with the program and the four stand-in tools, set up as the row says: "<tool>
// <fault>" for a fault of every map, "<tool> <fault> with <map>" for one map's.
class Folder
{
public:
    explicit Folder(const QStringList& setUp = {})
    {
        m_program = m_fixture.makeFolder(QStringLiteral("program"));
        for (const QString& name : kPrograms) {
            const QString to = JoinPath(m_program, name);
            if (!QFile::copy(JoinPath(QStringLiteral(VBC_PROGRAM_DIR), name), to))
                m_broken = true;
            makeExecutable(to);
        }
        for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
            vbc::test::ToolStandIn standIn{QString::fromLatin1(tool)};
            for (const QString& item : setUp) {
                if (!item.startsWith(standIn.tool + u' '))
                    continue;
                QString what = item.mid(standIn.tool.size() + 1);
                if (what.startsWith(QLatin1String("hangs with ")))
                    standIn.hangsWithMap = what.mid(11);
                else if (const qsizetype with = what.indexOf(QLatin1String(" with ")); with >= 0) {
                    standIn.stepsOnlyWithMap = what.mid(with + 6);
                    standIn.fault = what.left(with);
                } else {
                    standIn.fault = what;
                }
            }
            makeExecutable(
                m_fixture.writeFile(QStringLiteral("program/") + standIn.fileName(true), standIn.program()));
        }
        m_fixture.makeFolder(QStringLiteral("maps"));
        for (const char* map : {"a", "b", "c"})
            m_fixture.writeFile(QStringLiteral("src/%1.map").arg(QLatin1String(map)), "{ worldspawn }");
    }

    bool broken() const { return m_broken; }
    QString path(const QString& name) const { return m_fixture.path(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        return m_fixture.writeFile(name, bytes);
    }

    // Starts the program from the fixture's folder, as a job would, with a map's path relative to it.
    void start(QProcess& run, const QStringList& arguments) const
    {
        run.setWorkingDirectory(m_fixture.dir.path());
        run.setStandardInputFile(QProcess::nullDevice());
        run.start(JoinPath(m_program, kPrograms.first()), arguments);
    }

    Run run(const QStringList& arguments) const
    {
        QProcess run;
        start(run, arguments);
        if (!run.waitForFinished(120000))
            return {-1, QStringLiteral("the program did not end in time"), {}};
        // A Windows console program ends its lines with CR LF.
        const auto text = [](const QByteArray& bytes) {
            return QString::fromLocal8Bit(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        };
        return {run.exitCode(), text(run.readAllStandardOutput()), text(run.readAllStandardError())};
    }

private:
    Fixture m_fixture;
    QString m_program;
    bool m_broken = false;
};

// The lines for each map at the end, their times as "T".
QStringList results(const QString& output)
{
    const qsizetype start = output.lastIndexOf(QStringLiteral("\nResults:\n"));
    if (start < 0)
        return {QStringLiteral("no results in:\n") + output};
    QString lines = output.mid(start + 10);
    lines.replace(QRegularExpression(QStringLiteral("\\([0-9.]+ s\\)")), QStringLiteral("(T)"));
    return lines.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestCommandLineCompile : public QObject
{
    Q_OBJECT
private slots:
    void compiles_data();
    void compiles();
    void usage_data();
    void usage();
    void interrupted();
};

void TestCommandLineCompile::compiles_data()
{
    QTest::addColumn<QStringList>("setUp");
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("results");  // %M for the maps folder, its separator after it
    QTest::addColumn<QStringList>("compiled"); // each map's .bsp in the maps folder afterwards, "" for none

    QTest::newRow("one map, good") << QStringList{} << QStringList{"src/a.map"} << 0
                                   << QStringList{"  a: copied (T) %Ma.bsp"}
                                   << QStringList{"hlbsp;hlvis;hlrad;"};
    QTest::newRow("a leak: the earlier map stays")
        << QStringList{"hlbsp leak"} << QStringList{"src/a.map"} << 1
        << QStringList{"  a: failed in hlbsp (T): the map leaks near Entity light @ (40 8 200)"}
        << QStringList{"earlier"};
    QTest::newRow("three maps, the second failing: the third still compiled")
        << QStringList{"hlrad error alone with b"} << QStringList{"src/a.map", "src/b.map", "src/c.map"} << 1
        << QStringList{"  a: copied (T) %Ma.bsp", "  b: failed in hlrad (T): The map holds no entity at all.",
                       "  c: copied (T) %Mc.bsp"}
        << QStringList{"hlbsp;hlvis;hlrad;", "earlier", "hlbsp;hlvis;hlrad;"};
    QTest::newRow("a map that is not there, the next one compiled")
        << QStringList{} << QStringList{"src/gone.map", "src/a.map"} << 1
        << QStringList{"  gone: not compiled: First You Have To Select The Map File To Be Compiled !",
                       "  a: copied (T) %Ma.bsp"}
        << QStringList{"", "hlbsp;hlvis;hlrad;"};
}

void TestCommandLineCompile::compiles()
{
    QFETCH(QStringList, setUp);
    QFETCH(QStringList, maps);
    QFETCH(int, status);
    QFETCH(QStringList, results);
    QFETCH(QStringList, compiled);
    const Folder folder(setUp);
    QVERIFY(!folder.broken());
    for (const QString& map : maps)
        folder.write(QStringLiteral("maps/") + QFileInfo(map).completeBaseName() + ".bsp", "earlier");

    const Run run = folder.run(QStringList{"--compile"} + maps + QStringList{"--maps", folder.path("maps")});
    QVERIFY2(run.status == status, qPrintable(run.output + run.errors));
    QCOMPARE(::results(run.output),
             results.replaceInStrings(QStringLiteral("%M"), folder.path("maps") + QDir::separator()));
    for (qsizetype i = 0; i < maps.size(); ++i) {
        const QString bsp =
            folder.path(QStringLiteral("maps/") + QFileInfo(maps.at(i)).completeBaseName() + ".bsp");
        QCOMPARE(vbc::test::readAll(bsp),
                 compiled.at(i).isEmpty() ? QByteArray("earlier") : compiled.at(i).toUtf8());
    }
    // Each map's tools, and how they ended, as the Linux console sums them up; the interpreter names a
    // failed tool only.
#ifndef Q_OS_WIN
    QVERIFY2(run.output.count(QStringLiteral("How each program ended:")) +
                     (results.filter("not compiled").size()) ==
                 maps.size(),
             qPrintable(run.output));
#endif
    QVERIFY(!run.output.contains(QStringLiteral("Press any key")));
}

void TestCommandLineCompile::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // the start of what it prints
    QTest::addColumn<QString>("errors"); // the start of its complaints

    QTest::newRow("--help")
        << QStringList{"--help"} << 0
        << "usage: velmora-batch-compiler --compile MAP... [--preset NAME] [--maps FOLDER]"
        << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "velmora-batch-compiler 1."
                               << "";
    QTest::newRow("--list-presets: the program's, then the user's")
        << QStringList{"--list-presets"} << 0 << "Start values\nFinal\nMine\n"
        << "";
    QTest::newRow("an unknown option") << QStringList{"--compile", "src/a.map", "--fast"} << 2 << ""
                                       << "velmora-batch-compiler: unknown option --fast\n"
                                          "See velmora-batch-compiler --help.";
    QTest::newRow("no map") << QStringList{"--compile"} << 2 << ""
                            << "velmora-batch-compiler: --compile needs at least one map";
    QTest::newRow("an unknown preset: the presets are named")
        << QStringList{"--compile", "src/a.map", "--preset", "Fast"} << 2 << ""
        << "velmora-batch-compiler: no preset is named \"Fast\"; the presets are:\n  Start values\n  Final\n "
           " Mine\n";
    QTest::newRow("--preset without its name") << QStringList{"--compile", "src/a.map", "--preset"} << 2 << ""
                                               << "velmora-batch-compiler: --preset needs a value";
}

// What a script or a person gets wrong is said, with --help, and nothing is compiled.
void TestCommandLineCompile::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    const Folder folder;
    QVERIFY(!folder.broken());
    folder.write(QStringLiteral("program/presets.ini"),
                 "[Mine]\r\nRAD.Bounce = Custom\r\nRAD.Bounce.1 = 3\r\n");

    const Run run = folder.run(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.output.left(output.size()), output);
    QCOMPARE(run.errors.left(errors.size()), errors);
    QVERIFY(!QFileInfo::exists(folder.path("program/exec.bat")));
}

// Ctrl+C stops the tool running; the maps done are told, no map after it is compiled, and nothing is
// left half copied in the maps folder.
void TestCommandLineCompile::interrupted()
{
#ifdef Q_OS_WIN
    QSKIP("a console's Ctrl+C is not given to a program under test here");
#else
    const Folder folder({"hlvis hangs with b"});
    QVERIFY(!folder.broken());
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    folder.start(run, {"--compile", "src/a.map", "src/b.map", "src/c.map", "--maps", folder.path("maps")});
    QString output;
    QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromLocal8Bit(run.readAll()))
                                 .contains(QStringLiteral("=== ") + folder.path("src/b.map")),
                             60000);
    QTRY_VERIFY_WITH_TIMEOUT(vbc::test::readAll(folder.path("program/exec.status")).contains("hlvis"), 60000);
    ::kill(pid_t(run.processId()), SIGINT);
    QVERIFY(run.waitForFinished(60000));
    output += QString::fromLocal8Bit(run.readAll());
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(::results(output),
             (QStringList{"  a: copied (T) " + folder.path("maps/a.bsp"), "  b: stopped while hlvis ran (T)",
                          "  c: not compiled: stopped before it"}));
    QVERIFY(!QFileInfo::exists(folder.path("maps/b.bsp")));
    QVERIFY(!QFileInfo::exists(folder.path("maps/c.bsp")));
    QCOMPARE(QDir(folder.path("maps")).entryList(QDir::Files), QStringList{"a.bsp"});
#endif
}

QTEST_GUILESS_MAIN(TestCommandLineCompile)
#include "test_commandlinecompile.moc"
