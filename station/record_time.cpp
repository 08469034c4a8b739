/*
 * Splits a count of seconds into whole days and a time of day: 90061 gives 1900-01-02 01:01:01.
 */
#include "station/record_time.h"

namespace ventorel {

QDateTime RecordedAt(std::uint32_t timeStamp)
{
    constexpr std::uint32_t SecondsADay = 24 * 60 * 60;
    const QDate day = QDate(1900, 1, 1).addDays(timeStamp / SecondsADay);
    return QDateTime(day, QTime(0, 0).addSecs(static_cast<int>(timeStamp % SecondsADay)));
}

}  // namespace ventorel
