#pragma once

#include "station/cell_texts.h"
#include "station/history_file.h"
#include "station/regional_separators.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ventorel {

// A record a minute for 38 years, and about 880 MB of table: a larger file is
// refused rather than allowed to exhaust the memory of the machine.
inline constexpr std::size_t MaxHistoryRecords = 20'000'000;

class HistoryTooLargeError : public std::runtime_error {
public:
    HistoryTooLargeError();
};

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
    int rowCount() const
    {
        return rows_ > 0 ? static_cast<int>(rows_) + 1 : InitialRowCount;  // a load gives one row at least
    }
    int columnCount() const { return ColumnCount; }
    std::string cell(int column, int row) const;
    RegionalSeparators separators() const { return separators_; }

    // A loaded record's row; nothing for the header row or an empty row.
    struct LoadedRow {
        HistoryRecord record;
        double previousRainTotal;
    };
    std::optional<LoadedRow> loadedRow(int row) const
    {
        if (row < 1 || static_cast<std::size_t>(row) > rows_)
            return std::nullopt;
        const auto index = static_cast<std::size_t>(row) - 1;
        return LoadedRow{DecodeHistoryRecord(recordBytes(index)), previousRainTotals_[index]};
    }

    // Rebuilds the rows from the history file at `path`, their cells written
    // with `separators`. Throws what ReadHistoryRecords throws, and
    // HistoryTooLargeError past MaxHistoryRecords; a load that fails leaves
    // the rows as they were. The first load writes the headers before it
    // reads the file, and they stay even if it fails.
    // `beforeChange` runs once a load, just before the table first changes:
    // before a first load's headers, before a row is replaced, or else just
    // before a load that succeeds ends having added or removed rows or changed
    // the separators. A load that changes nothing, or fails having changed
    // nothing, never calls it.
    struct Change {
        int appendedRows = 0;  // when the load does nothing but add rows after the last; else 0
    };
    void load(const std::string& path, RegionalSeparators separators,
              const std::function<void(Change)>& beforeChange = {});

private:
    static constexpr int ColumnCount = 11;
    static constexpr int InitialRowCount = 5;
    static constexpr std::array<std::string_view, DataColumnCount> Headers = {
        "Date",
        "Pression",
        "Vitesse Vent",
        "Direction",
        "Pluviom\xE9trie",
        "Temp Interieur",
        "Temp exterieur",
        "Humidit\xE9 Interieure",
        "Humidit\xE9 exterieure",
    };

    // Bytes that a copy fills: growing it leaves the new bytes as they are, since
    // the copy overwrites them at once.
    template <typename T>
    struct UninitializedAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UninitializedAllocator<U>;
        };
        template <typename U>
        void construct(U* place) noexcept
        {
            ::new (static_cast<void*>(place)) U;
        }
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };
    using HistoryStorage = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

    // A load under way. The file usually holds the rows already shown and a
    // few more: those are compared, not copied, and only rows it overwrites
    // are kept aside, to be put back if it fails.
    struct PendingLoad {
        explicit PendingLoad(RegionalSeparators loadSeparators) : separators(loadSeparators) {}

        RegionalSeparators separators;
        std::size_t stored = 0;  // records of the file so far
        bool writing = false;    // records now differ from the rows, or go past them
        double rainTotal = 0;    // after the last record written
        std::size_t replacedFrom = 0;
        HistoryStorage replacedRecords;
        std::vector<double> replacedPreviousTotals;
    };

    // What a load that succeeds changes as it ends, when it changed nothing on the way.
    std::optional<Change> changeAtEnd() const;
    // The steps of a load: startLoad() once the file's first record is read,
    // storeRecords() as records come, then finishLoad(), after which the rows
    // are the records stored, or abandonLoad(), after which they are what they
    // were before startLoad().
    void startLoad(RegionalSeparators separators, std::size_t expectedRecords);
    void storeRecords(const unsigned char* bytes, std::size_t count, const std::function<void()>& beforeRowsChange);
    void finishLoad();
    void abandonLoad();

    const unsigned char* recordBytes(std::size_t index) const { return records_.data() + index * HistoryRecordSize; }
    // The rain gauge total after the rows before `index`, as loaded.
    double rainTotalBefore(std::size_t index) const
    {
        return index < rows_ ? previousRainTotals_[index] : previousRainTotal_;
    }
    void startWriting(std::size_t from, const std::function<void()>& beforeRowsChange);
    void writeRecords(std::size_t from, const unsigned char* bytes, std::size_t count);

    bool hasHeaders_ = false;
    RegionalSeparators separators_;
    std::size_t rows_ = 0;
    HistoryStorage records_;                  // the rows' records; more while a load writes
    std::vector<double> previousRainTotals_;  // before each record
    double previousRainTotal_ = 0;            // after the last row
    std::optional<PendingLoad> load_;
};

}  // namespace ventorel
