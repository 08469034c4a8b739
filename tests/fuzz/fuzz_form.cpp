// Arbitrary bytes through FormEncode, CellToNumber and the rain figure text.
#include "fuzz_support.h"
#include "upload/cell_numbers.h"
#include "upload/form_encoding.h"
#include "upload/reading_message.h"

#include <cmath>
#include <string>

using namespace ventorel;

namespace {

// Undoes FormEncode for the round trip. It expects text that IsFormEncoded has accepted: std::stoi
// throws on a "%" without hex digits after it.
std::string FormDecode(std::string_view encoded)
{
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '+') {
            decoded += ' ';
        } else if (encoded[i] == '%') {
            // "%E9" gives the two digits "E9", read in base 16 as 233 and kept as the byte 0xE9;
            // the loop then skips both digits.
            decoded += static_cast<char>(std::stoi(std::string(encoded.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += encoded[i];
        }
    }
    return decoded;
}

bool IsOneDecimalText(std::string_view text)
{
    if (text == "?")
        return true;
    const std::size_t point = text.find('.');
    // "12.5" passes: the point is at 2 and the size is 4. ".5", "12" and "12.50" do not.
    if (point == 0 || point == std::string_view::npos || point + 2 != text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point && !fuzz::IsDigit(text[i]))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const std::string encoded = FormEncode(value);
    FUZZ_CHECK(fuzz::IsFormEncoded(encoded));
    // Encoding ends at the first zero byte. Without one, find gives npos and substr keeps the
    // whole input.
    FUZZ_CHECK(FormDecode(encoded) == value.substr(0, value.find('\0')));

    const std::size_t half = size / 2;
    const double a = CellToNumber(value.substr(0, half), ',');
    const double b = CellToNumber(value.substr(half), '.');
    FUZZ_CHECK(!std::isnan(a) && !std::isnan(b));
    const std::string rain = OneDecimalText(ExtendedFloat::FromDouble(a) - ExtendedFloat::FromDouble(b));
    FUZZ_CHECK(IsOneDecimalText(rain));
    return 0;
}
