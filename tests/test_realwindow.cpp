// Starts the built program, on Linux on a virtual display of its own, and closes its window as a user
// would.
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include "xsupport.h"
#endif

using namespace vbc::test;

namespace {

// How long each step may take on a busy machine, under Wine too; a step that never comes fails at it.
constexpr int kCeiling = 60000;

#ifdef Q_OS_WIN
// The program's windows as Windows shows them: the test runs on the desktop the program opens on.
class Desk
{
public:
    using Handle = HWND;

    bool open() { return true; }
    QProcessEnvironment environment() const { return QProcessEnvironment::systemEnvironment(); }

    Handle titled(const QByteArray& title) const
    {
        return find([&](HWND window) {
            wchar_t text[512];
            const int length = GetWindowTextW(window, text, 512);
            return QString::fromWCharArray(text, length).toUtf8() == title;
        });
    }
    Handle sized(int width, int height) const
    {
        return find([&](HWND window) { return clientSize(window) == QSize(width, height); });
    }
    QSize clientSize(Handle window) const
    {
        RECT client;
        return GetClientRect(window, &client) ? QSize(client.right, client.bottom) : QSize();
    }
    // A close box on its title bar.
    bool acceptsClose(Handle window) const { return GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU; }
    // What the close box sends.
    void requestClose(Handle window) const { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

private:
    template <typename Test> static HWND find(Test test)
    {
        struct Search
        {
            Test& test;
            HWND found = nullptr;
        } search{test};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                if (IsWindowVisible(window) && s->test(window)) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
};

QString programFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora-batch-compiler.exe");
}
#else
// The program's windows on a virtual display of their own, through Xlib.
class Desk
{
public:
    using Handle = Window;

    bool open()
    {
        XSetErrorHandler(IgnoreXError);
        if (!m_server.start())
            return false;
        m_display.reset(XOpenDisplay(qPrintable(m_server.name())));
        return m_display != nullptr;
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_server.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }

    Handle titled(const QByteArray& title) const
    {
        for (Window window : viewable()) {
            if (WindowTitle(x(), window) == title)
                return window;
        }
        return 0;
    }
    Handle sized(int width, int height) const
    {
        for (Window window : viewable()) {
            if (clientSize(window) == QSize(width, height))
                return window;
        }
        return 0;
    }
    QSize clientSize(Handle window) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x(), window, &attributes))
            return {};
        return {attributes.width, attributes.height};
    }
    bool hasIcon(Handle window) const { return HasProperty(x(), window, "_NET_WM_ICON"); }
    bool acceptsClose(Handle window) const
    {
        Atom* protocols = nullptr;
        int count = 0;
        bool found = false;
        if (XGetWMProtocols(x(), window, &protocols, &count)) {
            const Atom deleteWindow = XInternAtom(x(), "WM_DELETE_WINDOW", False);
            for (int i = 0; i < count; ++i)
                found = found || protocols[i] == deleteWindow;
            XFree(protocols);
        }
        return found;
    }
    // What a window manager sends when the user presses the close box.
    void requestClose(Handle window) const
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(x(), "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x(), window, False, NoEventMask, &event);
        XFlush(x());
    }

private:
    Display* x() const { return m_display.get(); }
    // The top-level windows that are on the screen; without a window manager they are the root's children.
    QList<Window> viewable() const
    {
        QList<Window> found;
        for (const Window child : Children(x(), DefaultRootWindow(x()))) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x(), child, &attributes) && attributes.map_state == IsViewable)
                found << child;
        }
        return found;
    }

    VirtualDisplay m_server;
    std::unique_ptr<Display, DisplayCloser> m_display;
};

QString programFile()
{
    return QStringLiteral(VBC_PROGRAM);
}
#endif

} // namespace

class TestRealWindow : public QObject
{
    Q_OBJECT
private slots:
    void windowOpensAndClosesAsAUserSeesIt()
    {
        Desk screen;
        QVERIFY2(screen.open(), "Xvfb could not be started (bash scripts/deps --test installs it)");

        // A copy in a folder of its own, so that its paths file lands there and not in the build tree.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = QDir(folder.path()).filePath(QFileInfo(programFile()).fileName());
        QVERIFY2(QFile::copy(programFile(), program), qPrintable(programFile()));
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
        run.setProcessEnvironment(screen.environment());
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.setWorkingDirectory(folder.path());
        run.start(program, {});
        QVERIFY(run.waitForStarted(kCeiling));

        Desk::Handle main = {};
        QTRY_VERIFY_WITH_TIMEOUT((main = screen.titled("Velmora Batch Compiler Tool")) != Desk::Handle{},
                                 kCeiling);
        QCOMPARE(screen.clientSize(main), QSize(885, 653));
#ifndef Q_OS_WIN
        // Under Wine here, WM_GETICON from another process found no icon on the window: Linux only.
        QVERIFY(screen.hasIcon(main));
#endif
        QVERIFY(screen.acceptsClose(main));
        QFile::remove(pathsFile);

        QElapsedTimer clock;
        clock.start();
        screen.requestClose(main);

        QTRY_VERIFY_WITH_TIMEOUT(screen.sized(599, 257) != Desk::Handle{}, kCeiling);
        // The credits window is shown from the main window's close, so the main window goes a moment
        // after it appears (under Wine that moment can be seen), while the credits window stays.
        QTRY_VERIFY_WITH_TIMEOUT(screen.titled("Velmora Batch Compiler Tool") == Desk::Handle{}, kCeiling);
        QVERIFY2(screen.sized(599, 257) != Desk::Handle{}, "the main window stayed until the credits went");
        QCOMPARE(readAll(pathsFile), paths);

        QVERIFY2(run.waitForFinished(kCeiling), "still running long after the credits window's tick");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        // The credits window ends the run on its timer, not the main window's close.
        QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestRealWindow)
#include "test_realwindow.moc"
