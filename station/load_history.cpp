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

void LoadHistory(ObservationTable& table, const std::string& path, RegionalSeparators separators)
{
    bool started = false;
    ReadHistoryRecords(path, [&](const HistoryRecord& record) {
        if (!started) {
            table.startLoad(separators, RecordsInFile(path));
            started = true;
        }
        table.appendRow(record);
    });
    table.finishLoad();
}

}  // namespace ventorel
