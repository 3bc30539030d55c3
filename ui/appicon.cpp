#include "ui/appicon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace vbc {

QIcon ApplicationIcon()
{
    // Drawn rather than read from a picture file: reading one first looks through every image format
    // plug-in, which costs more at start-up than the drawing. A brick-orange "V" over three stacked bars
    // (a batch of steps) on a rounded navy tile.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1b, 0x2a, 0x49));
    painter.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    painter.setBrush(QColor(0xf0, 0x8a, 0x24));
    const QPointF v[] = {{10, 9}, {22, 9}, {32, 36}, {42, 9}, {54, 9}, {37, 46}, {27, 46}};
    painter.drawPolygon(v, int(std::size(v)));
    painter.fillRect(QRect(14, 49, 37, 4), QColor(0x3f, 0xd0, 0xd4));
    painter.fillRect(QRect(18, 55, 29, 3), QColor(0x2a, 0xa3, 0xb0));
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace vbc
