#pragma once

#include "station/extended_float.h"

#include <string>
#include <string_view>

namespace ventorel {

// The numbers of the reading message: read back from the table's cells, and
// the rain figure written with one decimal.

// Reads the longest leading number of a cell: leading spaces, an optional
// sign, digits with an optional point ("." or the table's decimal separator)
// and more digits, an optional exponent with at least one digit. Whatever
// follows is ignored; a text with no leading number gives 0.
double CellToNumber(std::string_view text, char decimalSeparator);

// |value| with one decimal and "." as the point, rounded half away from zero
// on the exact binary value: 0.25 gives "0.3", the double nearest 0.15 "0.1".
// UnreadableCellText for a value no sound cells give.
std::string OneDecimalText(const ExtendedFloat& value);

}  // namespace ventorel
