// "Compile !", "Run Map" and the editor through the real Windows launcher: the command interpreter runs
// the script, stand-in tools record what reaches them, and the ".bsp" arrives in the output folder.
#include "core/compileaction.h"
#include "core/runmap.h"
#include "failureblock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "testsupport.h"
#include "ui/compilestatusline.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <windows.h>

#include <tlhelp32.h>

using namespace vbc;
using vbc::test::RecordingFileDialogs;
using vbc::test::RecordingMessages;

namespace {

constexpr int kToolTimeout = 60000;

QString standIn()
{
    return JoinPath(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                    QStringLiteral("standin_tool.exe"));
}

// What a stand-in recorded: its command line, its working folder, its console's title and its arguments.
struct Record
{
    QString line;
    QString folder;
    QString title;
    QStringList arguments;
};

Record readRecord(const QString& log)
{
    Record record;
    for (const QString& entry : QString::fromUtf8(vbc::test::readAll(log)).split(QLatin1Char('\n'))) {
        if (entry.startsWith(QLatin1String("line: ")))
            record.line = entry.mid(6);
        else if (entry.startsWith(QLatin1String("folder: ")))
            record.folder = entry.mid(8);
        else if (entry.startsWith(QLatin1String("title: ")))
            record.title = entry.mid(7);
        else if (entry.startsWith(QLatin1String("arg: ")))
            record.arguments << entry.mid(5);
    }
    return record;
}

// The programs this test started, and those they started in turn, with the full path of their executable.
QList<QPair<DWORD, QString>> ownChildren()
{
    QList<QPair<DWORD, QString>> children;
    QList<DWORD> parents{GetCurrentProcessId()};
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    QList<PROCESSENTRY32W> entries;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        entries << entry;
    for (qsizetype known = 0; known < parents.size(); ++known) {
        for (const PROCESSENTRY32W& found : std::as_const(entries)) {
            if (found.th32ParentProcessID == parents.at(known) && !parents.contains(found.th32ProcessID))
                parents << found.th32ProcessID;
        }
    }
    for (const PROCESSENTRY32W& child : std::as_const(entries)) {
        if (child.th32ProcessID == GetCurrentProcessId() || !parents.contains(child.th32ProcessID))
            continue;
        QString path = QString::fromWCharArray(child.szExeFile);
        if (const HANDLE process =
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, child.th32ProcessID)) {
            wchar_t name[MAX_PATH];
            DWORD size = MAX_PATH;
            if (QueryFullProcessImageNameW(process, 0, name, &size))
                path = QString::fromWCharArray(name, int(size));
            CloseHandle(process);
        }
        children.append({child.th32ProcessID, path});
    }
    CloseHandle(snapshot);
    return children;
}

// The script ends waiting for a key, and the editor waits for its user: the test ends them itself,
// so that no program keeps a temporary folder in use.
void endOwnChildren()
{
    for (const auto& [id, path] : ownChildren()) {
        if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
}

// Turns on the interpreter's delayed expansion for this user, as the registry may have it, until the
// end of the scope.
class DelayedExpansion
{
public:
    explicit DelayedExpansion(bool on)
    {
        if (!on ||
            RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Command Processor", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &m_key, nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof(m_earlier);
        m_hadValue = RegQueryValueExW(m_key, L"DelayedExpansion", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(&m_earlier), &size) == ERROR_SUCCESS;
        const DWORD one = 1;
        RegSetValueExW(m_key, L"DelayedExpansion", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                       sizeof(one));
    }
    ~DelayedExpansion()
    {
        if (!m_key)
            return;
        if (m_hadValue)
            RegSetValueExW(m_key, L"DelayedExpansion", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&m_earlier), sizeof(m_earlier));
        else
            RegDeleteValueW(m_key, L"DelayedExpansion");
        RegCloseKey(m_key);
    }

private:
    HKEY m_key = nullptr;
    DWORD m_earlier = 0;
    bool m_hadValue = false;
};

// A program folder holding the stand-in tools, a map to compile and an output folder.
struct Workshop
{
    QTemporaryDir dir;
    QString programFolder;
    QString sourceMap;
    QString outputFolder;
    RecordingMessages messages;
    RecordingFileDialogs fileDialogs;
    Services services{QString(), SystemLauncher(), messages, fileDialogs};

    Workshop(const QString& folderName, const QString& mapName)
    {
        const QDir root(dir.path());
        root.mkpath(folderName);
        root.mkpath(QStringLiteral("maps source"));
        root.mkpath(QStringLiteral("compiled maps"));
        programFolder = QDir::toNativeSeparators(root.filePath(folderName));
        outputFolder = QDir::toNativeSeparators(root.filePath(QStringLiteral("compiled maps")));
        sourceMap =
            QDir::toNativeSeparators(root.filePath(QStringLiteral("maps source/") + mapName + ".map"));
        QFile map(sourceMap);
        if (map.open(QIODevice::WriteOnly))
            map.write("{\n}\n");
        for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"})
            QFile::copy(standIn(), JoinPath(programFolder, QLatin1String(tool) + QStringLiteral(".exe")));
        services.programFolder = programFolder;
    }
    ~Workshop() { endOwnChildren(); }

    CompileSettings settings(const QString& mapName) const
    {
        CompileSettings s;
        s.SourceMapPath = sourceMap;
        s.MapName = mapName;
        s.CompiledMapsFolder = outputFolder;
        return s;
    }

    Record tool(const char* name) const
    {
        return readRecord(JoinPath(programFolder, QLatin1String(name) + QStringLiteral(".log")));
    }
    QString compiled(const QString& mapName) const { return JoinPath(outputFolder, mapName + ".bsp"); }
    // Whether the script has said that it is done, before it waits for its key.
    bool scriptEnded() const
    {
        return vbc::test::readAll(JoinPath(programFolder, QStringLiteral("exec.status")))
            .endsWith("ended\r\n");
    }
};

// A stand-in game in a folder with a blank in its name, set in the record; its folder, or nothing when
// it could not be copied.
QString installGame(const Workshop& w, CompileSettings& s, const QString& parameters)
{
    const QString gameFolder = QDir::toNativeSeparators(w.dir.filePath(QStringLiteral("Half Life")));
    QDir().mkpath(gameFolder);
    s.GameExecutable = JoinPath(gameFolder, QStringLiteral("hl.exe"));
    s.GameParameters = parameters;
    return QFile::copy(standIn(), s.GameExecutable) ? gameFolder : QString();
}

} // namespace

class TestWinCompile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scriptThroughInterpreter_data();
    void scriptThroughInterpreter();
    void failedToolKeepsEarlierMap_data();
    void failedToolKeepsEarlierMap();
    void failureBlockThroughInterpreter_data();
    void failureBlockThroughInterpreter();
    void compileAndRunFromTheWindow();
    void secondCompileAsksWhileOneRuns();
    void runMapPassesNameWhole_data();
    void runMapPassesNameWhole();
    void runMapAfterCompile_data();
    void runMapAfterCompile();
    void editorFromSystemFolder();
};

void TestWinCompile::initTestCase()
{
    QVERIFY2(QFileInfo(standIn()).isFile(), qPrintable(standIn()));
}

void TestWinCompile::scriptThroughInterpreter_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<bool>("delayedExpansion");
    QTest::newRow("plain") << "tools"
                           << "de_test" << false;
    QTest::newRow("karté through the console's code page") << "tools"
                                                           << "karté" << false;
    QTest::newRow("wow!x! with delayed expansion on") << "tools"
                                                      << "wow!x!" << true;
    QTest::newRow("program folder v%PATH%w") << "v%PATH%w"
                                             << "de_test" << false;
    QTest::newRow("blanks and & ^ ( ) ; , =") << "my tools & (x) ^1"
                                              << "a b;c,d=e & f^g" << true;
}

void TestWinCompile::scriptThroughInterpreter()
{
    QFETCH(QString, folderName);
    QFETCH(QString, mapName);
    QFETCH(bool, delayedExpansion);
    Workshop w(folderName, mapName);
    const DelayedExpansion registry(delayedExpansion);

    StartCompile(w.settings(mapName), w.services);
    QVERIFY2(w.messages.shown.isEmpty(), qPrintable(w.messages.shown.join('\n')));
    QTRY_COMPARE_WITH_TIMEOUT(vbc::test::readAll(w.compiled(mapName)), QByteArray("bsp"), kToolTimeout);

    // The script names the map and the tool in its console's title, with what the interpreter would act
    // on in a title left out.
    QString titleName = mapName;
    titleName.replace(QRegularExpression(QStringLiteral("[&|<>^%\"]")), QStringLiteral("_"));
    int index = 0;
    for (const char* name : {"hlcsg", "hlbsp"}) {
        const Record record = w.tool(name);
        QCOMPARE(record.arguments.value(record.arguments.size() - 1), mapName + QStringLiteral(".map"));
        QCOMPARE(record.folder, w.programFolder);
        QCOMPARE(record.title,
                 QStringLiteral("%1: %2 (%3 of 4)").arg(titleName, QLatin1String(name)).arg(++index));
    }
}

void TestWinCompile::failedToolKeepsEarlierMap_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("hlcsg fails") << "hlcsg";
    QTest::newRow("hlrad fails after hlbsp made the map") << "hlrad";
}

// The interpreter runs the script's tests of each tool: after a failed tool the map already in the
// output folder stays as it was.
void TestWinCompile::failedToolKeepsEarlierMap()
{
    QFETCH(QString, failing);
    const QString mapName = QStringLiteral("de_test");
    Workshop w(QStringLiteral("tools"), mapName);
    QFile earlier(w.compiled(mapName));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QFile mark(JoinPath(w.programFolder, failing + QStringLiteral(".fails")));
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();

    StartCompile(w.settings(mapName), w.services);
    QVERIFY2(w.messages.shown.isEmpty(), qPrintable(w.messages.shown.join('\n')));
    QTRY_VERIFY_WITH_TIMEOUT(w.scriptEnded(), kToolTimeout);
    QVERIFY(!w.tool(failing.toLatin1().constData()).arguments.isEmpty());
    QCOMPARE(vbc::test::readAll(w.compiled(mapName)), QByteArray("earlier"));
    if (failing == u"hlcsg")
        QVERIFY(w.tool("hlbsp").arguments.isEmpty()); // nothing after the failed tool runs
}

void TestWinCompile::failureBlockThroughInterpreter_data()
{
    vbc::test::FailureBlockRows();
}

// The lines a compile runs once a tool has failed, through the real interpreter: the cause it shows is
// the one the Linux console shows from the same table.
void TestWinCompile::failureBlockThroughInterpreter()
{
    const vbc::test::FailureCase row = vbc::test::FetchFailureCase();
    Workshop w(row.folder, vbc::test::FailedMapName());
    if (!row.refused.isEmpty()) {
        QFile refuses(JoinPath(w.programFolder, row.tool + QStringLiteral(".refuses")));
        QVERIFY(refuses.open(QIODevice::WriteOnly));
        refuses.write(row.refused.toUtf8());
    }
    QVERIFY(!vbc::test::WriteFailureBlock(row, w.programFolder).isEmpty());

    QProcess interpreter;
    interpreter.setWorkingDirectory(w.programFolder);
    interpreter.setProcessChannelMode(QProcess::MergedChannels);
    interpreter.setStandardInputFile(QProcess::nullDevice());
    interpreter.start(qEnvironmentVariable("ComSpec", QStringLiteral("cmd.exe")),
                      {"/d", "/v:off", "/c", "failure.bat"});
    QVERIFY2(interpreter.waitForFinished(kToolTimeout), qPrintable(interpreter.errorString()));
    QCOMPARE(vbc::test::ShownCause(QString::fromLocal8Bit(interpreter.readAll()), row.tool),
             vbc::test::ExpectedCause(row.shown, w.programFolder));
    QCOMPARE(ReadCompileStatus(JoinPath(w.programFolder, QStringLiteral("exec.status"))), row.status());
    // The window reads the same cause from the files the script left.
    QCOMPARE(FailureFromWorkFiles(vbc::test::FailurePlan(row, w.programFolder), Tool::Csg).headline,
             row.headline);
    // Only a leak of this compile puts its pointfile beside the map.
    QCOMPARE(row.pointfileCopied(w.programFolder),
             row.besideMap && row.shown.contains(QStringLiteral("The map leaks near:")));
}

void TestWinCompile::compileAndRunFromTheWindow()
{
    const QString mapName = QStringLiteral("karté");
    Workshop w(QStringLiteral("Velmora"), mapName);
    const QString gameFolder = QDir::toNativeSeparators(w.dir.filePath(QStringLiteral("Half-Life")));
    QDir().mkpath(gameFolder);
    const QString game = JoinPath(gameFolder, QStringLiteral("hl.exe"));
    QVERIFY(QFile::copy(standIn(), game));

    MainWindow form(w.services);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FIND(sourceMap, QLineEdit, form, "Text1");
    FIND(mapLabel, QLabel, form, "Label33");
    FIND(outputFolder, QLineEdit, form, "Text9");
    FIND(gamePath, QLineEdit, form, "Text6");
    FIND(gameParameters, QLineEdit, form, "Text5");
    FIND(compile, QAbstractButton, form, "Command1");
    FIND(runMap, QAbstractButton, form, "Command21");
    sourceMap->setText(w.sourceMap);
    mapLabel->setText(mapName);
    outputFolder->setText(w.outputFolder);
    gamePath->setText(game);
    gameParameters->setText(QStringLiteral("-console -game valve"));

    compile->click();
    QVERIFY2(w.messages.shown.isEmpty(), qPrintable(w.messages.shown.join('\n')));
    QTRY_COMPARE_WITH_TIMEOUT(vbc::test::readAll(w.compiled(mapName)), QByteArray("bsp"), kToolTimeout);
    QCOMPARE(w.tool("hlcsg").arguments.last(), mapName + QStringLiteral(".map"));
    // The status line follows the interpreter to the end it saw.
    QTRY_VERIFY_WITH_TIMEOUT(!form.statusLine().follower()->running(), kToolTimeout);
    QCOMPARE(StatusText(*form.statusLine().follower()).section(u' ', 0, 1),
             mapName + QStringLiteral(" compiled"));
    QVERIFY(StatusText(*form.statusLine().follower())
                .endsWith(QStringLiteral(" and copied to ") + w.outputFolder));

    runMap->click();
    QVERIFY2(w.messages.shown.isEmpty(), qPrintable(w.messages.shown.join('\n')));
    const QString gameLog = JoinPath(gameFolder, QStringLiteral("hl.log"));
    QTRY_VERIFY_WITH_TIMEOUT(!readRecord(gameLog).folder.isEmpty(), kToolTimeout);
    const Record played = readRecord(gameLog);
    QCOMPARE(played.folder, gameFolder);
    QCOMPARE(played.arguments, (QStringList{"+map", mapName, "-console", "-game", "valve"}));
}

// While the interpreter this window started still runs the tools, a second "Compile !" asks first; once
// the script waits for its key at the end, or the interpreter is gone, it does not.
void TestWinCompile::secondCompileAsksWhileOneRuns()
{
    const QString mapName = QStringLiteral("de_test");
    Workshop w(QStringLiteral("tools"), mapName);
    const QString script = JoinPath(w.programFolder, QStringLiteral("exec.bat"));
    const QString status = JoinPath(w.programFolder, QStringLiteral("exec.status"));
    const CompileSettings s = w.settings(mapName);

    StartCompile(s, w.services);
    QTRY_VERIFY_WITH_TIMEOUT(vbc::test::readAll(status).endsWith("ended\r\n"), kToolTimeout);
    QCOMPARE(vbc::test::readAll(w.compiled(mapName)), QByteArray("bsp"));
    StartCompile(s, w.services); // its console only waits for a key
    QCOMPARE(w.messages.asked, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(vbc::test::readAll(status).endsWith("ended\r\n"), kToolTimeout);
    endOwnChildren();

    vbc::test::ToolStandIn hanging{QStringLiteral("hlcsg")};
    hanging.hangsOn = QStringLiteral("*");
    hanging.record = JoinPath(w.programFolder, QStringLiteral("hanging.record"));
    QFile tool(JoinPath(w.programFolder, QStringLiteral("hlcsg.exe")));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write(hanging.program());
    tool.close();
    const std::optional<CompilePlan> hangs = StartCompile(s, w.services);
    QVERIFY(hangs);
    CompileFollower follower(*hangs, [&w, &script] { return w.services.launcher.scriptRunning(script); });
    follower.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(hanging.record), kToolTimeout);
    const QByteArray running = vbc::test::readAll(script);
    w.messages.answers = {false};
    StartCompile(s, w.services);
    QCOMPARE(w.messages.asked, QStringList{QString::fromLatin1(kCompileRunningQuestion)});
    QCOMPARE(vbc::test::readAll(script), running);

    endOwnChildren(); // the console closed: nothing runs
    QTRY_VERIFY_WITH_TIMEOUT(!follower.running(), kToolTimeout);
    QCOMPARE(StatusText(follower), QStringLiteral("de_test: hlcsg was running when the console closed"));
    StartCompile(s, w.services);
    QCOMPARE(w.messages.asked.size(), 1);
    QVERIFY(w.messages.shown.isEmpty());
}

void TestWinCompile::runMapPassesNameWhole_data()
{
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("onCommandLine");
    QTest::newRow("plain name, as ever") << "de_test"
                                         << "de_test";
    QTest::newRow("blank") << "hl basic"
                           << "\"hl basic\"";
    QTest::newRow("non-ASCII letter") << "karté"
                                      << "karté";
}

// The game, started by the real launcher, reads the map's name as one argument.
void TestWinCompile::runMapPassesNameWhole()
{
    QFETCH(QString, mapName);
    QFETCH(QString, onCommandLine);
    Workshop w(QStringLiteral("tools"), mapName);
    CompileSettings s = w.settings(mapName);
    const QString gameFolder = installGame(w, s, QStringLiteral("-console -game valve"));
    QVERIFY(!gameFolder.isEmpty());
    QFile bsp(w.compiled(mapName));
    QVERIFY(bsp.open(QIODevice::WriteOnly));
    bsp.close();

    RunMap(s, w.services);
    QVERIFY2(w.messages.shown.isEmpty(), qPrintable(w.messages.shown.join('\n')));
    const QString gameLog = JoinPath(gameFolder, QStringLiteral("hl.log"));
    QTRY_VERIFY_WITH_TIMEOUT(!readRecord(gameLog).folder.isEmpty(), kToolTimeout);
    const Record played = readRecord(gameLog);
    QCOMPARE(played.line,
             QStringLiteral("\"%1\" +map %2 -console -game valve").arg(s.GameExecutable, onCommandLine));
    QCOMPARE(played.arguments, (QStringList{"+map", mapName, "-console", "-game", "valve"}));
}

void TestWinCompile::runMapAfterCompile_data()
{
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("failing"); // "<tool>" fails, "<tool> leak" leaks; empty for none
    QTest::addColumn<bool>("started");    // by the script, after the compile
    QTest::newRow("a clean compile starts the game") << true << "" << true;
    QTest::newRow("box clear: nothing") << false << "" << false;
    QTest::newRow("hlcsg fails: nothing") << true << "hlcsg" << false;
    QTest::newRow("hlrad fails after hlbsp made the map: nothing") << true << "hlrad" << false;
    QTest::newRow("hlbsp finds a leak: nothing") << true << "hlbsp leak" << false;
}

// The interpreter's "start" line starts the game after a good compile as a press of "Run Map" does:
// the same arguments, read from the same command line rules, and the same folder.
void TestWinCompile::runMapAfterCompile()
{
    QFETCH(bool, box);
    QFETCH(QString, failing);
    QFETCH(bool, started);
    const QString mapName = QStringLiteral("hl basic");
    Workshop w(QStringLiteral("tools"), mapName);
    CompileSettings s = w.settings(mapName);
    const QString gameFolder = installGame(w, s, QStringLiteral("-console  -game valve"));
    QVERIFY(!gameFolder.isEmpty());
    s.RunMapAfterCompile = box;
    QFile earlier(w.compiled(mapName));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // The tools of a leak come with their set-up, which makes hlbsp leak after hlcsg's work file.
    const QString toolRecord = JoinPath(w.programFolder, QStringLiteral("tools.record"));
    if (failing.endsWith(QLatin1String(" leak"))) {
        for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
            vbc::test::ToolStandIn standIn{QString::fromLatin1(tool)};
            standIn.record = toolRecord;
            if (failing.startsWith(standIn.tool))
                standIn.fault = QStringLiteral("leak");
            QFile file(JoinPath(w.programFolder, standIn.fileName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(standIn.program());
        }
    } else if (!failing.isEmpty()) {
        QFile mark(JoinPath(w.programFolder, failing + QStringLiteral(".fails")));
        QVERIFY(mark.open(QIODevice::WriteOnly));
    }

    StartCompile(s, w.services);
    QVERIFY2(w.messages.shown.isEmpty(), qPrintable(w.messages.shown.join('\n')));
    const QString gameLog = JoinPath(gameFolder, QStringLiteral("hl.log"));
    Record byScript;
    if (started) {
        QTRY_VERIFY_WITH_TIMEOUT(!readRecord(gameLog).folder.isEmpty(), kToolTimeout);
        byScript = readRecord(gameLog);
        QCOMPARE(vbc::test::readAll(w.compiled(mapName)), QByteArray("bsp"));
        QVERIFY(QFile::remove(gameLog));
    } else {
        if (failing.endsWith(QLatin1String(" leak")))
            QTRY_VERIFY_WITH_TIMEOUT(vbc::test::readAll(toolRecord).contains("hlbsp"), kToolTimeout);
        else if (!failing.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!w.tool(failing.toLatin1().constData()).arguments.isEmpty(),
                                     kToolTimeout);
        else
            QTRY_COMPARE_WITH_TIMEOUT(vbc::test::readAll(w.compiled(mapName)), QByteArray("bsp"),
                                      kToolTimeout);
        // The script starts the game, where it does, before it says that it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(w.scriptEnded(), kToolTimeout);
        QVERIFY(!QFileInfo::exists(gameLog));
    }

    RunMap(s, w.services);
    QVERIFY2(w.messages.shown.isEmpty(), qPrintable(w.messages.shown.join('\n')));
    QTRY_VERIFY_WITH_TIMEOUT(!readRecord(gameLog).folder.isEmpty(), kToolTimeout);
    const Record byRunMap = readRecord(gameLog);
    QCOMPARE(byRunMap.arguments, (QStringList{"+map", mapName, "-console", "-game", "valve"}));
    QCOMPARE(byRunMap.folder, gameFolder);
    if (started) {
        QCOMPARE(byScript.arguments, byRunMap.arguments);
        QCOMPARE(byScript.folder, byRunMap.folder);
    }
}

void TestWinCompile::editorFromSystemFolder()
{
    // A "notepad.exe" in the current folder and in the program folder comes first in a search.
    vbc::test::Fixture f;
    const QString here = QDir::currentPath();
    const QString besideProgram =
        JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("notepad.exe"));
    QVERIFY(QFile::copy(standIn(), f.path(QStringLiteral("notepad.exe"))));
    QVERIFY(QFile::copy(standIn(), besideProgram));
    QVERIFY(QDir::setCurrent(f.dir.path()));

    LaunchRequest request;
    request.kind = LaunchKind::Editor;
    request.program = QStringLiteral("notepad");
    request.arguments = {f.writeFile(QStringLiteral("wad.cfg"))};
    QString error;
    const bool started = SystemLauncher().LaunchCommand(request, &error);
    QStringList editors;
    for (const auto& [id, path] : ownChildren()) {
        if (path.endsWith(QLatin1String("\\notepad.exe"), Qt::CaseInsensitive))
            editors << path.toLower();
    }
    endOwnChildren();
    QDir::setCurrent(here);
    QFile::remove(besideProgram);

    QVERIFY2(started, qPrintable(error));
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    QCOMPARE(editors,
             QStringList{(QString::fromWCharArray(system, int(length)) + "\\notepad.exe").toLower()});
}

QTEST_MAIN(TestWinCompile)
#include "test_wincompile.moc"
