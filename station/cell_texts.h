#pragma once

#include "station/history_file.h"
#include "station/regional_separators.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ventorel {

// The texts of the table's cells, byte for byte. Scaled figures are computed
// in 80-bit extended precision: the single-precision field widened exactly,
// times 10, then rounded half to even or truncated to a whole number k of
// tenths. A damaged record's figure that is not finite or reaches 10^15
// tenths, and a direction code outside 0..15, shows as UnreadableCellText.

inline constexpr std::string_view UnreadableCellText = "?";

inline constexpr std::array<std::string_view, 16> DirectionNames = {
    "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
    "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO",
};

// Nothing when the tenths count is not a sound reading.
std::optional<std::int64_t> RoundedTenths(long double value);
std::optional<std::int64_t> TruncatedTenths(long double value);

// The same for a single-precision field alone: its product by 10 needs 28
// bits, exact in a double as in extended precision, and a double is faster.
std::optional<std::int64_t> RoundedTenths(float value);
std::optional<std::int64_t> TruncatedTenths(float value);

// k / 10 in its shortest plain form: "1013,2", "1013", "-0,3", "0".
std::string TenthsText(std::int64_t tenths, char decimalSeparator);

inline constexpr int DataColumnCount = 9;  // table columns 1 to 9
inline constexpr std::size_t MaxCellBytes = 24;
inline constexpr std::size_t MaxRowBytes = DataColumnCount * (MaxCellBytes + 1);

// Follows every cell text in a formatted row: a stored row is then already
// the start of its line in the semicolon-separated export.
inline constexpr char CellTerminator = ';';

// Writes the nine cell texts of each record of one load, each followed by
// CellTerminator, and carries the rain rule's `previous` gauge total from
// row to row.
class RowFormatter {
public:
    explicit RowFormatter(RegionalSeparators separators) : separators_(separators) {}

    // Writes at most MaxRowBytes into `out`; `cellEnds[i]` is where the text
    // of cell i + 1 ends, counted from `out`. Returns the end of the row.
    char* write(const HistoryRecord& record, char* out, std::uint8_t* cellEnds);

private:
    char* writeRain(float total, char* out);

    RegionalSeparators separators_;
    double previous_ = 0;
};

}  // namespace ventorel
