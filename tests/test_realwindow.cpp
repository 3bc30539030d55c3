// Starts the built program on a virtual display of its own and closes its window as a user would.
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

using vbc::test::VirtualDisplay;

namespace {

// Windows may vanish between a query and the next request; that is no reason to stop the test.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

QByteArray windowTitle(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    QByteArray title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title = QByteArray(reinterpret_cast<const char*>(data), int(count));
        XFree(data);
    }
    return title;
}

bool hasProperty(Display* display, Window window, const char* property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1, False,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type != None && count > 0;
}

// The top-level windows that are on the screen; without a window manager they are the root's children.
QList<Window> viewableWindows(Display* display)
{
    QList<Window> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found << children[i];
    }
    if (children)
        XFree(children);
    return found;
}

Window viewableWindowTitled(Display* display, const QByteArray& title)
{
    for (Window window : viewableWindows(display)) {
        if (windowTitle(display, window) == title)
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

QByteArray readAll(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

class TestRealWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { XSetErrorHandler(ignoreXError); }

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
        QVERIFY(hasProperty(x, main, "_NET_WM_ICON"));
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
