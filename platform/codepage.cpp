/*
 * Finds the first code point a code page cannot carry: the whole text is tried first, and only
 * when it fails is each letter tried alone.
 */
#include "platform/codepage.h"

namespace vbc {

QString FirstLetterOutside(CodePage page, const QString& text)
{
    if (EncodeIn(page, text))
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate with a unit after it is tried as a pair, so a letter beyond the basic
        // plane is never split.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString letter = text.mid(i, length);
        if (!EncodeIn(page, letter))
            return letter;
        i += length - 1;
    }
    return QString();
}

} // namespace vbc
