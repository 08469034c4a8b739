#include "upload/reading_message.h"

#include "upload/form_encoding.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>

namespace ventorel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    bool anyDigit = !number.empty() && IsDigit(number.back());
    if (at < text.size() && (text[at] == '.' || text[at] == decimalSeparator)) {
        const std::size_t fractionEnd = SkipDigits(text, at + 1);
        number += '.';
        number.append(text.substr(at + 1, fractionEnd - at - 1));
        anyDigit = anyDigit || fractionEnd > at + 1;
        at = fractionEnd;
    }
    if (!anyDigit)
        return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (const std::size_t exponentEnd = SkipDigits(text, exponent); exponentEnd > exponent)
            number.append(text.substr(at, exponentEnd - at));
    }
    // The C locale's reader, whatever locale Qt has set from the environment:
    // overflow gives a signed HUGE_VAL, underflow a value at or near 0.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return ::strtod_l(number.c_str(), nullptr, cLocale);
}

std::string DotsToCommas(std::string value)
{
    std::ranges::replace(value, '.', ',');
    return value;
}

std::string OneDecimalText(const ExtendedFloat& value)
{
    // floor(100 × |value|) decides the half-way case on the exact binary value.
    const auto hundredths = value.wholeHundredths(MaxRainFigure);
    if (!hundredths)
        return std::string(UnreadableCellText);
    const std::uint64_t tenths = *hundredths / 10 + (*hundredths % 10 >= 5 ? 1 : 0);
    return std::to_string(tenths / 10) + '.' + static_cast<char>('0' + tenths % 10);
}

std::string BuildReadingMessage(const ObservationTable& table, char decimalSeparator)
{
    const int last = table.rowCount() - 1;
    const auto field = [&](int column) { return FormEncode(table.cell(column, last)); };
    const double lastRain = CellToNumber(table.cell(5, last), decimalSeparator);
    const double rainBefore = CellToNumber(table.cell(5, last - 1), decimalSeparator);
    // In extended precision, as the station software computed it.
    const ExtendedFloat change = ExtendedFloat::FromDouble(lastRain) - ExtendedFloat::FromDouble(rainBefore);
    return "da=" + field(1) + "&he=" + "&pr=" + field(2) + "&t=" + field(7) + "&hu=" + field(9) +
           "&v=" + field(3) + "&di=" + field(4) + "&pl=" + FormEncode(DotsToCommas(OneDecimalText(change)));
}

}  // namespace ventorel
