#pragma once

#include "station/observation_table.h"

#include <string>

namespace ventorel {

// The form body of the newest reading: "da", "he" (always empty), "pr", "t",
// "hu", "v", "di" from the last row and "pl", the absolute change between the
// rain cells of the last two rows, read with the table's own decimal
// separator; each value form-encoded.
std::string BuildReadingMessage(const ObservationTable& table);

}  // namespace ventorel
