// The ANSI and the OEM code pages through the system's own conversions: Qt knows only the ANSI one.
#include "platform/codepage.h"

#include <windows.h>

namespace vbc {
namespace {

UINT codePageNumber(CodePage page)
{
    return page == CodePage::Console ? GetOEMCP() : GetACP();
}

} // namespace

std::optional<QByteArray> EncodeIn(CodePage page, const QString& text)
{
    if (text.isEmpty())
        return QByteArray();
    const UINT number = codePageNumber(page);
    const auto wide = reinterpret_cast<const wchar_t*>(text.utf16());
    // UTF-8 as the system code page carries every letter, but takes neither flag nor default letter.
    const bool utf8 = number == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaultUsed = utf8 ? nullptr : &usedDefault;
    const int size =
        WideCharToMultiByte(number, flags, wide, int(text.size()), nullptr, 0, nullptr, defaultUsed);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(number, flags, wide, int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

QString DecodeFrom(CodePage page, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    const UINT number = codePageNumber(page);
    const int size = MultiByteToWideChar(number, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(number, 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

} // namespace vbc
