#pragma once

#include "station/history_file.h"

#include <QDateTime>
#include <cstdint>
#include <vector>

namespace ventorel {

// Plausible station readings, one every ten minutes from 2004-05-17 on:
// pressure, wind and temperatures that drift, a rain gauge that only grows.
std::vector<HistoryRecord> RealisticHistory(std::size_t count, std::uint32_t seed = 1);

// The time stamp a station writes at the local wall time `time`.
std::uint32_t TimeStampAt(const QDateTime& time);

// `records` moved in time, ten minutes apart as before, so that the newest
// is at `newest`: the history of a station that still writes.
void EndAt(std::vector<HistoryRecord>& records, std::uint32_t newest);

}  // namespace ventorel
