#pragma once

// The lines the compile script runs once a tool has failed, run by themselves in a program folder: the
// Linux console and the Windows command interpreter must show the same cause from them.
#include "core/compileaction.h"
#include "core/compileoutcome.h"
#include "core/compilestatus.h"
#include "core/toolfailure.h"
#include "platform/files.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>

namespace vbc::test {

inline QString FailedMapName()
{
    return QStringLiteral("my map");
}

// The table, for a _data() function: the program folder's name, the tool that failed, the switch it
// rejects (none where empty), the log and the error file beside the map (none where empty), whether a
// pointfile lies there too, and the lines shown between "<tool>.exe failed." and the pointer to the log,
// %P standing for the program folder. The files hold what the Windows builds of the real tools write,
// line ends included. The folders hold what the interpreter would act on outside quotes.
inline void FailureBlockRows()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<bool>("pointfile");
    QTest::addColumn<bool>("besideMap"); // the script puts a leak's pointfile beside the map, in "src"
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("headline"); // what the window reads of the cause from the files left

    const QByteArray csg = "hlcsg v3.4 VL34 64-bit (Dec 13 2026)\r\n"
                           "-----  BEGIN  hlcsg -----\r\n"
                           "Command line: hlcsg.exe -estimate \"my map.map\"\r\n"
                           "-----   END   hlcsg -----\r\n";
    const QByteArray explanation =
        "  A LEAK is a hole in the map, where the inside of it is exposed to the\r\n"
        "(unwanted) outside region.  The entity listed in the error is just a helpful\r\n";
    const QByteArray leak = csg +
                            "hlbsp v3.4 VL34 64-bit (Dec 13 2026)\r\n"
                            "-----  BEGIN  hlbsp -----\r\n"
                            "SolidBSP [hull 0] 40 (0.00 seconds)\r\n"
                            "Warning: === LEAK in hull 0 ===\r\n"
                            "Entity light @ (  40,   8, 200)\r\n"
                            "Error: \r\n" +
                            explanation +
                            "Leak pointfile generated\r\n"
                            "\r\n"
                            "SolidBSP [hull 1] 23 (0.00 seconds)\r\n"
                            "Warning: === LEAK in hull 1 ===\r\n"
                            "Entity light @ (  40,   8, 200)\r\n"
                            "-----   END   hlbsp -----\r\n";
    const QByteArray leakErrors = "hlbsp: Error: \r\n" + explanation;
    const QByteArray wadErrors =
        "hlcsg: Error: Could not open wad file C:\\maps\\gone.wad\r\n"
        "\r\n"
        "hlcsg: Error: Could not find WAD file\r\n"
        "Description: The compile tools could not locate a wad file that the map was "
        "referencing.\r\n"
        "Howto Fix: Make sure the wad's listed in the level editor actually all exist\r\n";
    const QByteArray wadLog = "hlcsg v3.4 VL34 64-bit (Dec 13 2026)\r\n"
                              "-----  BEGIN  hlcsg -----\r\n"
                              "Error: Could not open wad file C:\\maps\\gone.wad\r\n"
                              "Error: Could not find WAD file\r\n"
                              "-----   END   hlcsg -----\r\n";
    const QString pointfile = QStringLiteral("\"%P") + QDir::separator() + FailedMapName() + ".pts\"";
    const QString besideMap =
        QStringLiteral("\"%P") + QDir::separator() + "src" + QDir::separator() + FailedMapName() + ".pts\"";

    const QByteArray visLog = leak.left(leak.indexOf("Warning: === LEAK")) +
                              "-----   END   hlbsp -----\r\n"
                              "hlvis v3.4 VL34 64-bit (Dec 13 2026)\r\n"
                              "-----  BEGIN  hlvis -----\r\n"
                              "Error: Portal file 'my map.prt' does not exist, cannot vis the map\r\n"
                              "-----   END   hlvis -----\r\n";
    const QByteArray visErrors =
        "hlvis: Error: Portal file 'my map.prt' does not exist, cannot vis the map\r\n";

    QTest::newRow("a leak: its entity and the pointfile to load")
        << "my tools 100%"
        << "hlbsp" << QString() << leak << leakErrors << true << false
        << QStringList{"The map leaks near:", "Entity light @ (  40,   8, 200)",
                       "Entity light @ (  40,   8, 200)", LeakAdvice(pointfile)}
        << QStringLiteral("the map leaks near Entity light @ (40 8 200)");
    QTest::newRow("a leak: the pointfile beside the map is the one to load")
        << "a&b (x) ^1"
        << "hlbsp" << QString() << leak << leakErrors << true << true
        << QStringList{"The map leaks near:", "Entity light @ (  40,   8, 200)",
                       "Entity light @ (  40,   8, 200)", LeakAdvice(besideMap)}
        << QStringLiteral("the map leaks near Entity light @ (40 8 200)");
    QTest::newRow("the Error: lines of the error file")
        << "(x) & y"
        << "hlcsg" << QString() << wadLog << wadErrors << false << false
        << QStringList{"hlcsg: Error: Could not open wad file C:\\maps\\gone.wad",
                       "hlcsg: Error: Could not find WAD file"}
        << QStringLiteral("Could not find WAD file: Could not open wad file C:\\maps\\gone.wad");
    QTest::newRow("hlvis: the Error: line of the error file")
        << "v%PATH%w ^&"
        << "hlvis" << QString() << visLog << visErrors << false << true
        << QStringList{"hlvis: Error: Portal file 'my map.prt' does not exist, cannot vis the map"}
        << QStringLiteral("Portal file 'my map.prt' does not exist, cannot vis the map");
    QTest::newRow("a rejected switch comes before all else")
        << "tools"
        << "hlcsg"
        << "-noclipeconomy" << leak << leakErrors << true << true
        << QStringList{"Unknown option \"-noclipeconomy\""}
        << QStringLiteral("Unknown option \"-noclipeconomy\"");
    QTest::newRow("a tool that ended without a word") << "tools"
                                                      << "hlrad" << QString() << csg << QByteArray() << false
                                                      << false << QStringList{} << QStringLiteral("");
    // The script removes the error file at its start: without one, no tool of this compile wrote the log.
    QTest::newRow("not the log and pointfile of an earlier compile")
        << "my tools 100%"
        << "hlcsg" << QString() << leak + wadLog << QByteArray() << true << true << QStringList{}
        << QStringLiteral("");
}

// One row of the table.
struct FailureCase
{
    QString folder;
    QString tool;
    QString refused;
    QByteArray log;
    QByteArray errors;
    bool pointfile = false;
    bool besideMap = false;
    QStringList shown;
    QString headline;

    // Where the script puts the pointfile beside the map, and whether it is there after it ran.
    static QString pointfileBesideMap(const QString& programFolder)
    {
        return JoinPath(JoinPath(programFolder, QStringLiteral("src")), FailedMapName() + ".pts");
    }
    bool pointfileCopied(const QString& programFolder) const
    {
        return QFile::exists(pointfileBesideMap(programFolder));
    }
    // What the lines leave in the status file: the tool failed, the map was not copied, the script
    // ended.
    CompileStatus status() const
    {
        CompileStatus expected;
        for (Tool t : kTools) {
            if (ToolName(t) == tool)
                expected.failed = t;
        }
        expected.notCopied = true;
        expected.ended = true;
        return expected;
    }
};

inline FailureCase FetchFailureCase()
{
    QFETCH(QString, folder);
    QFETCH(QString, tool);
    QFETCH(QString, refused);
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, errors);
    QFETCH(bool, pointfile);
    QFETCH(bool, besideMap);
    QFETCH(QStringList, shown);
    QFETCH(QString, headline);
    return {folder, tool, refused, log, errors, pointfile, besideMap, shown, headline};
}

// Puts the row's log, error file and pointfile into the program folder, and beside them "failure.bat":
// "@echo off", then the compile script's lines from the failed tool's label to its end. Each tool's
// line carries -estimate, and the failed one the switch it rejects. Gives the script's path, empty
// where a file could not be written.
inline CompilePlan FailurePlan(const FailureCase& row, const QString& programFolder);

inline QString WriteFailureBlock(const FailureCase& row, const QString& programFolder)
{
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(JoinPath(programFolder, name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if ((!row.log.isEmpty() && !write(FailedMapName() + ".log", row.log)) ||
        (!row.errors.isEmpty() && !write(FailedMapName() + ".err", row.errors)) ||
        (row.pointfile && !write(FailedMapName() + ".pts", "40 8 200\r\n-200 8 200\r\n")))
        return {};

    const CompilePlan plan = FailurePlan(row, programFolder);
    if (row.besideMap && !QDir(programFolder).mkpath(QStringLiteral("src")))
        return {};
    const QStringList script = BatchScriptLines(plan);
    const QString path = JoinPath(programFolder, QStringLiteral("failure.bat"));
    QString error;
    const QStringList block =
        QStringList{QStringLiteral("@echo off")} + script.mid(script.indexOf(QLatin1Char(':') + row.tool));
    return WriteTextLines(path, block, &error, Sync::Lazily, CodePage::Console) ? path : QString();
}

// The plan of the compile whose failure lines the row runs: each tool's line carries -estimate, and the
// failed one the switch it rejects.
inline CompilePlan FailurePlan(const FailureCase& row, const QString& programFolder)
{
    QStringList toolLines;
    for (const char* name : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        QString line = QLatin1String(name) + QStringLiteral(".exe -estimate");
        if (row.tool == QLatin1String(name) && !row.refused.isEmpty())
            line += QLatin1Char(' ') + row.refused;
        toolLines << line + QStringLiteral(" \"") + FailedMapName() + QStringLiteral(".map\"");
    }
    CompilePlan plan;
    plan.programFolder = programFolder;
    plan.mapName = FailedMapName();
    plan.compiledMapsFolder = programFolder;
    plan.toolLines = {toolLines[0], toolLines[1], toolLines[2], toolLines[3]};
    if (row.besideMap)
        plan.pointfileCopy = FailureCase::pointfileBesideMap(programFolder);
    return plan;
}

// The lines shown between "<tool>.exe failed." and the pointer to the log, each ended by "\n" whatever
// line end it had; all of the output where the first is not shown.
inline QString ShownCause(const QString& output, const QString& tool)
{
    QStringList lines = output.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    const qsizetype start = lines.indexOf(tool + QStringLiteral(".exe failed."));
    if (start < 0)
        return QStringLiteral("no failure shown in:\n") + output;
    QString shown;
    for (qsizetype i = start + 1;
         i < lines.size() && !lines.at(i).startsWith(QLatin1String("See its messages")); ++i)
        shown += lines.at(i) + QLatin1Char('\n');
    return shown;
}

// The row's lines as ShownCause() gives them, with the program folder in place of %P.
inline QString ExpectedCause(const QStringList& lines, const QString& programFolder)
{
    QString expected;
    for (const QString& line : lines)
        expected += QString(line).replace(QStringLiteral("%P"), programFolder) + QLatin1Char('\n');
    return expected;
}

} // namespace vbc::test
