// Elsewhere than on Windows the system's encoding serves both files; the script console reads it too.
#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vbc {

std::optional<QByteArray> EncodeIn(CodePage, const QString& text)
{
    QStringEncoder encode(QStringConverter::System);
    QByteArray bytes = encode(text);
    if (encode.hasError())
        return std::nullopt;
    return bytes;
}

QString DecodeFrom(CodePage, const QByteArray& bytes)
{
    // Stateless: a sequence cut short by the end of the bytes reads as the replacement character, rather
    // than being held back for bytes that never come.
    QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::Stateless);
    return decode(bytes);
}

} // namespace vbc
