/*
 * Feeds a history file into a table through callbacks: the reader first gives the count it
 * expects, which opens a pending load, then hands over batches of records for the table to store.
 * The announced count and the running total are both held to the same limit. An exception on the
 * way abandons the pending load and then goes on to the caller.
 */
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
    bool changing = false;
    const auto notifyChange = [&] {
        if (!changing && beforeTableChanges)
            beforeTableChanges();
        changing = true;
    };
    // The headers are written as a load starts, before the file is read.
    if (!table.hasHeaders()) {
        notifyChange();
        table.writeHeaders();
    }
    const auto starting = [&](std::size_t expectedRecords) {
        if (expectedRecords > MaxHistoryRecords)
            throw HistoryTooLargeError();
        table.startLoad(separators, expectedRecords);
    };
    std::size_t stored = 0;
    const auto visit = [&](const unsigned char* bytes, std::size_t count) {
        stored += count;
        if (stored > MaxHistoryRecords)
            throw HistoryTooLargeError();  // it grew while we read it
        table.storeRecords(bytes, count, notifyChange);
    };
    try {
        ReadHistoryRecords(path, starting, visit);
    } catch (...) {
        table.abandonLoad();
        throw;
    }
    // A load that replaced no row has told the caller nothing so far, and finishLoad() is about to
    // change the table.
    notifyChange();
    table.finishLoad();
}

}  // namespace ventorel
