#pragma once

#include "station/cell_texts.h"
#include "station/history_file.h"
#include "station/regional_separators.h"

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
// It keeps the records as the file holds them, and for each the one thing a
// record alone does not give: the rain rule's `previous` total. A cell's text
// is made when it is asked for.
class ObservationTable {
public:
    static constexpr int ColumnCount = 11;
    static constexpr int InitialRowCount = 5;
    static constexpr std::array<std::string_view, DataColumnCount> Headers = {
        "Date", "Pression", "Vitesse Vent", "Direction", "Pluviom\xE9trie",
        "Temp Interieur", "Temp exterieur", "Humidit\xE9 Interieure", "Humidit\xE9 exterieure",
    };

    int rowCount() const
    {
        return loadStarted_ ? static_cast<int>(previousRainTotals_.size()) + 1 : InitialRowCount;
    }
    int columnCount() const { return ColumnCount; }
    std::string cell(int column, int row) const;
    bool hasHeaders() const { return hasHeaders_; }
    RegionalSeparators separators() const { return separators_; }

    // A loaded record's row; nothing for the header row or an empty row.
    struct LoadedRow {
        HistoryRecord record;
        double previousRainTotal;
    };
    std::optional<LoadedRow> loadedRow(int row) const
    {
        const auto index = static_cast<std::size_t>(row - 1);
        if (row < 1 || index >= previousRainTotals_.size())
            return std::nullopt;
        return LoadedRow{DecodeHistoryRecord(recordBytes(index)), previousRainTotals_[index]};
    }

    // A load, as LoadHistory runs it: writeHeaders() as it starts, startLoad()
    // once the first record is read, whose bytes then take the records,
    // recordsStored() as they come. The row count becomes the records stored
    // plus one.
    void writeHeaders() { hasHeaders_ = true; }
    HistoryStorage& startLoad(RegionalSeparators separators, std::size_t expectedRecords);
    void recordsStored(std::size_t first, std::size_t count);

private:
    const unsigned char* recordBytes(std::size_t index) const
    {
        return records_.data() + index * HistoryRecordSize;
    }

    bool hasHeaders_ = false;
    bool loadStarted_ = false;
    RegionalSeparators separators_;
    HistoryStorage records_;
    std::vector<double> previousRainTotals_;  // before each record
    double previousRainTotal_ = 0;            // after the last one
};

}  // namespace ventorel
