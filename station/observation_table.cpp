#include "station/observation_table.h"

namespace ventorel {

std::string ObservationTable::cell(int column, int row) const
{
    if (column < 1 || column > DataColumnCount || row < 0 || row >= rowCount())
        return {};
    if (row == 0)
        return hasHeaders_ ? std::string(Headers[static_cast<std::size_t>(column - 1)]) : std::string();
    const auto loaded = loadedRow(row);
    if (!loaded)
        return {};
    char text[MaxCellBytes];
    return {text, WriteCell(text, column, loaded->record, loaded->previousRainTotal, separators_)};
}

HistoryStorage& ObservationTable::startLoad(RegionalSeparators separators, std::size_t expectedRecords)
{
    separators_ = separators;
    loadStarted_ = true;
    previousRainTotal_ = 0;
    previousRainTotals_.clear();
    previousRainTotals_.reserve(expectedRecords);
    return records_;
}

void ObservationTable::recordsStored(std::size_t first, std::size_t count)
{
    for (std::size_t index = first; index < first + count; ++index) {
        previousRainTotals_.push_back(previousRainTotal_);
        previousRainTotal_ = PreviousRainAfter(DecodeRainTotal(recordBytes(index)), previousRainTotal_);
    }
}

}  // namespace ventorel
