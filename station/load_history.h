#pragma once

#include "observation_table.h"
#include "regional_separators.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace ventorel {

// A record a minute for 38 years, and about 1.7 GB of table: a larger file is
// refused rather than allowed to exhaust the memory of the machine.
inline constexpr std::size_t MaxHistoryRecords = 20'000'000;

class EHistoryTooLarge : public std::runtime_error {
public:
    EHistoryTooLarge();
};

// Rebuilds `table` from the history file at `path`. Throws what
// ReadHistoryRecords throws, and EHistoryTooLarge past MaxHistoryRecords; the
// table changes only once the file's first record has been read, so a file
// that cannot be read leaves it as it was.
void LoadHistory(ObservationTable& table, const std::string& path, RegionalSeparators separators);

}  // namespace ventorel
