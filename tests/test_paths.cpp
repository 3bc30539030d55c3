#include "files.h"
#include "pathsfile.h"
#include "testsupport.h"

#include <QTest>

#include <algorithm>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vbc;
using vbc::test::Fixture;

namespace {

QString pathsFile(const Fixture& f)
{
    return f.path(QString::fromLatin1(kPathsFileName));
}

void writePaths(const Fixture& f, const QByteArray& bytes)
{
    f.writeFile(QString::fromLatin1(kPathsFileName), bytes);
}

} // namespace

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void noFileKeepsDefaults();
    void roundTrip();
    void filters_data();
    void filters();
    void exactBytes_data();
    void exactBytes();
    void codePageOrUtf8_data();
    void codePageOrUtf8();
    void shortAndLongFiles_data();
    void shortAndLongFiles();
    void replacingLeavesOnlyNewFile_data();
    void replacingLeavesOnlyNewFile();
    void failedWriteLeavesOldFile_data();
    void failedWriteLeavesOldFile();
    void lineEnds_data();
    void lineEnds();
    void interruptedReplace_data();
    void interruptedReplace();
    void failuresGiveSystemReason_data();
    void failuresGiveSystemReason();
};

void TestPaths::noFileKeepsDefaults()
{
    Fixture f;
    PathSettings paths;
    LoadPaths(f.services.programFolder, paths);
    QCOMPARE(paths.GameParameters, QStringLiteral("-console -dev -game cstrike"));
    QVERIFY(paths.GameExecutable.isEmpty() && paths.MapFilesFolder.isEmpty() &&
            paths.WadFilesFolder.isEmpty() && paths.CompiledMapsFolder.isEmpty());
}

void TestPaths::roundTrip()
{
    Fixture f;
    PathSettings saved;
    saved.GameParameters = QStringLiteral("  -game \"valve\"  ");
    saved.GameExecutable = f.writeFile(QStringLiteral("Jeux Vidéo/hl.exe"));
    saved.MapFilesFolder = f.makeFolder(QStringLiteral("cartes à compiler"));
    saved.WadFilesFolder = f.makeFolder(QStringLiteral("Текстуры"));
    saved.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps out"));
    QString error;
    QVERIFY2(SavePaths(f.services.programFolder, saved, &error), qPrintable(error));

    PathSettings loaded;
    LoadPaths(f.services.programFolder, loaded);
    QCOMPARE(loaded.GameParameters, saved.GameParameters);
    QCOMPARE(loaded.GameExecutable, saved.GameExecutable);
    QCOMPARE(loaded.MapFilesFolder, saved.MapFilesFolder);
    QCOMPARE(loaded.WadFilesFolder, saved.WadFilesFolder);
    QCOMPARE(loaded.CompiledMapsFolder, saved.CompiledMapsFolder);
}

void TestPaths::filters_data()
{
    QTest::addColumn<int>("line");     // 2 to 5
    QTest::addColumn<QString>("text"); // %1 stands for the temporary folder
    QTest::addColumn<bool>("taken");
    QTest::newRow("game: existing file") << 2 << "%1/hl.exe" << true;
    QTest::newRow("game: folder") << 2 << "%1/dir" << false;
    QTest::newRow("game: deleted file") << 2 << "%1/gone.exe" << false;
    QTest::newRow("game: outer blank") << 2 << "%1/hl.exe " << false;
    QTest::newRow("map folder: existing") << 3 << "%1/dir" << true;
    QTest::newRow("map folder: a file") << 3 << "%1/hl.exe" << true;
    QTest::newRow("wad folder: missing") << 4 << "%1/gone" << false;
    QTest::newRow("compiled maps: existing") << 5 << "%1/dir" << true;
    QTest::newRow("compiled maps: deleted") << 5 << "%1/gone" << false;
}

void TestPaths::filters()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(bool, taken);
    Fixture f;
    f.writeFile(QStringLiteral("hl.exe"));
    f.makeFolder(QStringLiteral("dir"));
    const QString value = f.inFolder(text);
    QStringList lines(5);
    lines[0] = QStringLiteral("-dev");
    lines[line - 1] = value;
    writePaths(f, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    PathSettings paths;
    paths.GameExecutable = paths.MapFilesFolder = paths.WadFilesFolder = paths.CompiledMapsFolder =
        QStringLiteral("default");
    LoadPaths(f.services.programFolder, paths);
    const QString fields[] = {paths.GameExecutable, paths.MapFilesFolder, paths.WadFilesFolder,
                              paths.CompiledMapsFolder};
    QCOMPARE(paths.GameParameters, QStringLiteral("-dev"));
    for (int i = 2; i <= 5; ++i) {
        const bool here = i == line && taken;
        QCOMPARE(fields[i - 2], here ? value : QStringLiteral("default"));
    }
}

void TestPaths::exactBytes_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("all empty") << "" << QByteArray("\r\n\r\n\r\n\r\n\r\n");
    QTest::newRow("parameters with blanks") << " -dev  " << QByteArray(" -dev  \r\n\r\n\r\n\r\n\r\n");
}

void TestPaths::exactBytes()
{
    QFETCH(QString, parameters);
    QFETCH(QByteArray, bytes);
    Fixture f;
    PathSettings paths;
    paths.GameParameters = parameters;
    QVERIFY(SavePaths(f.services.programFolder, paths, nullptr));
    QCOMPARE(vbc::test::readAll(pathsFile(f)), bytes);
}

void TestPaths::codePageOrUtf8_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("Western letters") << "Jeux Vidéo";
    QTest::newRow("Cyrillic wad folder") << "Текстуры";
}

// Earlier versions wrote the system code page, and such files must keep loading: the file stays in it
// wherever it carries every letter, and is otherwise UTF-8 behind a byte-order mark.
void TestPaths::codePageOrUtf8()
{
    QFETCH(QString, folder);
    Fixture f;
    PathSettings saved;
    saved.GameParameters = folder;
    saved.WadFilesFolder = f.makeFolder(folder);
    QVERIFY(SavePaths(f.services.programFolder, saved, nullptr));

    const QString text = saved.GameParameters + "\r\n\r\n\r\n" + saved.WadFilesFolder + "\r\n\r\n";
    const std::optional<QByteArray> inCodePage = EncodeIn(CodePage::System, text);
    QCOMPARE(vbc::test::readAll(pathsFile(f)), inCodePage ? *inCodePage : "\xEF\xBB\xBF" + text.toUtf8());
    PathSettings loaded;
    LoadPaths(f.services.programFolder, loaded);
    QCOMPARE(loaded.GameParameters, folder);
    QCOMPARE(loaded.WadFilesFolder, saved.WadFilesFolder);
}

void TestPaths::shortAndLongFiles_data()
{
    QTest::addColumn<QByteArray>("file"); // %1 stands for the temporary folder
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("folderTaken");
    QTest::newRow("empty file") << QByteArray() << "-console -dev -game cstrike" << false;
    QTest::newRow("one line") << QByteArray("-dev\r\n") << "-dev" << false;
    QTest::newRow("empty first line") << QByteArray("\r\n") << "" << false;
    QTest::newRow("three lines, no final line end") << QByteArray("-dev\r\n\r\n%1") << "-dev" << true;
    QTest::newRow("seven lines") << QByteArray("-dev\r\n\r\n%1\r\n\r\n\r\nextra\r\nmore\r\n") << "-dev"
                                 << true;
}

void TestPaths::shortAndLongFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, parameters);
    QFETCH(bool, folderTaken);
    Fixture f;
    writePaths(f, file.replace("%1", f.dir.path().toUtf8()));
    PathSettings paths;
    LoadPaths(f.services.programFolder, paths);
    QCOMPARE(paths.GameParameters, parameters);
    QCOMPARE(paths.MapFilesFolder, folderTaken ? f.dir.path() : QString());
    QVERIFY(paths.GameExecutable.isEmpty() && paths.WadFilesFolder.isEmpty() &&
            paths.CompiledMapsFolder.isEmpty());

    // The next save writes five lines again, whatever was read.
    QVERIFY(SavePaths(f.services.programFolder, paths, nullptr));
    QCOMPARE(vbc::test::readAll(pathsFile(f)).count("\r\n"), 5);
}

namespace {

// Replaces `name` in the fixture's folder the way the program does: the paths file, the compile script
// (not synced) or a copied map. What the replacement needs on disk is made before it runs.
std::function<bool(QString*)> replacement(const Fixture& f, const QString& way, const QString& name,
                                          const QByteArray& bytes)
{
    if (way == QLatin1String("paths file")) {
        PathSettings paths;
        paths.GameParameters = QString::fromLatin1(bytes);
        return [&f, paths](QString* error) { return SavePaths(f.services.programFolder, paths, error); };
    }
    if (way == QLatin1String("script")) {
        return [target = f.path(name), bytes](QString* error) {
            return WriteTextLines(target, {QString::fromLatin1(bytes)}, error, Sync::Lazily);
        };
    }
    return [source = f.writeFile(QStringLiteral("source/new.map"), bytes),
            target = f.path(name)](QString* error) { return CopyFile(source, target, error); };
}

#ifdef Q_OS_UNIX
// Runs a replacement with the file size limited for the time, so that a write fails half way.
bool underSizeLimit(rlim_t limit, const std::function<bool(QString*)>& replace, QString* error)
{
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = std::min(limit, saved.rlim_cur);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = replace(error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return written;
}
#endif

void addReplaceRows()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::newRow("paths file") << "paths file" << QString::fromLatin1(kPathsFileName);
    QTest::newRow("compile script") << "script"
                                    << "exec.bat";
    QTest::newRow("map copy") << "copy"
                              << "de_x.map";
}

} // namespace

void TestPaths::replacingLeavesOnlyNewFile_data()
{
    addReplaceRows();
}

void TestPaths::replacingLeavesOnlyNewFile()
{
    QFETCH(QString, way);
    QFETCH(QString, name);
    Fixture f;
    const QString target = f.writeFile(name, "old");
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                             QFileDevice::WriteUser | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(target, permissions));

    for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second")}) {
        QString error;
        QVERIFY2(replacement(f, way, name, bytes)(&error), qPrintable(error));
        QVERIFY(vbc::test::readAll(target).startsWith(bytes));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{name});
    }
    if (way == QLatin1String("script")) {
#ifdef Q_OS_WIN
        QSKIP("Windows files have no POSIX permissions to keep; the replacement itself passed");
#else
        QCOMPARE(QFile::permissions(target), permissions);
#endif
    }
}

void TestPaths::failedWriteLeavesOldFile_data()
{
    addReplaceRows();
}

void TestPaths::failedWriteLeavesOldFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, way);
    QFETCH(QString, name);
    Fixture f;
    const QByteArray old = "-old\r\n\r\n\r\n\r\n\r\n";
    f.writeFile(name, old);
    const auto replace = replacement(f, way, name, QByteArray(4096, 'x'));

    // A file size limit makes the write fail half way, as a full disk would.
    QString error;
    const bool written = underSizeLimit(100, replace, &error);

    QVERIFY(!written);
    QVERIFY2(error.contains(name), qPrintable(error));
    QCOMPARE(vbc::test::readAll(f.path(name)), old);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{name});
#else
    QSKIP("needs a file size limit");
#endif
}

void TestPaths::lineEnds_data()
{
    QTest::addColumn<QByteArray>("file"); // five lines whose ends vary; %1 stands for the temporary folder
    QTest::newRow("CR LF") << QByteArray("-dev\r\n%1/hl.exe\r\n%1/map\r\n%1/wad\r\n%1/out\r\n");
    QTest::newRow("LF") << QByteArray("-dev\n%1/hl.exe\n%1/map\n%1/wad\n%1/out\n");
    QTest::newRow("CR") << QByteArray("-dev\r%1/hl.exe\r%1/map\r%1/wad\r%1/out\r");
    QTest::newRow("CR only, no final end") << QByteArray("-dev\r%1/hl.exe\r%1/map\r%1/wad\r%1/out");
    QTest::newRow("mixed") << QByteArray("-dev\r\n%1/hl.exe\n%1/map\r%1/wad\r\n%1/out\r");
    QTest::newRow("LF CR reads as two ends") << QByteArray("-dev\n\r%1/map\r\n%1/wad\n%1/out\n");
    QTest::newRow("CR before CR LF") << QByteArray("-dev\r\r\n%1/map\r\n%1/wad\r\n%1/out\r\r\n");
}

// Five fields come back in their places whichever end each line has; an empty line leaves its field empty.
void TestPaths::lineEnds()
{
    QFETCH(QByteArray, file);
    Fixture f;
    f.writeFile(QStringLiteral("hl.exe"));
    for (const char* folder : {"map", "wad", "out"})
        f.makeFolder(QString::fromLatin1(folder));
    writePaths(f, file.replace("%1", f.dir.path().toUtf8()));

    PathSettings paths;
    LoadPaths(f.services.programFolder, paths);
    const bool game = file.contains("hl.exe");
    QCOMPARE(paths.GameParameters, QStringLiteral("-dev"));
    QCOMPARE(paths.GameExecutable, game ? f.dir.path() + QStringLiteral("/hl.exe") : QString());
    QCOMPARE(paths.MapFilesFolder, f.dir.path() + QStringLiteral("/map"));
    QCOMPARE(paths.WadFilesFolder, f.dir.path() + QStringLiteral("/wad"));
    QCOMPARE(paths.CompiledMapsFolder, f.dir.path() + QStringLiteral("/out"));
}

namespace {

// What a replacement writes into its file.
QByteArray replacedBytes(const QString& way, const QByteArray& bytes)
{
    if (way == QLatin1String("paths file"))
        return bytes + "\r\n\r\n\r\n\r\n\r\n";
    return way == QLatin1String("script") ? bytes + "\r\n" : bytes;
}

#ifdef Q_OS_UNIX
ReplaceStep stopStep;

// Runs a replacement in a child process killed just before the step, as a crash there would stop it.
bool killedBefore(ReplaceStep step, const std::function<bool(QString*)>& replace)
{
    const pid_t child = fork();
    if (child == 0) {
        stopStep = step;
        SetReplaceStepHook([](ReplaceStep reached) {
            if (reached == stopStep)
                raise(SIGKILL);
        });
        replace(nullptr);
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}
#endif

} // namespace

void TestPaths::interruptedReplace_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<QByteArray>("leftover"); // what an earlier crash left under the part file's name
    QTest::addColumn<int>("stop");            // the step the program is killed before; -1 for none

    const std::pair<const char*, const char*> ways[] = {
        {"paths file", kPathsFileName}, {"script", "exec.bat"}, {"copy", "de_x.map"}};
    const std::pair<ReplaceStep, const char*> steps[] = {{ReplaceStep::ClearLeftover, "clearing a leftover"},
                                                         {ReplaceStep::WritePart, "writing the part file"},
                                                         {ReplaceStep::SwapIn, "swapping it in"},
                                                         {ReplaceStep::RemoveOld, "removing the old file"}};
    for (const auto& [way, name] : ways) {
        const auto row = [way = way](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", way, what);
        };
        for (const auto& [step, what] : steps)
            row(what) << way << name << true << QByteArray() << int(step);
        row("first write, killed swapping it in")
            << way << name << false << QByteArray() << int(steps[2].first);
        row("half-written part file left") << way << name << true << QByteArray("half wr") << -1;
        row("earlier file left under the part's name")
            << way << name << true << replacedBytes(way, "earlier") << -1;
        row("part file left, killed again swapping in")
            << way << name << true << QByteArray("half wr") << int(steps[2].first);
    }
}

// Whenever a replace is stopped, the target's name holds the earlier file or the new one, whole, and the
// next replace leaves the new file alone in the folder, whatever was left before.
void TestPaths::interruptedReplace()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(bool, earlierFile);
    QFETCH(QByteArray, leftover);
    QFETCH(int, stop);
    Fixture f;
    const QString target = f.path(name);
    const QString part = target + QStringLiteral(".part");
    const QByteArray earlier = replacedBytes(way, "earlier");
    if (earlierFile)
        f.writeFile(name, earlier);
    if (!leftover.isEmpty())
        f.writeFile(name + QStringLiteral(".part"), leftover);
    const QStringList allowed = {name, name + QStringLiteral(".part")};
    const auto files = [&f] { return QDir(f.dir.path()).entryList(QDir::Files); };

    if (stop >= 0) {
        const ReplaceStep step = ReplaceStep(stop);
        for (int crash = 0; crash < 2; ++crash) { // a second crash leaves no more than the first
            QVERIFY(killedBefore(step, replacement(f, way, name, "new")));
            if (step == ReplaceStep::RemoveOld)
                QCOMPARE(vbc::test::readAll(target), replacedBytes(way, "new"));
            else if (earlierFile)
                QCOMPARE(vbc::test::readAll(target), earlier);
            else
                QVERIFY(!QFile::exists(target));
            for (const QString& file : files())
                QVERIFY2(allowed.contains(file), qPrintable(file));
        }
        if (way == QLatin1String("paths file") && earlierFile) {
            PathSettings paths;
            LoadPaths(f.services.programFolder, paths);
            QCOMPARE(paths.GameParameters, step == ReplaceStep::RemoveOld ? "new" : "earlier");
        }
    }

    QString error;
    QVERIFY2(replacement(f, way, name, "next")(&error), qPrintable(error));
    QCOMPARE(vbc::test::readAll(target), replacedBytes(way, "next"));
    QCOMPARE(files(), QStringList{name});
#else
    QSKIP("stops the replace in a child process");
#endif
}

void TestPaths::failuresGiveSystemReason_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("folder"); // where the file goes, in the temporary folder
    QTest::addColumn<int>("reason");     // the system's error number
    for (const char* way : {"paths file", "script", "copy"}) {
        QTest::addRow("%s: folder is a file", way) << way << "a file" << ENOTDIR;
        QTest::addRow("%s: missing folder", way) << way << "gone" << ENOENT;
        QTest::addRow("%s: file size limit", way) << way << "" << EFBIG;
    }
}

// A failed write gives the file's path and the system's own reason for it.
void TestPaths::failuresGiveSystemReason()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, way);
    QFETCH(QString, folder);
    QFETCH(int, reason);
    Fixture f;
    f.writeFile(QStringLiteral("a file"));
    const QString name = QString::fromLatin1(way == QLatin1String("paths file") ? kPathsFileName : "out.txt");
    const QString target = folder.isEmpty() ? f.path(name) : f.path(folder + QLatin1Char('/') + name);
    if (way == QLatin1String("paths file"))
        f.services.programFolder = QFileInfo(target).path();
    const auto replace =
        replacement(f, way, QDir(f.dir.path()).relativeFilePath(target), QByteArray(4096, 'x'));

    QString error;
    const bool written = underSizeLimit(reason == EFBIG ? 100 : RLIM_INFINITY, replace, &error);

    QVERIFY(!written);
    QCOMPARE(error, target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason)));
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
