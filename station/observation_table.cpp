#include "station/observation_table.h"

namespace ventorel {

namespace {

// A little above the texts of a typical row, so that one reservation holds a load.
constexpr std::size_t ExpectedRowBytes = 64;

}  // namespace

std::string_view ObservationTable::cell(int column, int row) const
{
    if (column < 1 || column > DataColumnCount || row < 0 || row >= rowCount_)
        return {};
    const auto cell = static_cast<std::size_t>(column - 1);
    if (row == 0)
        return hasHeaders_ ? Headers[cell] : std::string_view{};
    const auto texts = loadedRow(row);
    if (!texts)
        return {};
    const std::size_t begin = cell == 0 ? 0 : texts->cellEnds[cell - 1] + 1u;  // past its terminator
    return {texts->text + begin, texts->cellEnds[cell] - begin};
}

std::optional<ObservationTable::RowTexts> ObservationTable::loadedRow(int row) const
{
    if (row < 1 || row >= rowCount_)
        return std::nullopt;
    const auto dataRow = static_cast<std::size_t>(row - 1);
    if (dataRow >= rowStarts_.size())
        return std::nullopt;
    return RowTexts{text_.data() + rowStarts_[dataRow], cellEnds_[dataRow]};
}

void ObservationTable::startLoad(RegionalSeparators separators, std::size_t expectedRows)
{
    formatter_ = RowFormatter(separators);
    hasHeaders_ = true;
    rowCount_ = 1;
    text_.clear();
    rowStarts_.clear();
    cellEnds_.clear();
    text_.reserve(expectedRows * ExpectedRowBytes);
    rowStarts_.reserve(expectedRows);
    cellEnds_.reserve(expectedRows);
}

void ObservationTable::appendRow(const HistoryRecord& record)
{
    char row[MaxRowBytes];
    std::array<std::uint8_t, DataColumnCount> ends;
    const char* const end = formatter_.write(record, row, ends.data());
    rowStarts_.push_back(text_.size());
    cellEnds_.push_back(ends);
    text_.append(row, static_cast<std::size_t>(end - row));
    ++rowCount_;
}

void ObservationTable::finishLoad()
{
    // Rows longer than expected made the arena grow by doubling.
    if (text_.capacity() > text_.size() + text_.size() / 4)
        text_.shrink_to_fit();
}

}  // namespace ventorel
