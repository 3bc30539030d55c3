/*
 * Tests the main window's start and end: the paths file fills five boxes before the first show,
 * closing saves them and opens a credits window, and that window ends the program on its timer
 * tick, a click or its own close. Each test builds a Fixture whose services record shown messages
 * and end requests in f.messages and f.ends. The credits window is a top-level widget found by its
 * object name Form6, and cleanup deletes any left so the next test starts with none. The data
 * tables write fixture paths as placeholders that expand() turns into real ones.
 */
#include "testsupport.h"
#include "ui/creditswindow.h"
#include "ui/lifecycle.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace vbc;
using namespace vbc::test;

namespace {

// The five boxes in the order the paths file's lines fill them and are saved: game parameters,
// game executable, then the map, wad and compiled-map folders.
const QStringList kPathBoxes = {"Text5", "Text6", "Text7", "Text8", "Text9"};

QLineEdit* box(QWidget& form, const QString& name)
{
    return test::Find<QLineEdit>(form, name);
}

// Searches every top-level widget and gives the first named Form6 as a CreditsWindow, or null when
// there is none or the cast fails.
CreditsWindow* creditsWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Form6"))
            return qobject_cast<CreditsWindow*>(widget);
    }
    return nullptr;
}

// Closes a shown main window as the user would and gives the credits window that follows.
CreditsWindow* closeToCredits(MainWindow& form)
{
    form.show();
    form.close();
    return creditsWindow();
}

// Stands for the fixture's real paths in the tables: <file>, <folder>, <gone>.
QString expand(QString text, const Fixture& f)
{
    // Works on the copy taken by value; "<gone>" names a path the fixture never creates, so it
    // stands for a line naming nothing.
    return text.replace("<file>", f.path("game/hl.exe"))
        .replace("<folder>", f.path("maps"))
        .replace("<gone>", f.path("deleted"));
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row; each delete takes the window out of
    // topLevelWidgets, so the loop stops once creditsWindow() finds none.
    void cleanup()
    {
        while (CreditsWindow* credits = creditsWindow())
            delete credits;
    }

    void pathsFileFillsBoxesBeforeFirstShow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");

        const QString defaults = "-console -dev -game cstrike";
        // With no paths.dat, the boxes keep their design texts: default parameters in the first,
        // the other four empty.
        QTest::newRow("no file: design texts") << QByteArray() << QStringList{defaults, "", "", "", ""};
        // Blanks around the parameters survive, and every line ends in CRLF.
        QTest::newRow("every line taken, blanks kept")
            << QByteArray("  -game valve  \r\n<file>\r\n<folder>\r\n<folder>\r\n<folder>\r\n")
            << QStringList{"  -game valve  ", "<file>", "<folder>", "<folder>", "<folder>"};
        // An executable or folder line naming a missing path empties its box, while the line
        // naming a real folder stays.
        QTest::newRow("lines naming nothing are dropped")
            << QByteArray("-dev\r\n<gone>\r\n<gone>\r\n<folder>\r\n<gone>\r\n")
            << QStringList{"-dev", "", "", "<folder>", ""};
        // The executable box drops a path naming a folder, while the third box keeps one naming a
        // file.
        QTest::newRow("executable naming a folder, folder naming a file")
            << QByteArray("-dev\r\n<folder>\r\n<file>\r\n\r\n\r\n")
            << QStringList{"-dev", "", "<file>", "", ""};
        // An empty first line clears even the default parameters.
        QTest::newRow("empty first line empties the parameters")
            << QByteArray("\r\n\r\n\r\n\r\n\r\n") << QStringList{"", "", "", "", ""};
        // A two-line file fills only the first two boxes; the rest keep their design texts.
        QTest::newRow("short file keeps the rest")
            << QByteArray("-dev\r\n<file>\r\n") << QStringList{"-dev", "<file>", "", "", ""};
    }

    void pathsFileFillsBoxesBeforeFirstShow()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        Fixture f;
        f.writeFile("game/hl.exe");
        f.makeFolder("maps");
        // A null array means no file at all, unlike the row of empty lines, whose data is not
        // null.
        if (!file.isNull())
            f.writeFile("paths.dat", expand(QString::fromUtf8(file), f).toUtf8());

        MainWindow form(f.services);
        // The boxes are checked while the window was never shown, so loading has to happen in the
        // constructor.
        QVERIFY(!form.isVisible());
        for (int i = 0; i < kPathBoxes.size(); ++i) {
            QLineEdit* edit = box(form, kPathBoxes[i]);
            QVERIFY(edit);
            QCOMPARE(edit->text(), expand(expected[i], f));
        }
    }

    void closingSavesPathsAndShowsCredits_data()
    {
        QTest::addColumn<QStringList>("texts"); // empty: the boxes are left as loaded
        QTest::addColumn<QByteArray>("written");

        // Unchanged boxes are saved as the design texts, five lines each ending in CRLF.
        QTest::newRow("nothing changed")
            << QStringList() << QByteArray("-console -dev -game cstrike\r\n\r\n\r\n\r\n\r\n");
        // Texts are saved as typed: no trimming and no check that the paths exist.
        QTest::newRow("edited, untrimmed and unchecked")
            << QStringList{" -game valve ", "C:\\no\\hl.exe", "", " D:\\maps ", "x"}
            << QByteArray(" -game valve \r\nC:\\no\\hl.exe\r\n\r\n D:\\maps \r\nx\r\n");
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << QByteArray("\r\n\r\n\r\n\r\n\r\n");
    }

    void closingSavesPathsAndShowsCredits()
    {
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, written);
        Fixture f;
        MainWindow form(f.services);
        for (int i = 0; i < texts.size(); ++i) {
            QLineEdit* edit = box(form, kPathBoxes[i]);
            QVERIFY(edit);
            edit->setText(texts[i]);
        }
        form.show();
        // Waits for exposure so close() acts on a window really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // close() returning true means the close was accepted.
        QVERIFY(form.close());

        QCOMPARE(readAll(f.path("paths.dat")), written);
        QVERIFY(!form.isVisible());
        CreditsWindow* credits = creditsWindow();
        QVERIFY(credits);
        QVERIFY(credits->isVisible());
        // The credits window is a frameless tool window of 599 by 257 pixels whose 5000 ms timer
        // is already running.
        QVERIFY(credits->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(credits->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(credits->size(), QSize(599, 257));
        FIND(timer, QTimer, *credits, "Timer1");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5000);
        // A successful save shows no message, and closing the main window alone ends nothing.
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.ends, 0);
        // The main window's close must not end the run before the credits window does.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
    }

    // The credits window is built directly, without the close path, so its timer must still be
    // idle; the main window is there only to give the program's font.
    void creditsWindowLooks()
    {
        Fixture f;
        const MainWindow form(f.services);
        CreditsWindow credits;
        QCOMPARE(credits.palette().color(QPalette::Window), QColor(0, 255, 255));
        // Centres are compared with a two-pixel tolerance for rounding.
        const QPoint offCentre =
            credits.geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2, "not centred on the screen");
        FIND(frame, QWidget, credits, "Frame1");
        FIND(image, QWidget, credits, "Image1");
        QCOMPARE(frame->geometry().top(), 0);
        QCOMPARE(frame->geometry().left(), 8);
        // QRect::bottom() is top plus height minus 1, hence the extra 1: with a height of 257 and
        // a bottom of 248 the margin is 8.
        QCOMPARE(credits.height() - frame->geometry().bottom() - 1, 8);
        QCOMPARE(image->size(), QSize(568, 127));
        QVERIFY(!image->isEnabled());
        // Disabled, yet drawn in its own colours: the banner's corner, not a greyed one.
        const QImage banner(":/vbc/banner.png");
        // The 600 by 135 banner is drawn into the 568 by 127 picture, so one corner pixel is
        // compared with a tolerance of 12 summed over the channels.
        QCOMPARE(banner.size(), QSize(600, 135));
        const QColor drawn = image->grab().toImage().pixelColor(3, 3);
        const QColor expected = banner.pixelColor(3, 3);
        QVERIFY2(qAbs(drawn.red() - expected.red()) + qAbs(drawn.green() - expected.green()) +
                         qAbs(drawn.blue() - expected.blue()) <
                     12,
                 qPrintable(drawn.name() + " drawn for " + expected.name()));
        for (const char* name : {"Label1", "Label2", "Label3"}) {
            FIND(label, QLabel, credits, name);
            QVERIFY(label->text().size() > 10);
            QVERIFY(label->font().bold());
            // The program's one face, at the size of the classic face these lines had: 9.75 points.
            QCOMPARE(label->font().family(), form.font().family());
            // 9.75 points at 96 dots per inch is 9.75 × 96 / 72 = 13 pixels.
            QCOMPARE(label->font().pixelSize(), 13);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        }
        FIND(timer, QTimer, credits, "Timer1");
        QVERIFY(!timer->isActive());
    }

    void programEndsOnFirstTick()
    {
        Fixture f;
        MainWindow form(f.services);
        form.show();
        QElapsedTimer clock;
        // The clock starts before the close, so the elapsed time covers the credits window's whole
        // wait.
        clock.start();
        form.close();
        CreditsWindow* credits = creditsWindow();
        QVERIFY(credits);
        QSignalSpy ended(credits, &CreditsWindow::endRequested);

        // Not before the tick; after it, as late as a busy machine makes it.
        QVERIFY(ended.wait(60000));
        // The lower bound sits 100 ms under the 5000 ms interval, while the 60-second wait allows
        // a slow machine.
        QVERIFY2(clock.elapsed() >= 4900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.ends, 1);
        FIND(timer, QTimer, *credits, "Timer1");
        // The timer stops after its first tick, so the program is asked to end once.
        QVERIFY(!timer->isActive());
    }

    void programEndsOnClick_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("offset"); // from the target's top left; (-1, -1) for its centre

        // The margin point lies outside every child, the frame point in the frame's own edge, and
        // the others at their widget's centre.
        QTest::newRow("window margin") << "Form6" << QPoint(3, 200);
        QTest::newRow("frame") << "Frame1" << QPoint(3, 3);
        QTest::newRow("picture") << "Image1" << QPoint(-1, -1);
        QTest::newRow("credit line") << "Label2" << QPoint(-1, -1);
    }

    void programEndsOnClick()
    {
        QFETCH(QString, target);
        QFETCH(QPoint, offset);
        Fixture f;
        MainWindow form(f.services);
        CreditsWindow* credits = closeToCredits(form);
        QVERIFY(credits);
        QVERIFY(QTest::qWaitForWindowExposed(credits));
        QWidget* widget = target == "Form6" ? credits : Find(*credits, target);
        QVERIFY(widget);
        // (-1, -1) picks the centre: for the 568 by 127 picture, rect().center() is (283, 63).
        const QPoint local = offset == QPoint(-1, -1) ? widget->rect().center() : offset;
        // Checks the point really lands on the target; on the window's margin there is no child,
        // so childAt gives null.
        QCOMPARE(credits->childAt(widget->mapTo(credits, local)), widget == credits ? nullptr : widget);

        // Through the window, as a real click arrives, so the picture's clicks must reach the frame.
        QTest::mouseClick(credits->windowHandle(), Qt::LeftButton, {}, widget->mapTo(credits, local));

        QCOMPARE(f.ends, 1);
        // The paths file was written by the main window's close before the click ended the
        // program.
        QVERIFY(QFile::exists(f.path("paths.dat")));
    }

    void closingTheCreditsWindowEndsTheProgram()
    {
        Fixture f;
        MainWindow form(f.services);
        CreditsWindow* credits = closeToCredits(form);
        QVERIFY(credits);
        credits->close();
        QCOMPARE(f.ends, 1);
    }

    void failedSaveIsReportedAndCreditsStillShow()
    {
        Fixture f;
        // The program folder is a file, so writing paths.dat beneath it must fail.
        const QString notAFolder = f.writeFile("program");
        // Same services as the fixture's except for the program folder, given in the member order
        // of Services.
        Services services{notAFolder,    f.launcher,        f.messages,
                          f.fileDialogs, f.services.notify, f.services.endProgram};
        MainWindow form(services);
        form.show();

        form.close();

        // Exactly one message, naming the full path that could not be written; the credits window
        // still shows and nothing ends.
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY2(f.messages.shown[0].contains(notAFolder + QDir::separator() + "paths.dat"),
                 qPrintable(f.messages.shown[0]));
        QVERIFY(creditsWindow());
        QVERIFY(creditsWindow()->isVisible());
        QCOMPARE(f.ends, 0);
    }
};

// QTEST_MAIN makes the QApplication that topLevelWidgets() and the windows need.
QTEST_MAIN(TestLifecycle)
#include "test_lifecycle.moc"
