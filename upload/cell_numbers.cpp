/*
 * Converts between cell text and numbers without depending on the process locale. CellToNumber
 * first rebuilds the leading number in plain "." form and only then converts it, while
 * OneDecimalText rounds with integers alone.
 */
#include "upload/cell_numbers.h"

#include "base/c_locale_number.h"
#include "station/cell_texts.h"

namespace ventorel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns `at` itself when no digit stands there, which callers use to detect an empty run.
std::size_t SkipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// Figures this large never come from a sound cell; they are shown as unreadable.
constexpr std::uint64_t MaxRainFigure = 1'000'000'000'000'000;

}  // namespace

double CellToNumber(std::string_view text, char decimalSeparator)
{
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return 0;
    std::string number;
    if (text[at] == '+' || text[at] == '-')
        number += text[at++];
    const std::size_t integerEnd = SkipDigits(text, at);
    number.append(text.substr(at, integerEnd - at));
    at = integerEnd;
    // The text so far may be empty or a lone sign, hence the look at its last character.
    bool anyDigit = !number.empty() && IsDigit(number.back());
    if (at < text.size() && (text[at] == '.' || text[at] == decimalSeparator)) {
        const std::size_t fractionEnd = SkipDigits(text, at + 1);
        number += '.';
        number.append(text.substr(at + 1, fractionEnd - at - 1));
        anyDigit = anyDigit || fractionEnd > at + 1;
        at = fractionEnd;
    }
    // Refuses texts such as "-" or ",", which have a sign or point but no digit.
    if (!anyDigit)
        return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        // An exponent without digits is dropped whole: "12,5e" with a decimal comma converts as
        // "12.5".
        if (const std::size_t exponentEnd = SkipDigits(text, exponent); exponentEnd > exponent)
            number.append(text.substr(at, exponentEnd - at));
    }
    return CLocaleNumber(number);
}

std::string OneDecimalText(const ExtendedFloat& value)
{
    // floor(100 × |value|) decides the half-way case on the exact binary value.
    const auto hundredths = value.wholeHundredths(MaxRainFigure);
    if (!hundredths)
        return std::string(UnreadableCellText);
    // The carry passes into the whole part: 196 hundredths give 20 tenths, hence "2.0".
    const std::uint64_t tenths = *hundredths / 10 + (*hundredths % 10 >= 5 ? 1 : 0);
    return std::to_string(tenths / 10) + '.' + static_cast<char>('0' + tenths % 10);
}

}  // namespace ventorel
