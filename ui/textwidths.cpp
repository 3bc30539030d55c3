#include "ui/textwidths.h"

#include <cmath>

namespace vbc {

TextWidths::TextWidths(const QFont& font) : m_metrics(font) {}

int TextWidths::of(const QString& text)
{
    qreal width = 0;
    qreal overhang = 0;
    for (const QChar letter : text) {
        if (letter.unicode() >= m_latin.size()) // not one of the captions' letters: measure as a whole
            return int(std::ceil(m_metrics.horizontalAdvance(text))) + 1;
        Letter& measured = m_latin[letter.unicode()];
        if (measured.advance < 0) {
            measured.advance = m_metrics.horizontalAdvance(letter);
            measured.overhang = std::max<qreal>(0, -m_metrics.rightBearing(letter));
        }
        width += measured.advance;
        overhang = measured.overhang;
    }
    // A last letter such as "r" reaches past its advance. The pixel more covers what only a whole layout
    // shows, such as an "ff" ligature reaching a little further.
    return int(std::ceil(width + overhang)) + 1;
}

} // namespace vbc
