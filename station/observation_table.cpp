/*
 * Keeps history records as raw bytes beside a running rain total, and makes cell texts from them
 * on demand. A load goes through startLoad(), storeRecords() for each batch, then finishLoad() or
 * abandonLoad(), with its progress held in load_. Leading records equal to the rows shown are only
 * compared; from the first difference on, records are written over the live storage, once the rows
 * they overwrite have been set aside. Until finishLoad(), rows_ still counts the old rows, which
 * is what the comparison and the rollback rely on.
 */
#include "station/observation_table.h"

#include "station/history_file.h"

#include <algorithm>
#include <cstring>

namespace ventorel {

namespace {

// Room for the records that the station appends while a load reads, and in
// the ticks after.
constexpr std::size_t AppendedRecordsRoom = 8192;

// The single comparison of the whole batch serves the usual case. When it fails, some record
// before `count` differs, so the loop below needs no bound of its own.
std::size_t SameLeadingRecords(const unsigned char* a, const unsigned char* b, std::size_t count)
{
    if (std::memcmp(a, b, count * HistoryRecordSize) == 0)
        return count;
    std::size_t same = 0;
    while (std::memcmp(a + same * HistoryRecordSize, b + same * HistoryRecordSize, HistoryRecordSize) == 0)
        ++same;
    return same;
}

// The room is kept from load to load: a file that grows by a record a tick is
// then not copied to new memory at each tick.
template <typename Vector>
void ReserveRoomFor(std::size_t needed, std::size_t room, Vector& vector)
{
    if (vector.capacity() < needed)
        vector.reserve(needed + room);
}

}  // namespace

HistoryTooLargeError::HistoryTooLargeError()
    : std::runtime_error("Fichier d'historique trop volumineux : plus de " + std::to_string(MaxHistoryRecords) +
                         " enregistrements")
{
}

std::string ObservationTable::cell(int column, int row) const
{
    if (column < 1 || column > DataColumnCount || row < 0 || row >= rowCount())
        return {};
    if (row == 0)
        return hasHeaders_ ? std::string(Headers[static_cast<std::size_t>(column - 1)]) : std::string();
    const auto loaded = loadedRow(row);
    // Before the first load rowCount() is 5 with no record behind it, so rows 1 to 4 pass the
    // range check and end here as empty texts.
    if (!loaded)
        return {};
    char text[MaxCellBytes];
    return {text, WriteCell(text, column, loaded->record, loaded->previousRainTotal, separators_)};
}

void ObservationTable::load(const std::string& path, RegionalSeparators separators,
                            const std::function<void(Change)>& beforeChange)
{
    bool changing = false;
    // Only the first call of a load reaches the caller. Later ones, including the one at the end
    // after rows were replaced, do nothing.
    const auto notifyChange = [&](Change change) {
        if (!changing && beforeChange)
            beforeChange(change);
        changing = true;
    };
    if (!hasHeaders_) {
        notifyChange({});
        hasHeaders_ = true;
    }
    const auto starting = [&](std::size_t expectedRecords) {
        if (expectedRecords > MaxHistoryRecords)
            throw HistoryTooLargeError();
        startLoad(separators, expectedRecords);
    };
    std::size_t stored = 0;
    const auto visit = [&](const unsigned char* bytes, std::size_t count) {
        stored += count;
        if (stored > MaxHistoryRecords)
            throw HistoryTooLargeError();  // it grew while we read it
        storeRecords(bytes, count, [&] { notifyChange({}); });
    };
    try {
        ReadHistoryRecords(path, starting, visit);
    } catch (...) {
        // Also reached when the reader throws before `starting` ran; abandonLoad() then finds no
        // pending load and returns.
        abandonLoad();
        throw;
    }
    // Has to come before finishLoad(), which overwrites the row count and the separators that the
    // comparison reads.
    if (const std::optional<Change> change = changeAtEnd())
        notifyChange(*change);
    finishLoad();
}

std::optional<ObservationTable::Change> ObservationTable::changeAtEnd() const
{
    const PendingLoad& load = *load_;
    // New separators alter the text of rows already shown, and a shorter file takes rows away:
    // neither can be told as an insertion. With 100 rows, 103 stored records give 3 appended rows
    // and 80 give a full change.
    if (load.separators != separators_ || load.stored < rows_)
        return Change{};
    if (load.stored == rows_)
        return std::nullopt;
    // A table that showed its empty starting rows has them replaced.
    if (rows_ == 0)
        return Change{};
    return Change{static_cast<int>(load.stored - rows_)};
}

void ObservationTable::startLoad(RegionalSeparators separators, std::size_t expectedRecords)
{
    load_.emplace(separators);
    // Reserving may move the storage but leaves its size and content alone, so the old rows stay
    // readable during the load.
    ReserveRoomFor(expectedRecords * HistoryRecordSize, AppendedRecordsRoom * HistoryRecordSize, records_);
    ReserveRoomFor(expectedRecords, AppendedRecordsRoom, previousRainTotals_);
}

void ObservationTable::storeRecords(const unsigned char* bytes, std::size_t count,
                                    const std::function<void()>& beforeRowsChange)
{
    PendingLoad& load = *load_;
    const std::size_t first = load.stored;
    std::size_t same = 0;
    // Comparing stops for good once writing has begun. With 100 rows shown and one batch of 103
    // whose first 100 match, `same` is 100 and only 3 records are written, from index 100. If
    // record 40 differs, writing starts at 40.
    if (!load.writing) {
        if (first < rows_)
            same = SameLeadingRecords(recordBytes(first), bytes, std::min(count, rows_ - first));
        if (same < count)
            startWriting(first + same, beforeRowsChange);
    }
    writeRecords(first + same, bytes + same * HistoryRecordSize, count - same);
    load.stored += count;
}

void ObservationTable::startWriting(std::size_t from, const std::function<void()>& beforeRowsChange)
{
    PendingLoad& load = *load_;
    load.writing = true;
    load.rainTotal = rainTotalBefore(from);
    // Writing past the last row overwrites nothing, so there is nothing to set aside, and the
    // caller is told at the end of the load instead.
    if (from >= rows_)
        return;
    beforeRowsChange();
    load.replacedFrom = from;
    load.replacedRecords.assign(records_.begin() + static_cast<std::ptrdiff_t>(from * HistoryRecordSize),
                                records_.begin() + static_cast<std::ptrdiff_t>(rows_ * HistoryRecordSize));
    // Nothing has been written yet, so this vector still ends exactly at rows_.
    load.replacedPreviousTotals.assign(previousRainTotals_.begin() + static_cast<std::ptrdiff_t>(from),
                                       previousRainTotals_.end());
}

void ObservationTable::writeRecords(std::size_t from, const unsigned char* bytes, std::size_t count)
{
    if (count == 0)
        return;
    const std::size_t end = from + count;
    // Never shrinks here: old rows past `end` stay in place until the load finishes or is
    // abandoned.
    records_.resize(std::max(records_.size(), end * HistoryRecordSize));
    std::memcpy(records_.data() + from * HistoryRecordSize, bytes, count * HistoryRecordSize);
    previousRainTotals_.resize(std::max(previousRainTotals_.size(), end));
    double& rainTotal = load_->rainTotal;
    for (std::size_t index = from; index < end; ++index) {
        // Each record keeps the total that stood before it, and only then moves the total on. The
        // bytes must already be copied, as the rain value is decoded from the stored record.
        previousRainTotals_[index] = rainTotal;
        rainTotal = PreviousRainAfter(DecodeRainTotal(recordBytes(index)), rainTotal);
    }
}

void ObservationTable::finishLoad()
{
    const PendingLoad& load = *load_;
    // Must precede the two assignments and the resizes below. When all records matched, the total
    // is looked up with the old row count: 80 records kept out of 100 take the total stored before
    // index 80.
    previousRainTotal_ = load.writing ? load.rainTotal : rainTotalBefore(load.stored);
    rows_ = load.stored;
    separators_ = load.separators;
    records_.resize(rows_ * HistoryRecordSize);
    previousRainTotals_.resize(rows_);
    load_.reset();
}

void ObservationTable::abandonLoad()
{
    if (!load_)
        return;
    const PendingLoad& load = *load_;
    // If no row was replaced, both copies are empty and only the resizes act, cutting off what was
    // appended.
    std::ranges::copy(load.replacedRecords,
                      records_.begin() + static_cast<std::ptrdiff_t>(load.replacedFrom * HistoryRecordSize));
    std::ranges::copy(load.replacedPreviousTotals,
                      previousRainTotals_.begin() + static_cast<std::ptrdiff_t>(load.replacedFrom));
    records_.resize(rows_ * HistoryRecordSize);
    previousRainTotals_.resize(rows_);
    load_.reset();
}

}  // namespace ventorel
