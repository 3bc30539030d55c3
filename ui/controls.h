#pragma once

#include <QString>
#include <QWidget>

class QScreen;

namespace vbc {

// The name of element `index` of a control array, such as "Option2(1)".
QString ElementName(const char* array, int index);

// The window's tables and the controls made from them disagree: a fault of the program, never of its user,
// so it stops at once and names what is wrong.
[[noreturn]] void TableFault(const char* what, const char* fault);

// Places a window, frame included, at the centre of the screen's free area (the primary screen when
// none is given).
void CentreOnScreen(QWidget& window, const QScreen* screen = nullptr);

} // namespace vbc
