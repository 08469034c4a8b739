#pragma once

#include "station/history_file.h"

#include <string>
#include <vector>

namespace ventorel {

// The records as the station writes them, 36 bytes each (the first four zero).
std::string HistoryBytes(const std::vector<HistoryRecord>& records);

// Writes (or, with `append`, adds) the records to a history file; throws
// std::runtime_error when the file cannot be written.
void WriteHistoryFile(const std::string& path, const std::vector<HistoryRecord>& records, bool append = false);

}  // namespace ventorel
