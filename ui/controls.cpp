/*
 * Helpers shared by the windows: names for control array elements, places given in twips, colours
 * kept in the palette, and centring. They also keep a dialog above its opener, through an Owner
 * object that watches both windows' events and is parented to the dialog.
 */
#include "ui/controls.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vbc {

QString ElementName(const char* array, int index)
{
    // ("Option2", 1) gives "Option2(1)".
    return QLatin1String(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void TableFault(const char* what, const char* fault)
{
    // qFatal ends the program, which keeps the [[noreturn]] promise.
    qFatal("%s: %s", what, fault);
}

void PlaceInTwips(QWidget& widget, Twips place)
{
    // InPixels divides with truncation, so 120 twips is 8 px and 100 is 6.
    widget.setGeometry(InPixels(place));
}

void SetBackColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without auto-fill, a child widget does not paint its Window colour.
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
    // frameGeometry includes the frame, and moveCenter keeps the size.
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

namespace {

class Owner : public QObject
{
public:
    // Parented to the dialog, the owner dies with it, so the dialog is held by reference. The
    // opener may go first, so it is held in a QPointer.
    Owner(QWidget& dialog, QWidget& opener) : QObject(&dialog), m_dialog(dialog), m_opener(&opener)
    {
        opener.installEventFilter(this);
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool openerActivated = watched == m_opener && event->type() == QEvent::WindowActivate;
        const bool dialogMinimised = watched == &m_dialog && event->type() == QEvent::WindowStateChange &&
                                     m_dialog.isMinimized() && m_opener && !m_opener->isMinimized();
        if ((openerActivated || dialogMinimised) && m_dialog.isVisible())
            QMetaObject::invokeMethod(this, &Owner::bringBack, Qt::QueuedConnection);
        return false;
    }

private:
    void bringBack()
    {
        if (m_dialog.isMinimized())
            m_dialog.showNormal();
        m_dialog.raise();
        m_dialog.activateWindow();
    }

    QWidget& m_dialog;
    QPointer<QWidget> m_opener;
};

} // namespace

void OwnedBy(QWidget& dialog, QWidget& opener)
{
    // winId makes native windows, so that windowHandle is not null at setTransientParent.
    opener.winId();
    dialog.winId();
    dialog.windowHandle()->setTransientParent(opener.windowHandle());
    new Owner(dialog, opener);
}

void TakeKeyboard(QWidget& dialog, QWidget& first)
{
    dialog.activateWindow();
    first.setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace vbc
