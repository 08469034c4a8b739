#pragma once

#include <QDateTime>
#include <string>

namespace ventorel {

// What the journal remembers across restarts to pair its lines: when
// readings stopped arriving, how many were lost since, the station's time of
// the last one lost and of the last one received before, and the time of the
// last record of a station that stopped writing. Invalid times: nothing to
// pair.
struct JournalMemory {
    QDateTime interruptedAt = {};
    int missed = 0;              // in the running period
    bool missedAtStart = false;  // the starting period's tries, one reading
    QDateTime silentSince = {};
    QDateTime receivedBefore = {};
    QDateTime lastMissed = {};

    int lost() const { return missed + (missedAtStart ? 1 : 0); }

    bool operator==(const JournalMemory&) const = default;
};

// What was kept at `path`; nothing remembered when the file is missing or
// damaged, which costs only the pairing of lines.
JournalMemory RecallJournalMemory(const std::string& path);

// Replaces the file at `path` whole, making its folder if need be. Throws
// FileError.
void KeepJournalMemory(const std::string& path, const JournalMemory& memory);

}  // namespace ventorel
