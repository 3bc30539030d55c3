#include "platform/windowkind.h"

#include <QWidget>

namespace vbc {

Qt::WindowFlags WindowFlagsFor(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Main:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case WindowKind::Tool:
        // Without the system menu there is no close button either.
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case WindowKind::Borderless:
        return Qt::Tool | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}

void SetWindowKind(QWidget& window, WindowKind kind)
{
    window.setWindowFlags(WindowFlagsFor(kind));
    window.winId(); // the native window, which the window manager's hints are set on
    AskWindowManager(window, kind);
}

} // namespace vbc
