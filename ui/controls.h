#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QColor;
class QScreen;

namespace vbc {

// The name of element `index` of a control array, such as "Option2(1)".
QString ElementName(const char* array, int index);

// The window's tables and the controls made from them disagree: a fault of the program, never of its user,
// so it stops at once and names what is wrong.
[[noreturn]] void TableFault(const char* what, const char* fault);

// Runs `handler` on each click of `button` for as long as `owner` lives.
template <typename Handler> void OnClick(QObject& owner, QAbstractButton* button, Handler handler)
{
    if (!button)
        TableFault("Buttons", "a button was not made");
    QObject::connect(button, &QAbstractButton::clicked, &owner, handler);
}

// The windows' sizes and the places of the controls drawn from their design are given in twips, 15 to the
// pixel at 96 dots per inch, and become pixels here; the tabs' rows and columns, which the builder lays
// out from their captions, are placed in pixels.
inline constexpr int kTwipsPerPixel = 15;

// A place within a window's client area in twips.
struct Twips
{
    int left;
    int top;
    int width;
    int height;
};

struct TwipsSize
{
    int width;
    int height;
};

constexpr QRect InPixels(Twips place)
{
    return QRect(place.left / kTwipsPerPixel, place.top / kTwipsPerPixel, place.width / kTwipsPerPixel,
                 place.height / kTwipsPerPixel);
}

constexpr QSize InPixels(TwipsSize size)
{
    return QSize(size.width / kTwipsPerPixel, size.height / kTwipsPerPixel);
}

void PlaceInTwips(QWidget& widget, Twips place);

// Swatches and letters: colours that can be set and read back.
void SetBackColour(QWidget& widget, const QColor& colour);
QColor BackColour(const QWidget& widget);
void SetTextColour(QWidget& widget, const QColor& colour);

// Places a window, frame included, at the centre of the screen's free area (the primary screen when
// none is given).
void CentreOnScreen(QWidget& window, const QScreen* screen = nullptr);

// Keeps a dialog above the window that opened it, whatever is clicked, and brings it back up whenever that
// window is activated: the opener is disabled while the dialog is open, and the dialog is the only way
// back to it. Nor can the dialog be minimised away from it.
void OwnedBy(QWidget& dialog, QWidget& opener);

// Makes a dialog that is being shown the active window, with the keyboard at `first`: the window that
// opened it is disabled and cannot hold the keyboard for it.
void TakeKeyboard(QWidget& dialog, QWidget& first);

} // namespace vbc
