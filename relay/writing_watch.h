#pragma once

#include <QDateTime>
#include <chrono>

namespace ventorel {

// Whether the station still writes, from the time of its newest record at
// each tick. A newer record than the last tick's says it writes, whatever its
// clock reads (one kept on standard time in summer, say); a record watched
// unchanged for two running periods says it has stopped, even where the
// station's clock is ahead. At first sight only its age can tell: older than
// two running periods, the station has stopped.
class WritingWatch {
public:
    explicit WritingWatch(std::chrono::milliseconds runningPeriod) : silentAfter_(2 * runningPeriod) {}

    // The time of the newest record while the station has stopped writing,
    // as of `tick`; invalid while it writes.
    QDateTime silentSince(const QDateTime& newestRecord, const QDateTime& tick);

private:
    std::chrono::milliseconds silentAfter_;
    QDateTime newest_;         // the newest record's time, as last seen
    QDateTime newestSeenAt_;   // the tick that first saw it
    bool seenToCome_ = false;  // it came while watched, rather than being there at first sight
};

}  // namespace ventorel
