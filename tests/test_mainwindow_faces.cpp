// The main window with each of the faces common on Linux desktops as the only one installed: it chooses
// its face and size, and every page passes the layout check. Each face runs the layout suite again in a
// process of its own, with a private fontconfig that lists only that face's files and keeps the system's
// rules. A face that is not installed is skipped; one that is installed and not taken fails.
#include "mainwindowsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The files of a face: what fontconfig lists for a pattern, or the files a folder pattern names.
QStringList FaceFiles(const QString& pattern)
{
    if (pattern.startsWith(QLatin1Char('/'))) {
        const QFileInfo glob(pattern);
        QStringList files;
        for (const QFileInfo& file : QDir(glob.path()).entryInfoList({glob.fileName()}, QDir::Files))
            files << file.absoluteFilePath();
        return files;
    }
    QProcess list;
    list.start(QStringLiteral("fc-list"), {pattern, QStringLiteral("file")});
    if (!list.waitForFinished(30000))
        return {};
    QStringList files;
    for (const QString& line :
         QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.trimmed().endsWith(QLatin1Char(':')))
            files << line.trimmed().chopped(1);
    }
    return files;
}

} // namespace

class TestMainWindowFaces : public QObject
{
    Q_OBJECT
private slots:
    void fitsWithEachFace_data();
    void fitsWithEachFace();
};

void TestMainWindowFaces::fitsWithEachFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("pattern"); // of fontconfig, or the files in a folder it does not list
    QTest::addColumn<QString>("package");
    QTest::newRow("DejaVu Sans") << "DejaVu Sans"
                                 << "DejaVu Sans:width=100"
                                 << "fonts-dejavu-core";
    QTest::newRow("DejaVu Sans Condensed") << "DejaVu Sans Condensed"
                                           << "DejaVu Sans Condensed"
                                           << "fonts-dejavu-extra";
    QTest::newRow("Liberation Sans") << "Liberation Sans"
                                     << "Liberation Sans:width=100"
                                     << "fonts-liberation2";
    QTest::newRow("Noto Sans") << "Noto Sans"
                               << "Noto Sans:width=100"
                               << "fonts-noto-core";
    QTest::newRow("Wine's Tahoma") << "Tahoma"
                                   << "/usr/share/wine/fonts/tahoma*.ttf"
                                   << "fonts-wine";
}

void TestMainWindowFaces::fitsWithEachFace()
{
    QFETCH(QString, face);
    QFETCH(QString, pattern);
    QFETCH(QString, package);
    const QStringList files = FaceFiles(pattern);
    if (files.isEmpty())
        QSKIP(qPrintable(
            QStringLiteral("%1 is not installed (bash scripts/deps --test installs %2)").arg(face, package)));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir folder(dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("faces")));
    for (const QString& file : files)
        QVERIFY(QFile::link(file, folder.filePath(QStringLiteral("faces/") + QFileInfo(file).fileName())));
    const QString config = folder.filePath(QStringLiteral("fonts.conf"));
    {
        QFile out(config);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                 "<fontconfig><dir>%1</dir><cachedir>%2</cachedir>"
                                 "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include></fontconfig>\n")
                      .arg(folder.filePath(QStringLiteral("faces")), folder.filePath(QStringLiteral("cache")))
                      .toUtf8());
    }

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    environment.insert(QLatin1String(vbc::test::kFaceVariable), face);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(VBC_LAYOUT_SUITE), {QStringLiteral("controlsFitAndDoNotOverlap"),
                                                 QStringLiteral("chosenSizeIsTheLargestThatFits")});
    QVERIFY(run.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));
    static const QRegularExpression chosen(QStringLiteral("QINFO  : \\S+ (.* at \\d+ px)"));
    for (auto match = chosen.globalMatch(output); match.hasNext();)
        qInfo("%s", qPrintable(match.next().captured(1)));
}

QTEST_GUILESS_MAIN(TestMainWindowFaces)
#include "test_mainwindow_faces.moc"
