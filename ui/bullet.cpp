/*
 * Paints a small antialiased light-grey disc, kSize square, that lets mouse clicks pass through to
 * whatever lies beneath.
 */
#include "ui/bullet.h"

#include <QPainter>

namespace vbc {

Bullet::Bullet(QWidget* parent) : QWidget(parent)
{
    resize(kSize, kSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bullet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(192, 192, 192));
    // The disc fills the widget's whole rectangle, so resizing the widget resizes the disc.
    painter.drawEllipse(rect());
}

} // namespace vbc
