#pragma once

#include "station/extended_float.h"
#include "station/observation_table.h"

#include <string>
#include <string_view>

namespace ventorel {

// Reads the longest leading number of a cell: leading spaces, an optional
// sign, digits with an optional point ("." or the table's decimal separator)
// and more digits, an optional exponent with at least one digit. Whatever
// follows is ignored; a text with no leading number gives 0.
double CellToNumber(std::string_view text, char decimalSeparator);

std::string DotsToCommas(std::string value);

// |value| with one decimal and "." as the point, rounded half away from zero
// on the exact binary value: 0.25 gives "0.3", the double nearest 0.15 "0.1".
std::string OneDecimalText(const ExtendedFloat& value);

// The form body of the newest reading: "da", "he" (always empty), "pr", "t",
// "hu", "v", "di" from the last row and "pl", the absolute change between the
// rain cells of the last two rows; each value form-encoded.
std::string BuildReadingMessage(const ObservationTable& table, char decimalSeparator);

}  // namespace ventorel
