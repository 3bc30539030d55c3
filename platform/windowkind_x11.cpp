#include "platform/windowkind.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>

namespace vbc {

namespace {

// The Motif hints, which most window managers read for a window's buttons and border.
enum : quint32 {
    kHintFunctions = 1,
    kHintDecorations = 2,
    kFunctionMove = 4,
    kDecorationBorder = 2,
    kDecorationTitle = 8,
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

void AskWindowManager(QWidget& window, WindowKind kind)
{
    // Only on an X server: the offscreen platform, say, has none.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection =
        x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (kind == WindowKind::Main || !connection)
        return;
    const auto id = xcb_window_t(window.winId());

    // A window without buttons: the toolkit would allow every function, the window manager's default,
    // where none is asked for. A tool window can only be moved; a borderless one not even that.
    const std::array<quint32, 5> motif = {
        kHintFunctions | kHintDecorations, kind == WindowKind::Tool ? quint32(kFunctionMove) : 0u,
        kind == WindowKind::Tool ? kDecorationBorder | kDecorationTitle : 0u, 0, 0};
    const xcb_atom_t motifAtom = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motifAtom, motifAtom, 32, motif.size(),
                        motif.data());

    // Out of the task bar and the pager. Set before the window is mapped, the state is the window's
    // own; the toolkit adds its states to it when it maps the window.
    const std::array<xcb_atom_t, 2> states = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, states.size(), states.data());
    xcb_flush(connection);
}

} // namespace vbc
