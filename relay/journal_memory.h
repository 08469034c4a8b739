#pragma once

#include <QDateTime>
#include <string>

namespace ventorel {

// What the journal remembers across restarts to pair its lines: when
// readings stopped arriving, how many were lost since and the station's time
// of the last one received before, and the time of the last record of a
// station that stopped writing. Invalid times: nothing to pair.
struct JournalMemory {
    QDateTime interruptedAt;
    int missed = 0;
    bool missedAtStart = false;
    QDateTime silentSince;
    QDateTime receivedBefore;

    bool operator==(const JournalMemory&) const = default;
};

// What was kept at `path`; nothing remembered when the file is missing or
// damaged, which costs only the pairing of lines.
JournalMemory RecallJournalMemory(const std::string& path);

// Replaces the file at `path` whole, making its folder if need be. Throws
// FileError.
void KeepJournalMemory(const std::string& path, const JournalMemory& memory);

}  // namespace ventorel
