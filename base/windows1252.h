#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace ventorel {

// The program's texts are Windows-1252 bytes, and so is the text every error
// of the program carries (its what()); Qt wants UTF-16 to show them.
QString FromWindows1252(std::string_view bytes);

// `text` as Windows-1252 bytes, "?" for a character the code page lacks.
std::string ToWindows1252(const QString& text);

// The Windows-1252 byte of `c`, or nothing when the code page lacks it.
std::optional<char> ToWindows1252(QChar c);

}  // namespace ventorel
