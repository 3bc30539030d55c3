#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vbc {

// The 8-bit code pages that text files are kept in.
enum class CodePage {
    System,  // the system's own: the ANSI code page on Windows, UTF-8 elsewhere
    Console, // the one the command interpreter reads a batch file in: the OEM code page on Windows
};

// The text in the code page, or nothing when a letter has no place there: no look-alike stands in.
std::optional<QByteArray> EncodeIn(CodePage page, const QString& text);

QString DecodeFrom(CodePage page, const QByteArray& bytes);

// The first letter (one code point) of the text that the code page cannot carry; empty when all fit.
QString FirstLetterOutside(CodePage page, const QString& text);

} // namespace vbc
