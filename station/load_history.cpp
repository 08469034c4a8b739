#include "load_history.h"

#include "history_file.h"

#include <sys/stat.h>

namespace ventorel {

namespace {

std::size_t RecordsInFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<std::size_t>(info.st_size) / HistoryRecordSize;
}

}  // namespace

EHistoryTooLarge::EHistoryTooLarge()
    : std::runtime_error("Fichier d'historique trop volumineux : plus de " + std::to_string(MaxHistoryRecords) +
                         " enregistrements")
{
}

void LoadHistory(ObservationTable& table, const std::string& path, RegionalSeparators separators)
{
    const std::size_t expectedRecords = RecordsInFile(path);
    if (expectedRecords > MaxHistoryRecords)
        throw EHistoryTooLarge();
    std::size_t records = 0;
    ReadHistoryRecords(path, [&](const HistoryRecord& record) {
        if (records == 0)
            table.startLoad(separators, expectedRecords);
        if (++records > MaxHistoryRecords)
            throw EHistoryTooLarge();  // it grew while we read it
        table.appendRow(record);
    });
    table.finishLoad();
}

}  // namespace ventorel
