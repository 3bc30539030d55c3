#include "files.h"
#include "pathsfile.h"
#include "testsupport.h"

#include <QTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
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
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool written = replace(&error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!written);
    QVERIFY2(error.contains(name), qPrintable(error));
    QCOMPARE(vbc::test::readAll(f.path(name)), old);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{name});
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
