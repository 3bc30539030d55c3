#include "controls.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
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

void PlaceInTwips(QWidget& widget, Twips place)
{
    widget.setGeometry(InPixels(place));
}

void SetBackColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QColor BackColour(const QWidget& widget)
{
    return widget.palette().color(QPalette::Window);
}

void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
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

QFont ClassicFont(qreal pointSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}

void TakeKeyboard(QWidget& dialog, QWidget& first)
{
    dialog.activateWindow();
    first.setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace vbc
