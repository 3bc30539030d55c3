/*
 * Starts the program in one of three ways. With arguments, it runs the command-line compile in a
 * console application, printing to the terminal. The console build given no arguments starts the
 * windowed program beside it and exits. Otherwise it checks for a display, builds the services
 * from the system dialogs, notices and launcher, and shows the main window with its hidden pages
 * made after the first paint; the event loop's result is the exit code.
 */
#include "platform/files.h"
#include "platform/systemdialogs.h"
#include "platform/systemnotices.h"
#include "ui/appicon.h"
#include "ui/commandlinecompile.h"
#include "ui/lifecycle.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QProcess>
#include <cstdio>
#include <memory>

namespace {

// Without a display Qt would abort with a toolkit error; say plainly what to do instead.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // On Unix other than macOS, any one of the three variables being non-empty counts as a
    // display: a chosen platform plugin, an X display or a Wayland display.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    // Elsewhere a display is always assumed.
    return true;
#endif
}

// What the command line prints goes to this terminal as it is said.
int runCommandLine(int argc, char* argv[])
{
    // A core application needs no display, so the command line also runs without one.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VBC_VERSION));
    // Each printer adds a newline, converts to the local 8-bit encoding and flushes at once, so
    // lines appear as they are said.
    const auto write = [](std::FILE* stream) {
        return [stream](const QString& text) {
            std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
            std::fflush(stream);
        };
    };
    // mid(1) drops the program's own name; the first printer takes normal output, the second
    // errors.
    return vbc::RunCommandLine(QCoreApplication::arguments().mid(1), vbc::ProgramFolder(),
                               {write(stdout), write(stderr)});
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef VBC_CONSOLE_PROGRAM
    // Returns 0 when the windowed program started and 1 when it did not.
    if (argc <= 1) {
        QCoreApplication app(argc, argv);
        const QString window =
            QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-batch-compiler.exe");
        return QProcess::startDetached(window, {}) ? 0 : 1;
    }
#endif
    if (argc > 1)
        return runCommandLine(argc, argv);
    if (!displayAvailable()) {
        std::fprintf(
            stderr,
            "velmora-batch-compiler: no display found; to start it under a virtual display, install xvfb and "
            "run: xvfb-run -a %s\n",
            argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(vbc::kApplicationTitle));
    QApplication::setWindowIcon(vbc::ApplicationIcon());

    vbc::MessageBoxSink messages;
    vbc::SystemFileDialogs fileDialogs;
    vbc::SystemNotices notices;
    vbc::Services services{vbc::ProgramFolder(), vbc::SystemLauncher(), messages, fileDialogs,
                           [&notices](const vbc::Notice& notice) { notices.notify(notice); }};
    vbc::MainWindow window(services, vbc::UnlistedFaceFolders(), nullptr,
                           vbc::MainWindow::PagesMade::AfterFirstPaint);
    window.show();
    return app.exec();
}
