#pragma once

#include "station/history_file.h"

#include <cstdint>
#include <vector>

namespace ventorel {

// Plausible station readings, one every ten minutes from 2004-05-17 on:
// pressure, wind and temperatures that drift, a rain gauge that only grows.
std::vector<HistoryRecord> RealisticHistory(std::size_t count, std::uint32_t seed = 1);

}  // namespace ventorel
