#pragma once

#include <QString>
#include <QWidget>

class QScreen;

namespace vbc {

// The name of element `index` of a control array, such as "Option2(1)".
QString ElementName(const char* array, int index);

// The control of a window that carries this name, or null. The main window holds some seven hundred
// named controls, so their names are gathered once into an index rather than searched at every lookup;
// a control made later, or a name that stands twice, is searched for as usual.
QObject* IndexedControl(const QWidget& window, const QString& name);

template <typename T> T* FindControl(const QWidget& window, const QString& name)
{
    if (T* found = qobject_cast<T*>(IndexedControl(window, name)))
        return found;
    return window.findChild<T*>(name);
}

// Places a window, frame included, at the centre of the screen's free area (the primary screen when
// none is given).
void CentreOnScreen(QWidget& window, const QScreen* screen = nullptr);

} // namespace vbc
