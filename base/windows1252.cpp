/*
 * Converts between Windows-1252 bytes and UTF-16, one unit for each byte. Both ways share one
 * table for 0x80..0x9F: decoding indexes it, encoding searches it. Elsewhere a byte and its unit
 * have the same number.
 */
#include "base/windows1252.h"

#include <array>

namespace ventorel {

namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to themselves.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar DecodeByte(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(HighControlRange[byte - 0x80]);
    return QChar(byte);
}

}  // namespace

QString FromWindows1252(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // Plain char may be signed; without the cast to unsigned, 0x80 would arrive as a negative
    // number.
    for (const char byte : bytes)
        *out++ = DecodeByte(static_cast<unsigned char>(byte));
    return text;
}

std::optional<char> ToWindows1252(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        // The euro sign, 0x20AC, is entry 0 and so gives byte 0x80.
        if (HighControlRange[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::string ToWindows1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text)
        bytes += ToWindows1252(c).value_or('?');
    return bytes;
}

}  // namespace ventorel
