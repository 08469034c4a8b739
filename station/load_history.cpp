#include "station/load_history.h"

#include "station/history_file.h"

namespace ventorel {

HistoryTooLargeError::HistoryTooLargeError()
    : std::runtime_error("Fichier d'historique trop volumineux : plus de " + std::to_string(MaxHistoryRecords) +
                         " enregistrements")
{
}

void LoadHistory(ObservationTable& table, const std::string& path, RegionalSeparators separators,
                 const std::function<void()>& beforeTableChanges)
{
    const auto notifyChange = [&] {
        if (beforeTableChanges)
            beforeTableChanges();
    };
    // The headers are written as a load starts, before the file is read.
    if (!table.hasHeaders()) {
        notifyChange();
        table.writeHeaders();
    }
    const auto startStoring = [&](std::size_t expectedRecords) -> HistoryStorage& {
        if (expectedRecords > MaxHistoryRecords)
            throw HistoryTooLargeError();  // before the table changes
        notifyChange();
        return table.startLoad(separators, expectedRecords);
    };
    ReadHistoryRecords(path, startStoring, [&](std::size_t first, std::size_t count) {
        if (first + count > MaxHistoryRecords)
            throw HistoryTooLargeError();  // it grew while we read it
        table.recordsStored(first, count);
    });
}

}  // namespace ventorel
