#pragma once

#include "relay/reading_status.h"
#include "relay/standard_error.h"

#include <QDateTime>
#include <cstdio>

namespace ventorel {

// What a relay with nobody watching says on standard error, which a service
// manager keeps as its journal: one line when readings stop arriving, one
// when they arrive again, nothing while that stays so, each stamped with its
// reading's local time. In UTF-8:
// "2026-12-16 14:40 relevés interrompus : serveur injoignable",
// "2026-12-16 16:00 relevés rétablis après 1 h 20 (4 relevés non reçus)":
// the time from the first reading lost to the one received, and the readings
// lost, the starting period's tries a second apart counting as one. When
// `out` is systemd's journal, each line starts with the priority it reads
// there: a warning when readings stop, a notice when they return.
class ReadingJournal {
public:
    explicit ReadingJournal(std::FILE* out);

    void record(const ReadingStatus& status);

private:
    void write(LinePriority priority, const QDateTime& time, const QString& line);

    std::FILE* out_;
    QDateTime interruptedAt_;  // the first reading lost; invalid while readings arrive
    int missed_ = 0;           // readings lost since, the starting period as one
    bool missedAtStart_ = false;
};

}  // namespace ventorel
