#pragma once

#include "relay/journal_memory.h"
#include "relay/reading_status.h"
#include "relay/standard_error.h"

#include <QDateTime>
#include <cstdio>
#include <string>
#include <vector>

namespace ventorel {

// Where a relay's journal goes: the stream its lines are written on, and the
// folder where it keeps what pairs them across restarts (StateFolder(); none
// when empty).
struct JournalPlace {
    LineStream stream;
    QString memoryFolder;
};

// A line the journal wrote about readings or the station, as written.
struct JournalEvent {
    enum class Kind { ReadingsStopped, ReadingsBack, StationSilent, StationWritesAgain };
    Kind kind;
    QString line;

    bool isWarning() const { return kind == Kind::ReadingsStopped || kind == Kind::StationSilent; }
};

// What a relay with nobody watching says in its journal (standard error,
// which a service manager keeps): one line when readings stop arriving, one
// when they arrive again, nothing while that stays so; and likewise one line
// when the station has written nothing for two running periods, one when it
// writes again. In UTF-8:
// "2026-12-16 14:40 relevés interrompus : serveur injoignable",
// "2026-12-16 16:00 relevés rétablis après 1 h 20 (4 relevés non reçus)",
// "2026-12-16 01:45 la station n'écrit plus depuis le relevé du 2026-12-16 01:00",
// "2026-12-16 03:00 la station écrit de nouveau, après 2 h 00 sans relevé".
// Each is stamped with the local time the station gave its reading, followed
// by when it was posted where the two are more than a minute apart: "(envoi du
// 2026-12-16 01:25)"; the silent station's warning, with the time of the
// tick that found it. An outage lasts from the first post lost to the one
// received, and counts the readings that never arrived: one posted again,
// by the starting period's tries a second apart or a silent station's next
// tick, counts once, and not at all if it arrives in the end. A silence
// lasts from the station's last record to its first new one. What pairs
// the lines is kept at `memoryPath` (none when empty), so that a restart in
// between ends them with their true length. When `out` is systemd's
// journal, each line starts with the priority it reads there: a warning
// when something stops, a notice when it returns.
// Each line is also handed back to its caller, for whoever tells the owner afar.
class ReadingJournal {
public:
    ReadingJournal(LineStream out, std::string memoryPath);
    // The journal of the station whose settings file is at `settingsPath`.
    ReadingJournal(const JournalPlace& place, const QString& settingsPath);

    // The lines it wrote for `status`, in their order.
    std::vector<JournalEvent> record(const ReadingStatus& status);
    // The station's time of the last reading received before readings
    // stopped, while they have not arrived again, a restart in between;
    // invalid otherwise.
    QDateTime receivedBeforeOutage() const { return memory_.receivedBefore; }
    // The time of the newest record of a station that had stopped writing,
    // as last recorded, a restart in between; invalid while it writes.
    QDateTime silentSince() const { return memory_.silentSince; }

private:
    void recordArrival(const ReadingStatus& status);
    void recordStation(const ReadingStatus& status);
    void write(JournalEvent::Kind kind, const QString& line);
    void keep();

    LineStream out_;
    std::string memoryPath_;
    JournalMemory memory_;
    bool keepFailed_ = false;            // said once
    std::vector<JournalEvent> written_;  // by the record under way
};

// The warning for a station whose newest record, taken at `recordedAt` by
// its clock, is dated past `now` by more than a period: "l'horloge de la
// station avance : son dernier relevé est daté du 2027-06-01 12:00, il est
// 2026-12-18 12:30 ici ; réglez-la."
QString ClockAheadLine(const QDateTime& recordedAt, const QDateTime& now);

}  // namespace ventorel
