#pragma once

#include "station/history_file.h"
#include "station/regional_separators.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ventorel {

// The texts of the table's cells, byte for byte. A scaled figure is a whole
// number k of tenths, computed as the station software computed it: in x87
// extended precision where single precision does not make it exact (the
// pressure and the rain), rounded half to even or truncated. A damaged
// record's figure that is not finite or reaches 10^15 tenths, and a
// direction code outside 0..15, shows as UnreadableCellText.

inline constexpr std::string_view UnreadableCellText = "?";

inline constexpr int DataColumnCount = 9;  // table columns 1 to 9
inline constexpr std::size_t MaxCellBytes = 24;
inline constexpr std::size_t MaxRowBytes = DataColumnCount * (MaxCellBytes + 1);

// The rain rule's `previous` once a record's total is counted: its tenths
// toward zero, as a double; a damaged total leaves it as it was.
double PreviousRainAfter(float total, double previousTotal);

// Writes the text of cell `column` (1 to 9) of `record`, at most
// MaxCellBytes; `previousTotal` is the rain rule's `previous` before it.
char* WriteCell(char* out, int column, const HistoryRecord& record, double previousTotal,
                RegionalSeparators separators);

// Writes whole rows, each cell followed by ";", as the export wants them, a
// million in a row: the texts of the usual figures come from a table, and rows
// of the same day share their date.
class RowWriter {
public:
    explicit RowWriter(RegionalSeparators separators);

    // At most MaxRowBytes, and it may write up to 8 bytes past the row's end.
    char* write(char* out, const HistoryRecord& record, double previousTotal);

private:
    // A text of at most 7 bytes kept in 8, copied whole and then cut to its length.
    struct PackedText {
        std::array<char, 7> bytes;
        std::uint8_t length;
    };
    static PackedText Packed(std::string_view text);
    static char* WritePacked(char* out, const PackedText& text);
    static const std::array<PackedText, 1440>& MinuteTexts();   // "14h05 " for each minute of the day
    static const std::array<PackedText, 17>& DirectionTexts();  // the last for a damaged code

    // Figures from -1999,9 to 1999,9.
    static constexpr std::int64_t TableTenths = 20000;

    char* writeDate(char* out, std::uint32_t seconds);
    char* writeTenths(char* out, std::optional<std::int64_t> tenths) const;

    RegionalSeparators separators_;
    std::vector<PackedText> tenthsTexts_;
    std::uint32_t day_ = UINT32_MAX;
    std::array<char, 16> dayText_{};  // "2004/05/17 à  "
};

}  // namespace ventorel
