/*
 * Assembles the form body from the table's last two rows, passing cell texts through unparsed
 * except for rain, which needs a subtraction.
 */
#include "upload/reading_message.h"

#include "upload/cell_numbers.h"
#include "upload/form_encoding.h"

#include <algorithm>

namespace ventorel {

namespace {

std::string DotsToCommas(std::string value)
{
    std::ranges::replace(value, '.', ',');
    return value;
}

}  // namespace

std::string BuildReadingMessage(const ObservationTable& table)
{
    const char decimalSeparator = table.separators().decimal;
    const int last = table.rowCount() - 1;
    const auto field = [&](int column) { return FormEncode(table.cell(column, last)); };
    const double lastRain = CellToNumber(table.cell(5, last), decimalSeparator);
    // A rain cell with no leading number counts as 0 here.
    const double rainBefore = CellToNumber(table.cell(5, last - 1), decimalSeparator);
    // In extended precision, as the station software computed it.
    const ExtendedFloat change = ExtendedFloat::FromDouble(lastRain) - ExtendedFloat::FromDouble(rainBefore);
    // Rain cells of 10.2 and 10.4 give "0.2", then "0,2", and finally "0%2C2", since FormEncode
    // escapes the comma.
    return "da=" + field(1) + "&he=" + "&pr=" + field(2) + "&t=" + field(7) + "&hu=" + field(9) + "&v=" + field(3) +
           "&di=" + field(4) + "&pl=" + FormEncode(DotsToCommas(OneDecimalText(change)));
}

}  // namespace ventorel
