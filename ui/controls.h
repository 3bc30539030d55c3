#pragma once

#include <QString>

class QScreen;
class QWidget;

namespace vbc {

// The name of element `index` of a control array, such as "Option2(1)".
QString ElementName(const char* array, int index);

// Places a window, frame included, at the centre of the screen's free area (the primary screen when
// none is given).
void CentreOnScreen(QWidget& window, const QScreen* screen = nullptr);

} // namespace vbc
