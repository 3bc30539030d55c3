#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>

namespace vbc {

// Widths of one-line plain captions in one font. A control's own size hint lays its text out in full,
// and for the window's several hundred captions that was most of the time spent making it. Adding up
// the advances of the letters gives the laid-out width or a little more, since kerning only draws
// letters closer.
class TextWidths
{
public:
    explicit TextWidths(const QFont& font);
    int of(const QString& text);

private:
    struct Letter
    {
        qreal advance = -1; // not measured yet
        qreal overhang = 0; // how far its ink reaches past its advance
    };
    QFontMetricsF m_metrics;
    std::array<Letter, 256> m_latin; // by Latin-1 code
};

} // namespace vbc
