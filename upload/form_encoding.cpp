/*
 * Encodes a value in one pass over its bytes, with no regard to character sets, so a Windows-1252
 * "é" becomes "%E9".
 */
#include "upload/form_encoding.h"

namespace ventorel {

namespace {

bool IsKeptUnchanged(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("*@._-$!'()").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string FormEncode(std::string_view value)
{
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size() * 3);
    // Without a zero byte, find gives npos and substr keeps the whole value.
    for (const char byte : value.substr(0, value.find('\0'))) {
        // Unsigned, because a negative char would index outside HexDigits.
        const auto c = static_cast<unsigned char>(byte);
        if (IsKeptUnchanged(c)) {
            encoded += byte;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += HexDigits[c >> 4];
            encoded += HexDigits[c & 0xF];
        }
    }
    return encoded;
}

}  // namespace ventorel
