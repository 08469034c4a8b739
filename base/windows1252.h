#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <string_view>

namespace ventorel {

// The program's texts are Windows-1252 bytes; Qt wants UTF-16 to show them.
QString FromWindows1252(std::string_view bytes);

// The Windows-1252 byte of `c`, or nothing when the code page lacks it.
std::optional<char> ToWindows1252(QChar c);

}  // namespace ventorel
