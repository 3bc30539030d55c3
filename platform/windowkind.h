#pragma once

#include <Qt>

class QWidget;

namespace vbc {

// The borders and buttons a window of the program asks the window manager for.
enum class WindowKind {
    Main,       // a sizable border, minimise and close buttons but no maximise; in the task bar
    Tool,       // the fixed border and small title of a tool window, without buttons; out of the task bar
    Borderless, // neither border nor title bar; out of the task bar
};

// The toolkit's flags for a kind.
Qt::WindowFlags WindowFlagsFor(WindowKind kind);

// Gives a window, before it is first shown, the flags of its kind and asks the window manager for the
// rest directly where the toolkit's flags say less than the kind needs.
void SetWindowKind(QWidget& window, WindowKind kind);

// The part of SetWindowKind that is the system's own; the window has its flags and its native window.
void AskWindowManager(QWidget& window, WindowKind kind);

} // namespace vbc
