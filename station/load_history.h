#pragma once

#include "station/observation_table.h"
#include "station/regional_separators.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace ventorel {

// A record a minute for 38 years, and about 880 MB of table: a larger file is
// refused rather than allowed to exhaust the memory of the machine.
inline constexpr std::size_t MaxHistoryRecords = 20'000'000;

class HistoryTooLargeError : public std::runtime_error {
public:
    HistoryTooLargeError();
};

// Rebuilds `table` from the history file at `path`. Throws what
// ReadHistoryRecords throws, and HistoryTooLargeError past MaxHistoryRecords.
// The headers are written as the first load starts; a load that fails leaves
// the rows as they were. `beforeTableChanges` runs once, just before the
// table first changes; a load that fails before it has replaced a row never
// calls it.
void LoadHistory(ObservationTable& table, const std::string& path, RegionalSeparators separators,
                 const std::function<void()>& beforeTableChanges = {});

}  // namespace ventorel
