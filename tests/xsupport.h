#pragma once

// Reading what the program's windows tell the X server and its window manager, through Xlib.
#include <QByteArray>
#include <QList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vbc::test {

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Windows may vanish between a query and the next request; that is no reason to stop a test.
inline int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The 32-bit items of a window's property (atoms, numbers, windows), empty where it has none.
inline QList<unsigned long> PropertyItems(Display* display, ::Window window, const char* property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QList<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items = QList<unsigned long>(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// The names of the atoms a window's property holds.
inline QList<QByteArray> PropertyAtoms(Display* display, ::Window window, const char* property)
{
    QList<QByteArray> names;
    for (const unsigned long atom : PropertyItems(display, window, property)) {
        char* name = XGetAtomName(display, Atom(atom));
        names << QByteArray(name ? name : "");
        if (name)
            XFree(name);
    }
    return names;
}

inline bool HasProperty(Display* display, ::Window window, const char* property)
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

inline QByteArray WindowTitle(Display* display, ::Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QByteArray title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title = QByteArray(reinterpret_cast<const char*>(data), int(count));
    }
    if (data)
        XFree(data);
    return title;
}

// The children of a window, bottom to top.
inline QList<::Window> Children(Display* display, ::Window window, ::Window* parent = nullptr)
{
    QList<::Window> found;
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &up, &children, &count)) {
        found = QList<::Window>(children, children + count);
        if (parent)
            *parent = up;
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace vbc::test
