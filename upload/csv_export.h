#pragma once

#include "station/observation_table.h"

#include <string>

namespace ventorel {

// Writes table rows `firstRow` to the last as semicolon-separated text: per
// row the cells of columns 1 to 10, each followed by ";", then CR LF. No
// quoting, no byte-order mark; the bytes are the cells' own (Windows-1252).
// The file replaces an earlier one of that name only once it is complete, so
// a failure leaves the earlier file as it was. Throws FileError when the file
// cannot be written or replaced.
void SaveGridAsCsv(const ObservationTable& table, const std::string& fileName, int firstRow);

}  // namespace ventorel
