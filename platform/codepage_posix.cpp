// Elsewhere than on Windows the system's encoding serves both files; the script console reads it too.
#include "codepage.h"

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
    QStringDecoder decode(QStringConverter::System);
    return decode(bytes);
}

} // namespace vbc
