#include "controls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vbc {

QString ElementName(const char* array, int index)
{
    return QLatin1String(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void TableFault(const char* what, const char* fault)
{
    qFatal("%s: %s", what, fault);
}

void CentreOnScreen(QWidget& window, const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed = window.frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

} // namespace vbc
