#include "station/load_history.h"

#include "base/file.h"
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
    const std::size_t expectedRecords = RegularFileSize(path) / HistoryRecordSize;
    if (expectedRecords > MaxHistoryRecords)
        throw HistoryTooLargeError();
    std::size_t records = 0;
    ReadHistoryRecords(path, [&](const HistoryRecord& record) {
        if (records == 0) {
            if (beforeTableChanges)
                beforeTableChanges();
            table.startLoad(separators, expectedRecords);
        }
        if (++records > MaxHistoryRecords)
            throw HistoryTooLargeError();  // it grew while we read it
        table.appendRow(record);
    });
    table.finishLoad();
}

}  // namespace ventorel
