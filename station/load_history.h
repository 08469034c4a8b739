#pragma once

#include "observation_table.h"
#include "regional_separators.h"

#include <string>

namespace ventorel {

// Rebuilds `table` from the history file at `path`. Throws what
// ReadHistoryRecords throws; the table changes only once the file's first
// record has been read, so a file that cannot be read leaves it as it was.
void LoadHistory(ObservationTable& table, const std::string& path, RegionalSeparators separators);

}  // namespace ventorel
