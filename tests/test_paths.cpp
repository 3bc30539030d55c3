#include "killedsave.h"
#include "persistence/pathsfile.h"
#include "platform/files.h"
#include "testsupport.h"

#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#undef CopyFile // the system's name for CopyFileW, not the program's own
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::Replacement;
#ifdef Q_OS_UNIX
using vbc::test::KilledBefore;
#endif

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
    void brokenLastLetter_data();
    void brokenLastLetter();
    void onlyTheHeadIsRead_data();
    void onlyTheHeadIsRead();
    void notRegularFilesRefused_data();
    void notRegularFilesRefused();
    void folderTargetsRefused_data();
    void folderTargetsRefused();
};

void TestPaths::noFileKeepsDefaults()
{
    Fixture f;
    CompileSettings paths;
    LoadPaths(f.services.programFolder, paths);
    QCOMPARE(paths.GameParameters, QStringLiteral("-console -dev -game cstrike"));
    QVERIFY(paths.GameExecutable.isEmpty() && paths.MapFilesFolder.isEmpty() &&
            paths.WadFilesFolder.isEmpty() && paths.CompiledMapsFolder.isEmpty());
}

void TestPaths::roundTrip()
{
    Fixture f;
    CompileSettings saved;
    saved.GameParameters = QStringLiteral("  -game \"valve\"  ");
    saved.GameExecutable = f.writeFile(QStringLiteral("Jeux Vidéo/hl.exe"));
    saved.MapFilesFolder = f.makeFolder(QStringLiteral("cartes à compiler"));
    saved.WadFilesFolder = f.makeFolder(QStringLiteral("Текстуры"));
    saved.CompiledMapsFolder = f.makeFolder(QStringLiteral("maps out"));
    QString error;
    QVERIFY2(SavePaths(f.services.programFolder, saved, &error), qPrintable(error));

    CompileSettings loaded;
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

    CompileSettings paths;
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
    CompileSettings paths;
    paths.GameParameters = parameters;
    QVERIFY(SavePaths(f.services.programFolder, paths, nullptr));
    QCOMPARE(vbc::test::readAll(pathsFile(f)), bytes);
}

void TestPaths::codePageOrUtf8_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("windows1252"); // empty where that code page lacks a letter
    QTest::newRow("Western letters") << "Jeux Vidéo" << QByteArray("Jeux Vid\xC3\xA9o")
                                     << QByteArray("Jeux Vid\xE9o");
    QTest::newRow("Cyrillic wad folder")
        << "Текстуры" << QByteArray("\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82\xD1\x83\xD1\x80\xD1\x8B")
        << QByteArray();
}

// Earlier versions wrote the system code page, and such files must keep loading: the file stays in it
// wherever it carries every letter, and is otherwise UTF-8 behind a byte-order mark. Linux's is UTF-8;
// the Windows suite runs in Windows-1252.
void TestPaths::codePageOrUtf8()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, windows1252);
    Fixture f;
    CompileSettings saved;
    saved.GameParameters = folder;
    saved.WadFilesFolder = f.makeFolder(folder);
    QVERIFY(SavePaths(f.services.programFolder, saved, nullptr));

    // The temporary folder's own name is plain ASCII, the same in either.
    const QByteArray temporary =
        QDir::toNativeSeparators(f.dir.path()).toLatin1() + QDir::separator().toLatin1();
    const auto file = [&temporary](const QByteArray& name) {
        return name + "\r\n\r\n\r\n" + temporary + name + "\r\n\r\n";
    };
#ifdef Q_OS_WIN
    if (GetACP() != 1252)
        QSKIP("the system code page here is not Windows-1252");
    const QByteArray expected = windows1252.isEmpty() ? "\xEF\xBB\xBF" + file(utf8) : file(windows1252);
#else
    const QByteArray expected = file(utf8);
#endif
    QCOMPARE(vbc::test::readAll(pathsFile(f)), expected);
    CompileSettings loaded;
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
    CompileSettings paths;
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
Replacement replacement(const Fixture& f, const QString& way, const QString& name, const QByteArray& bytes)
{
    if (way == QLatin1String("paths file")) {
        CompileSettings paths;
        paths.GameParameters = QString::fromLatin1(bytes);
        return [&f, paths](QString* error, const BeforeStep& beforeStep) {
            return SavePaths(f.services.programFolder, paths, error, beforeStep);
        };
    }
    if (way == QLatin1String("script")) {
        return [target = f.path(name), bytes](QString* error, const BeforeStep& beforeStep) {
            return WriteTextLines(target, {QString::fromLatin1(bytes)}, error, Sync::Lazily, CodePage::System,
                                  beforeStep);
        };
    }
    return [source = f.writeFile(QStringLiteral("source/new.map"), bytes),
            target = f.path(name)](QString* error, const BeforeStep& beforeStep) {
        return CopyFile(source, target, error, beforeStep);
    };
}

#ifdef Q_OS_UNIX
// Runs a replacement with the file size limited for the time, so that a write fails half way.
bool underSizeLimit(rlim_t limit, const Replacement& replace, QString* error)
{
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = std::min(limit, saved.rlim_cur);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = replace(error, {});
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
    QTest::newRow("map copy, 255-byte name") << "copy" << QString(251, u'm') + ".map";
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
        QVERIFY2(replacement(f, way, name, bytes)(&error, {}), qPrintable(error));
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

    CompileSettings paths;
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

} // namespace

void TestPaths::interruptedReplace_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("part"); // the part file's name
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<QByteArray>("leftover"); // what an earlier crash left under the part file's name
    QTest::addColumn<int>("stop");            // the step the program is killed before; -1 for none

    // Names of up to 255 bytes leave no room for ".part", which then stands in place of the last letters,
    // never in the middle of one.
    const QString letters = QStringLiteral("x") + QString(125, QChar(0xE9)); // 251 bytes in UTF-8
    const struct
    {
        const char* label;
        const char* way;
        QString name;
        QString part;
    } ways[] = {
        {"paths file", "paths file", kPathsFileName, kPathsFileName + QStringLiteral(".part")},
        {"script", "script", "exec.bat", "exec.bat.part"},
        {"copy", "copy", "de_x.map", "de_x.map.part"},
        {"copy, 251-byte name", "copy", QString(247, u'm') + ".map", QString(247, u'm') + ".ma.part"},
        {"script, 255-byte name", "script", QString(251, u'e') + ".bat", QString(250, u'e') + ".part"},
        {"copy, 255-byte name of two-byte letters", "copy", letters + ".map", letters.chopped(1) + ".part"},
    };
    const std::pair<ReplaceStep, const char*> steps[] = {{ReplaceStep::ClearLeftover, "clearing a leftover"},
                                                         {ReplaceStep::WritePart, "writing the part file"},
                                                         {ReplaceStep::SwapIn, "swapping it in"},
                                                         {ReplaceStep::RemoveOld, "removing the old file"}};
    for (const auto& [label, way, name, part] : ways) {
        const auto row = [&, label = label, way = way, name = name,
                          part = part](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", label, what) << way << name << part;
        };
        for (const auto& [step, what] : steps)
            row(what) << true << QByteArray() << int(step);
        row("first write, killed swapping it in") << false << QByteArray() << int(steps[2].first);
        row("half-written part file left") << true << QByteArray("half wr") << -1;
        row("earlier file left under the part's name") << true << replacedBytes(way, "earlier") << -1;
        row("part file left, killed again swapping in")
            << true << QByteArray("half wr") << int(steps[2].first);
    }
}

// Whenever a replace is stopped, the target's name holds the earlier file or the new one, whole, and the
// next replace leaves the new file alone in the folder, whatever was left before.
void TestPaths::interruptedReplace()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(QString, part);
    QFETCH(bool, earlierFile);
    QFETCH(QByteArray, leftover);
    QFETCH(int, stop);
    Fixture f;
    const QString target = f.path(name);
    const QByteArray earlier = replacedBytes(way, "earlier");
    if (earlierFile)
        f.writeFile(name, earlier);
    if (!leftover.isEmpty())
        f.writeFile(part, leftover);
    const QStringList allowed = {name, part};
    const auto files = [&f] { return QDir(f.dir.path()).entryList(QDir::Files); };

    if (stop >= 0) {
        const ReplaceStep step = ReplaceStep(stop);
        for (int crash = 0; crash < 2; ++crash) { // a second crash leaves no more than the first
            QVERIFY(KilledBefore(step, replacement(f, way, name, "new")));
            if (step == ReplaceStep::SwapIn)
                QVERIFY(QFile::exists(f.path(part)));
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
            CompileSettings paths;
            LoadPaths(f.services.programFolder, paths);
            QCOMPARE(paths.GameParameters, step == ReplaceStep::RemoveOld ? "new" : "earlier");
        }
    }

    QString error;
    QVERIFY2(replacement(f, way, name, "next")(&error, {}), qPrintable(error));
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
    QTest::addColumn<QString>("name");   // the file's name where the way does not fix it
    QTest::addColumn<int>("reason");     // the system's error number
    const QString name = QStringLiteral("out.txt");
    for (const char* way : {"paths file", "script", "copy"}) {
        QTest::addRow("%s: folder is a file", way) << way << "a file" << name << ENOTDIR;
        QTest::addRow("%s: missing folder", way) << way << "gone" << name << ENOENT;
        QTest::addRow("%s: file size limit", way) << way << "" << name << EFBIG;
    }
    for (const char* way : {"script", "copy"})
        QTest::addRow("%s: name of 256 bytes", way)
            << way << "" << QString(252, u'n') + ".map" << ENAMETOOLONG;
}

// A failed write gives the file's path and the system's own reason for it.
void TestPaths::failuresGiveSystemReason()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, way);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(int, reason);
    Fixture f;
    f.writeFile(QStringLiteral("a file"));
    if (way == QLatin1String("paths file"))
        name = QString::fromLatin1(kPathsFileName);
    const QString target = folder.isEmpty() ? f.path(name) : f.path(folder + QLatin1Char('/') + name);
    if (way == QLatin1String("paths file"))
        f.services.programFolder = QFileInfo(target).path();
    const auto replace =
        replacement(f, way, QDir(f.dir.path()).relativeFilePath(target), QByteArray(4096, 'x'));

    QString error;
    const bool written = underSizeLimit(reason == EFBIG ? 100 : RLIM_INFINITY, replace, &error);

    QVERIFY(!written);
    QCOMPARE(error, target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason)));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"a file"}); // no part file left
#else
    QSKIP("needs a file size limit");
#endif
}

void TestPaths::brokenLastLetter_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("parameters"); // as read
    QTest::addColumn<bool>("inCodePage"); // written in the system code page rather than UTF-8 behind a mark
    const QString broken(1, QChar::ReplacementCharacter);
    QTest::newRow("first of three bytes, no line end")
        << QByteArray("-console\xEF") << "-console" + broken << true;
    QTest::newRow("two of three bytes, no line end")
        << QByteArray("-console\xE2\x82") << "-console" + broken + broken << true;
    QTest::newRow("first of three bytes, then the line end")
        << QByteArray("-console\xEF\r\n") << "-console" + broken << true;
    QTest::newRow("after a byte-order mark, no line end")
        << QByteArray("\xEF\xBB\xBF-dev \xD0") << "-dev " + broken << false;
}

// A letter cut short by the end of the file is read as the replacement character, as one cut short
// anywhere else is; nothing is dropped.
void TestPaths::brokenLastLetter()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, parameters);
    QFETCH(bool, inCodePage);
    if (inCodePage && EncodeIn(CodePage::System, QStringLiteral("\u00e9")) != QByteArray("\xC3\xA9"))
        QSKIP("the system code page is not UTF-8: every byte is a letter of its own");
    Fixture f;
    writePaths(f, file);
    QCOMPARE(ReadTextLines(pathsFile(f)), QStringList{parameters});
    CompileSettings paths;
    LoadPaths(f.services.programFolder, paths);
    QCOMPARE(paths.GameParameters, parameters);
}

namespace {

// The most memory the test has held so far; 0 where the system does not tell.
long peakMemoryKB()
{
#ifdef Q_OS_LINUX
    struct rusage usage
    {
    };
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
#else
    return 0;
#endif
}

} // namespace

void TestPaths::onlyTheHeadIsRead_data()
{
    QTest::addColumn<bool>("padded");     // the first line padded to put the fifth line's end where told
    QTest::addColumn<qint64>("fifthEnd"); // where the fifth line's end falls, in bytes past the limit
    QTest::addColumn<qint64>("tail");     // bytes after the fifth line, without a line end
    QTest::addColumn<bool>("firstTaken");
    QTest::addColumn<bool>("fifthTaken");
    QTest::newRow("five lines, then 256 MB without a line end")
        << false << qint64(0) << (qint64(1) << 28) << true << true;
    QTest::newRow("fifth line ends with the limit") << true << qint64(0) << qint64(0) << true << true;
    QTest::newRow("fifth line's CR at the limit, its LF past it")
        << true << qint64(1) << qint64(0) << true << true;
    QTest::newRow("fifth line cut by the limit") << true << qint64(4) << qint64(0) << true << false;
    QTest::newRow("first line longer than the limit")
        << true << kPathsFileReadLimit << qint64(0) << false << false;
}

// However large the file, its first lines load as from a small one; a line cut by the limit is not
// taken for a shorter one, and then neither are the lines after it.
void TestPaths::onlyTheHeadIsRead()
{
    QFETCH(bool, padded);
    QFETCH(qint64, fifthEnd);
    QFETCH(qint64, tail);
    QFETCH(bool, firstTaken);
    QFETCH(bool, fifthTaken);
    Fixture f;
    f.writeFile(QStringLiteral("hl.exe"));
    for (const char* folder : {"map", "wad", "out", "o"}) // "o" is what a cut "out" would read as
        f.makeFolder(QString::fromLatin1(folder));
    const QByteArray rest =
        f.inFolder(QStringLiteral("\r\n%1/hl.exe\r\n%1/map\r\n%1/wad\r\n%1/out\r\n")).toUtf8();
    QByteArray first = "-dev";
    if (padded)
        first.append(kPathsFileReadLimit + fifthEnd - rest.size() - first.size(), ' ');
    const QString file = f.writeFile(QString::fromLatin1(kPathsFileName), first + rest);
    QFile grown(file);
    QVERIFY(grown.resize(grown.size() + tail)); // a sparse tail of zero bytes: nothing on the disk

    CompileSettings paths;
    const long peakBefore = peakMemoryKB();
    LoadPaths(f.services.programFolder, paths);
    QVERIFY2(peakMemoryKB() - peakBefore < 64 * 1024, "the whole file was read");
    QCOMPARE(paths.GameParameters,
             firstTaken ? QString::fromLatin1(first) : QString::fromLatin1(kStartGameParameters));
    QCOMPARE(paths.GameExecutable, firstTaken ? f.dir.path() + QStringLiteral("/hl.exe") : QString());
    QCOMPARE(paths.WadFilesFolder, firstTaken ? f.dir.path() + QStringLiteral("/wad") : QString());
    QCOMPARE(paths.CompiledMapsFolder, fifthTaken ? f.dir.path() + QStringLiteral("/out") : QString());
}

namespace {

#ifdef Q_OS_UNIX
// Makes a named pipe or a socket in the folder.
bool makeSpecial(const QString& kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return mkfifo(name.constData(), 0600) == 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = sock >= 0 && bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (sock >= 0)
        close(sock); // the socket file stays
    return bound;
}
#endif

} // namespace

void TestPaths::notRegularFilesRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source"); // %1 stands for the temporary folder
    QTest::addColumn<QString>("what");   // as the message says it
    QTest::newRow("folder") << "folder"
                            << "%1/in/maps.map"
                            << "a folder, not a file";
    QTest::newRow("named pipe without a writer") << "pipe"
                                                 << "%1/in/pipe.map"
                                                 << "a named pipe, not a regular file";
    QTest::newRow("link to a named pipe") << "link to pipe"
                                          << "%1/in/link.map"
                                          << "a named pipe, not a regular file";
    QTest::newRow("socket") << "socket"
                            << "%1/in/socket.map"
                            << "a socket, not a regular file";
    QTest::newRow("character device") << "device"
                                      << "/dev/zero"
                                      << "a character device, not a regular file";
}

// A source map, or a paths file, that is not a regular file is refused at once, saying what it is; a named
// pipe is never waited on. The earlier copy stays as it was.
void TestPaths::notRegularFilesRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, what);
    Fixture f;
    source = f.inFolder(source);
#ifdef Q_OS_UNIX
    f.makeFolder(QStringLiteral("in"));
    const QString pipe = f.path(QStringLiteral("in/pipe.map"));
    if (kind == QLatin1String("folder"))
        f.makeFolder(QStringLiteral("in/maps.map"));
    else if (kind == QLatin1String("pipe") || kind == QLatin1String("link to pipe"))
        QVERIFY(makeSpecial(QStringLiteral("pipe"), pipe));
    else if (kind == QLatin1String("socket") && !makeSpecial(kind, source))
        QSKIP("no socket could be made here");
    if (kind == QLatin1String("link to pipe"))
        QVERIFY(QFile::link(pipe, source));
#else
    if (kind != QLatin1String("folder"))
        QSKIP("named pipes, sockets and devices are not files on Windows");
    f.makeFolder(QStringLiteral("in/maps.map"));
#endif
    const QString copy = f.writeFile(QStringLiteral("de_x.map"), "earlier");

    // Both run aside, so that a wait on the pipe fails the test rather than holding it.
    QString error;
    QStringList lines{"not read"};
    auto opened = std::async(std::launch::async, [&] {
        lines = ReadTextLines(source);
        return CopyFile(source, copy, &error);
    });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
#ifdef Q_OS_UNIX
        for (int i = 0; i < 2; ++i) // a writer lets a waiting open go on
            close(open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
#endif
        opened.wait();
        QFAIL("waited on the named pipe");
    }
    QVERIFY(!opened.get());
    QCOMPARE(error, QDir::toNativeSeparators(source) + QStringLiteral(": ") + what);
    QCOMPARE(lines, QStringList());
    QCOMPARE(vbc::test::readAll(copy), QByteArray("earlier"));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"de_x.map"});
}

void TestPaths::folderTargetsRefused_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link"); // a symbolic link to the folder, rather than the folder itself
    const std::pair<const char*, QString> ways[] = {
        {"paths file", kPathsFileName}, {"script", "exec.bat"}, {"copy", "de_x.map"}};
    for (const auto& [way, name] : ways) {
        QTest::addRow("%s: a folder", way) << way << name << false;
        QTest::addRow("%s: a link to a folder", way) << way << name << true;
    }
}

// A folder in the target's place, or a link to one, is refused with a message before anything is written:
// the folder, its mode and what it holds stay as they were, and so does the link.
void TestPaths::folderTargetsRefused()
{
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(bool, link);
    Fixture f;
    const QString folder = f.makeFolder(link ? QStringLiteral("real") : name);
    f.writeFile(QDir(f.dir.path()).relativeFilePath(folder) + QStringLiteral("/kept.txt"), "kept");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    QVERIFY(QFile::setPermissions(folder, mode));
    const QString target = f.path(name);
#ifdef Q_OS_WIN
    if (link)
        QSKIP("QFile::link makes a shortcut file on Windows, not a symbolic link");
#endif
    if (link && !QFile::link(folder, target))
        QSKIP("this system made no symbolic link to a folder");

    QString error;
    QVERIFY(!replacement(f, way, name, "new")(&error, {}));
    QCOMPARE(error, target + (link ? QStringLiteral(": a symbolic link to a folder, not a file")
                                   : QStringLiteral(": a folder, not a file")));
    QCOMPARE(QFileInfo(target).isSymLink(), link);
    if (link)
        QCOMPARE(QFileInfo(target).symLinkTarget(), QFileInfo(folder).absoluteFilePath());
#ifdef Q_OS_UNIX
    QCOMPARE(QFile::permissions(folder), mode);
#endif
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"kept.txt"});
    QCOMPARE(vbc::test::readAll(folder + QStringLiteral("/kept.txt")), QByteArray("kept"));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList()); // no part file
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
