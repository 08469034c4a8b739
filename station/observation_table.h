#pragma once

#include "station/cell_texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ventorel {

// The grid of Windows-1252 text cells (column, row) that the window shows and
// the export and uploads read back: 11 columns, the headers in row 0, one
// history record per row from row 1. Columns 0 and 10 are always empty.
// Before the first load it has five empty rows and no headers.
//
// The texts of one load live in one arena, row after row, each cell followed
// by CellTerminator, with a start offset per row and the end of each of its
// nine cells; a load reuses the capacity of the one before.
class ObservationTable {
public:
    static constexpr int ColumnCount = 11;
    static constexpr int InitialRowCount = 5;
    static constexpr std::array<std::string_view, DataColumnCount> Headers = {
        "Date", "Pression", "Vitesse Vent", "Direction", "Pluviom\xE9trie",
        "Temp Interieur", "Temp exterieur", "Humidit\xE9 Interieure", "Humidit\xE9 exterieure",
    };

    int rowCount() const { return rowCount_; }
    int columnCount() const { return ColumnCount; }
    std::string_view cell(int column, int row) const;

    // The nine texts of a loaded record's row (columns 1 to 9), each followed
    // by CellTerminator, with the end of each text; nothing for the header
    // row or an empty row.
    struct RowTexts {
        const char* text;
        const std::array<std::uint8_t, DataColumnCount>& cellEnds;
    };
    std::optional<RowTexts> loadedRow(int row) const;

    // A load: startLoad(), appendRow() per record, finishLoad(). Headers appear with
    // the first load and the row count becomes the records loaded plus one.
    void startLoad(RegionalSeparators separators, std::size_t expectedRows);
    void appendRow(const HistoryRecord& record);
    // Gives back what the reservation of startLoad() overestimated.
    void finishLoad();

private:
    RowFormatter formatter_{RegionalSeparators{}};
    bool hasHeaders_ = false;
    int rowCount_ = InitialRowCount;
    std::string text_;
    std::vector<std::uint64_t> rowStarts_;
    std::vector<std::array<std::uint8_t, DataColumnCount>> cellEnds_;
};

}  // namespace ventorel
