// The windows under a real window manager (openbox) on a virtual display of their own: what each asks the
// window manager for, and how they stand when the user clicks about.
#include "mainwindowsupport.h"
#include "testsupport.h"
#include "ui/colouropeners.h"
#include "ui/creditswindow.h"
#include "xsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

using vbc::test::Find;

namespace {

// How long a program the suite needs may take to come up on a busy machine.
constexpr int kComeUp = 30000;

// openbox on a display, until the test ends.
class WindowManager
{
public:
    ~WindowManager()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

    // Starts it and waits until it manages the screen; what went wrong where it does not.
    QString start(const QString& display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted(kComeUp))
            return QStringLiteral("openbox is installed but could not be started: ") +
                   m_process.errorString();
        std::unique_ptr<Display, vbc::test::DisplayCloser> x(XOpenDisplay(qPrintable(display)));
        if (!x)
            return QStringLiteral("the virtual display %1 could not be opened").arg(display);
        QElapsedTimer clock;
        clock.start();
        while (!vbc::test::HasProperty(x.get(), DefaultRootWindow(x.get()), "_NET_SUPPORTING_WM_CHECK")) {
            if (m_process.waitForFinished(100))
                return QStringLiteral(
                           "openbox is installed but ended (status %1) before it managed the screen")
                    .arg(m_process.exitCode());
            if (clock.elapsed() > kComeUp)
                return QStringLiteral("openbox is installed but did not manage the screen within %1 s")
                    .arg(kComeUp / 1000);
        }
        return {};
    }

private:
    QProcess m_process;
};

// Where a program the suite needs is not installed, the suite is skipped; where one is installed but does
// not come up, it fails.
QString g_missing;
QString g_fault;

enum class Opened { MainWindow, FolderPicker, IntensityDialog, ColourDialog, CreditsWindow };

// Opens a window of the program as the user would, the main window `form` being up.
QWidget* Open(Opened which, vbc::MainWindow& form)
{
    const auto topLevel = [](const char* name) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        }
        return nullptr;
    };
    const auto boxes = [&form](const char* array) {
        QList<QLineEdit*> found;
        for (int i = 0; i < 3; ++i)
            found << vbc::test::Find<QLineEdit>(form,
                                                QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
        return found;
    };
    switch (which) {
    case Opened::MainWindow:
        return &form;
    case Opened::FolderPicker:
        if (auto* opener = Find<QPushButton>(form, QStringLiteral("Command4")))
            opener->click();
        return topLevel("Form2");
    case Opened::IntensityDialog:
        if (const QList<QLineEdit*> found = boxes("Text31"); !found.contains(nullptr))
            vbc::OpenIntensityDialog(form, found);
        return topLevel("Form4");
    case Opened::ColourDialog:
        if (const QList<QLineEdit*> found = boxes("Text32"); !found.contains(nullptr))
            vbc::OpenColourDialog(form, QStringLiteral("0"), found);
        return topLevel("Form5");
    case Opened::CreditsWindow: {
        auto* credits = new vbc::CreditsWindow;
        credits->setAttribute(Qt::WA_DeleteOnClose);
        credits->show();
        return credits;
    }
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Opened)

class TestWindowManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hints_data();
    void hints();
    void dialogStaysAboveMainWindow_data();
    void dialogStaysAboveMainWindow();
    void dialogComesBackWhenMinimised_data();
    void dialogComesBackWhenMinimised();
    void mainWindowIsNotMaximised();
    void captionsFitTitleBars_data();
    void captionsFitTitleBars();

private:
    // The X connection of the test itself, apart from the program's.
    Display* x() const { return m_display.get(); }
    QList<unsigned long> stacking() const
    {
        return vbc::test::PropertyItems(x(), DefaultRootWindow(x()), "_NET_CLIENT_LIST_STACKING");
    }

    std::unique_ptr<Display, vbc::test::DisplayCloser> m_display;
    std::unique_ptr<vbc::test::Window> m_window;
};

void TestWindowManager::initTestCase()
{
    if (!g_missing.isEmpty())
        QSKIP(qPrintable(g_missing));
    if (!g_fault.isEmpty())
        QFAIL(qPrintable(g_fault));
    XSetErrorHandler(vbc::test::IgnoreXError);
    m_display.reset(XOpenDisplay(nullptr));
    QVERIFY(m_display);
}

void TestWindowManager::init()
{
    m_window = std::make_unique<vbc::test::Window>();
    vbc::test::ShowWindow(m_window->form);
}

void TestWindowManager::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &m_window->form && w->isVisible())
            w->close();
    }
    m_window->form.setEnabled(true);
    m_window.reset();
    QTest::qWait(50);
}

void TestWindowManager::hints_data()
{
    QTest::addColumn<Opened>("window");
    QTest::addColumn<QList<unsigned long>>("motif"); // flags, functions, decorations
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("inTaskBar");
    QTest::addColumn<QList<QByteArray>>("allowed");
    QTest::addColumn<QList<QByteArray>>("refused");
    const QList<QByteArray> resizing = {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                        "_NET_WM_ACTION_MAXIMIZE_VERT"};
    // Sizable, minimise and close: functions move, resize, minimise and close; a border, resize handles, a
    // title, the window menu and a minimise button. (openbox offers maximise whatever is asked: the window
    // takes care of that itself, see mainWindowIsNotMaximised.)
    QTest::newRow("Form1") << Opened::MainWindow << QList<unsigned long>{3, 0x2e, 0x3e}
                           << QByteArray("_NET_WM_WINDOW_TYPE_NORMAL") << true
                           << QList<QByteArray>{"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
                                                "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}
                           << QList<QByteArray>{};
    // A fixed tool window: moved, nothing else; a border and a title, no button. (openbox keeps its
    // minimise and close buttons on every window that has a title: closing or minimising a dialog is
    // answered by the dialog itself.)
    for (const auto& [name, which] :
         {std::pair{"Form2", Opened::FolderPicker}, std::pair{"Form4", Opened::IntensityDialog},
          std::pair{"Form5", Opened::ColourDialog}})
        QTest::newRow(name) << which << QList<unsigned long>{3, 0x4, 0xa}
                            << QByteArray("_NET_WM_WINDOW_TYPE_UTILITY") << false
                            << QList<QByteArray>{"_NET_WM_ACTION_MOVE"} << resizing;
    // No border and no title bar, and nothing to do with it.
    QTest::newRow("Form6") << Opened::CreditsWindow << QList<unsigned long>{3, 0, 0}
                           << QByteArray("_NET_WM_WINDOW_TYPE_UTILITY") << false << QList<QByteArray>{}
                           << resizing + QList<QByteArray>{"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_SHADE"};
}

// What each window asks the window manager for, and what the window manager then allows.
void TestWindowManager::hints()
{
    QFETCH(Opened, window);
    QFETCH(QList<unsigned long>, motif);
    QFETCH(QByteArray, type);
    QFETCH(bool, inTaskBar);
    QFETCH(QList<QByteArray>, allowed);
    QFETCH(QList<QByteArray>, refused);

    QWidget* opened = Open(window, m_window->form);
    QVERIFY(opened);
    QVERIFY(QTest::qWaitForWindowExposed(opened));
    const auto id = ::Window(opened->winId());
    QTRY_VERIFY(vbc::test::HasProperty(x(), id, "_NET_WM_ALLOWED_ACTIONS")); // managed

    QCOMPARE(vbc::test::PropertyItems(x(), id, "_MOTIF_WM_HINTS").mid(0, 3), motif);
    QCOMPARE(vbc::test::PropertyAtoms(x(), id, "_NET_WM_WINDOW_TYPE").value(0), type);
    const QList<QByteArray> state = vbc::test::PropertyAtoms(x(), id, "_NET_WM_STATE");
    QCOMPARE(state.contains("_NET_WM_STATE_SKIP_TASKBAR"), !inTaskBar);
    const QList<QByteArray> actions = vbc::test::PropertyAtoms(x(), id, "_NET_WM_ALLOWED_ACTIONS");
    for (const QByteArray& action : allowed)
        QVERIFY2(actions.contains(action), action.constData());
    for (const QByteArray& action : refused)
        QVERIFY2(!actions.contains(action), action.constData());
}

void TestWindowManager::dialogStaysAboveMainWindow_data()
{
    QTest::addColumn<Opened>("dialog");
    QTest::newRow("Form2") << Opened::FolderPicker;
    QTest::newRow("Form4") << Opened::IntensityDialog;
    QTest::newRow("Form5") << Opened::ColourDialog;
}

// A click on the disabled main window leaves the dialog above it, in reach, as the only way back.
void TestWindowManager::dialogStaysAboveMainWindow()
{
    QFETCH(Opened, dialog);
    vbc::MainWindow& form = m_window->form;
    QWidget* opened = Open(dialog, form);
    QVERIFY(opened);
    QVERIFY(QTest::qWaitForWindowExposed(opened));
    const auto main = ::Window(form.winId());
    const auto above = ::Window(opened->winId());
    QTRY_VERIFY(stacking().indexOf(above) > stacking().indexOf(main));
    ::Window owner = 0;
    QVERIFY(XGetTransientForHint(x(), above, &owner));
    QCOMPARE(owner, main);

    // Clear of the dialog, which stands at the middle of the screen, as does the main window.
    const QPoint click = form.mapToGlobal(QPoint(40, 200));
    QVERIFY(!opened->frameGeometry().contains(click));
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QString::number(click.x()),
                                QString::number(click.y()), QStringLiteral("sleep"), QStringLiteral("0.2"),
                                QStringLiteral("click"), QStringLiteral("1")}),
             0);
    // A window mapped now is taken by the window manager after it has handled the click: once it has
    // a frame, whatever the click would have done is done.
    QWidget sentinel;
    sentinel.setGeometry(0, 0, 16, 16);
    sentinel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sentinel));
    QTRY_VERIFY(vbc::test::HasProperty(x(), ::Window(sentinel.winId()), "_NET_FRAME_EXTENTS"));
    QVERIFY(opened->isVisible());
    QVERIFY(!opened->isMinimized());
    QVERIFY2(stacking().indexOf(above) > stacking().indexOf(main), "the main window went above the dialog");
    QVERIFY(!form.isEnabled());
}

void TestWindowManager::dialogComesBackWhenMinimised_data()
{
    dialogStaysAboveMainWindow_data();
}

// openbox keeps a minimise button on the dialogs, and minimises the main window with a dialog of it.
// Either way the user is not left before a disabled main window with no dialog to answer: the dialog comes
// back by itself, or with the main window from the task bar.
void TestWindowManager::dialogComesBackWhenMinimised()
{
    QFETCH(Opened, dialog);
    vbc::MainWindow& form = m_window->form;
    QWidget* opened = Open(dialog, form);
    QVERIFY(opened);
    QVERIFY(QTest::qWaitForWindowExposed(opened));
    const auto id = ::Window(opened->winId());
    QTRY_VERIFY(vbc::test::HasProperty(x(), id, "_NET_WM_ALLOWED_ACTIONS"));
    QTest::qWait(200);

    bool minimised = false;
    QObject::connect(
        opened->windowHandle(), &QWindow::windowStateChanged, opened,
        [&minimised](Qt::WindowState state) { minimised = minimised || state == Qt::WindowMinimized; });
    XIconifyWindow(x(), id, DefaultScreen(x())); // what the minimise button asks for
    XFlush(x());
    QTRY_VERIFY(minimised);
    QTRY_VERIFY(!opened->isMinimized() || form.isMinimized());

    // The task bar's entry of the main window.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = ::Window(form.winId());
    event.xclient.message_type = XInternAtom(x(), "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager or task bar
    XSendEvent(x(), DefaultRootWindow(x()), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x());

    XWindowAttributes attributes;
    QTRY_VERIFY(XGetWindowAttributes(x(), id, &attributes) && attributes.map_state == IsViewable);
    QTRY_VERIFY(!opened->isMinimized());
    QTRY_VERIFY(stacking().indexOf(id) > stacking().indexOf(::Window(form.winId())));
}

// openbox offers to maximise any window that can be resized; the main window goes back to its size.
void TestWindowManager::mainWindowIsNotMaximised()
{
    vbc::MainWindow& form = m_window->form;
    bool maximised = false;
    class StateWatch : public QObject
    {
    public:
        explicit StateWatch(bool& seen) : m_seen(seen) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::WindowStateChange &&
                (static_cast<QWidget*>(watched)->windowState() & Qt::WindowMaximized))
                m_seen = true;
            return false;
        }

    private:
        bool& m_seen;
    } watch(maximised);
    form.installEventFilter(&watch);

    // What the window manager's maximise button does.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = ::Window(form.winId());
    event.xclient.message_type = XInternAtom(x(), "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = long(XInternAtom(x(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(x(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1;
    XSendEvent(x(), DefaultRootWindow(x()), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x());

    QTRY_VERIFY_WITH_TIMEOUT(maximised, 3000);
    QTRY_VERIFY(!(form.windowState() & Qt::WindowMaximized));
    QTRY_COMPARE(form.size(), QSize(885, 653));
    form.removeEventFilter(&watch);
}

void TestWindowManager::captionsFitTitleBars_data()
{
    dialogStaysAboveMainWindow_data();
}

// The caption is drawn whole in the label of the title bar, in openbox's title font (its default theme's
// "sans", bold, 8 points).
void TestWindowManager::captionsFitTitleBars()
{
    QFETCH(Opened, dialog);
    QWidget* opened = Open(dialog, m_window->form);
    QVERIFY(opened);
    QVERIFY(QTest::qWaitForWindowExposed(opened));
    const auto id = ::Window(opened->winId());
    QTRY_VERIFY(vbc::test::HasProperty(x(), id, "_NET_WM_ALLOWED_ACTIONS")); // managed, its frame made

    // openbox makes each part of the title bar a window of its own; the label is the widest of them.
    ::Window frame = 0;
    vbc::test::Children(x(), id, &frame);
    int label = 0;
    for (const ::Window part : vbc::test::Children(x(), frame)) {
        for (const ::Window inner : vbc::test::Children(x(), part)) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x(), inner, &attributes) && attributes.map_state == IsViewable &&
                attributes.height < 24)
                label = std::max(label, attributes.width);
        }
    }
    QFont titleFont(QStringLiteral("sans"));
    titleFont.setPointSize(8);
    titleFont.setBold(true);
    const int caption = QFontMetrics(titleFont).horizontalAdvance(opened->windowTitle());
    if (dialog != Opened::FolderPicker)
        QEXPECT_FAIL("",
                     "openbox keeps a minimise, a greyed maximise and a close button on every window with a "
                     "title, whatever the window asks for, and the dialog's width is fixed",
                     Continue);
    QVERIFY2(caption <= label, qPrintable(QStringLiteral("\"%1\" takes %2 px, the title bar leaves %3")
                                              .arg(opened->windowTitle())
                                              .arg(caption)
                                              .arg(label)));
}

int main(int argc, char* argv[])
{
    // A window manager on a display of its own, before the program connects to it.
    vbc::test::VirtualDisplay display;
    WindowManager manager;
    for (const char* program : {"Xvfb", "openbox", "xdotool"}) {
        if (g_missing.isEmpty() && QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            g_missing = QStringLiteral("%1 is not installed (bash scripts/deps --test installs it)")
                            .arg(QLatin1String(program));
    }
    if (g_missing.isEmpty() && !display.start())
        g_fault = QStringLiteral("Xvfb is installed but did not start a display");
    if (g_missing.isEmpty() && g_fault.isEmpty())
        g_fault = manager.start(display.name());
    if (g_missing.isEmpty() && g_fault.isEmpty()) {
        qputenv("DISPLAY", display.name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // to say why, with no display to open
    }
    QApplication app(argc, argv);
    TestWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windowmanager.moc"
