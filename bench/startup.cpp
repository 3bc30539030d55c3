// Starts a program on the current X display and prints the milliseconds until its first top-level window
// is mapped, then its resident memory in KiB once the window has settled. The program is then stopped.
#include "tests/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <X11/Xlib.h>

#include <cstdio>
#include <sys/select.h>

namespace {

// Drains the queued X events, looking for a MapNotify that is not override-redirect; menus and
// other override-redirect windows are skipped. Between batches it sleeps on the connection's
// socket for up to 20 ms. The timeout is only checked between batches, so a wait can overrun it by
// up to one 20 ms sleep.
bool waitForMap(Display* display, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const int fd = ConnectionNumber(display);
    while (clock.elapsed() < timeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{0, 20000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-startup PROGRAM [SETTLE_MS]\n");
        return 2;
    }
    const int settleMs = argc > 2 ? std::atoi(argv[2]) : 1000;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench-startup: no X display\n");
        return 2;
    }
    // Selecting SubstructureNotify on the root reports a map of any top-level window from any
    // client. Syncing before the program starts means a map that comes early is not missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    QProcess program;
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(QString::fromLocal8Bit(argv[1]), {});
    if (!program.waitForStarted(5000) || !waitForMap(display, 30000)) {
        std::fprintf(stderr, "bench-startup: no window from %s\n", argv[1]);
        return 1;
    }
    // The count runs from just before the start call to the first reported map.
    const double mapped = clock.nsecsElapsed() / 1e6;
    QThread::msleep(settleMs);
    // Memory is read only after the settle delay (1000 ms by default), once the window's first
    // paint has had time to run.
    const long rss = vbc::test::ResidentKiB(program.processId());
    program.kill();
    program.waitForFinished(5000);
    XCloseDisplay(display);
    std::printf("%.1f %ld\n", mapped, rss);
    return 0;
}
