// Starts the built program on a virtual display of its own and closes its window as a user would.
#include "testsupport.h"
#include "xsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vbc::test;

namespace {

// The top-level windows that are on the screen; without a window manager they are the root's children.
QList<Window> viewableWindows(Display* display)
{
    QList<Window> found;
    for (const Window child : Children(display, DefaultRootWindow(display))) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable)
            found << child;
    }
    return found;
}

Window viewableWindowTitled(Display* display, const QByteArray& title)
{
    for (Window window : viewableWindows(display)) {
        if (WindowTitle(display, window) == title)
            return window;
    }
    return 0;
}

Window viewableWindowSized(Display* display, int width, int height)
{
    for (Window window : viewableWindows(display)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) && attributes.width == width &&
            attributes.height == height)
            return window;
    }
    return 0;
}

QSize clientSize(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    return {attributes.width, attributes.height};
}

bool acceptsDeleteRequest(Display* display, Window window)
{
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        for (int i = 0; i < count; ++i)
            found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

// What a window manager sends when the user presses the close box.
void requestClose(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace

class TestRealWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { XSetErrorHandler(IgnoreXError); }

    void windowOpensAndClosesAsAUserSeesIt()
    {
        VirtualDisplay screen;
        QVERIFY2(screen.start(), "Xvfb could not be started (bash scripts/deps --test installs it)");

        // A copy in a folder of its own, so that its paths file lands there and not in the build tree.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = QDir(folder.path()).filePath("velmora-batch-compiler");
        QVERIFY(QFile::copy(QStringLiteral(VBC_PROGRAM), program));
        const QString pathsFile = QDir(folder.path()).filePath("paths.dat");
        // Loaded at start-up and written back unchanged at exit.
        const QByteArray paths =
            "-dev -game valve \r\n\r\n" + QDir::toNativeSeparators(folder.path()).toUtf8() + "\r\n\r\n\r\n";
        {
            QFile out(pathsFile);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(paths);
        }

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", screen.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.setWorkingDirectory(folder.path());
        run.start(program, {});
        QVERIFY(run.waitForStarted(5000));

        std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(qPrintable(screen.name())));
        QVERIFY(display);
        Display* x = display.get();

        Window main = 0;
        QTRY_VERIFY_WITH_TIMEOUT((main = viewableWindowTitled(x, "Velmora Batch Compiler Tool")) != 0, 15000);
        QCOMPARE(clientSize(x, main), QSize(885, 653));
        QVERIFY(HasProperty(x, main, "_NET_WM_ICON"));
        QVERIFY(acceptsDeleteRequest(x, main));
        QFile::remove(pathsFile);

        QElapsedTimer clock;
        clock.start();
        requestClose(x, main);

        QTRY_VERIFY_WITH_TIMEOUT(viewableWindowSized(x, 599, 257) != 0, 3000);
        QVERIFY(viewableWindowTitled(x, "Velmora Batch Compiler Tool") == 0);
        QCOMPARE(readAll(pathsFile), paths);

        QVERIFY2(run.waitForFinished(int(qMax<qint64>(0, 6000 - clock.elapsed()))),
                 "still running six seconds after the close");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        // The credits window ends the run on its timer, not the main window's close.
        QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestRealWindow)
#include "test_realwindow.moc"
