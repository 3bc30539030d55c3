#include "platform/files.h"
#include "platform/systemdialogs.h"
#include "ui/appicon.h"
#include "ui/lifecycle.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <cstdio>

namespace {

// Without a display Qt would abort with a toolkit error; say plainly what to do instead.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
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
    vbc::Services services{vbc::ProgramFolder(), vbc::SystemLauncher(), messages, fileDialogs};
    vbc::MainWindow window(services);
    window.show();
    return app.exec();
}
