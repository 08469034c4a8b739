#pragma once

#include "station/history_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ventorel {

// Plausible station readings, one every ten minutes from 2004-05-17 on:
// pressure, wind and temperatures that drift, a rain gauge that only grows.
std::vector<HistoryRecord> RealisticHistory(std::size_t count, std::uint32_t seed = 1);

// The records as the station writes them, 36 bytes each.
std::string HistoryBytes(const std::vector<HistoryRecord>& records);

// Writes (or, with `append`, adds) the records to a history file; throws
// std::runtime_error when the file cannot be written.
void WriteHistoryFile(const std::string& path, const std::vector<HistoryRecord>& records,
                      bool append = false);

}  // namespace ventorel
