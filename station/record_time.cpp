#include "station/record_time.h"

namespace ventorel {

namespace {

QDateTime AtOffset(QDate day, QTime time, int offsetFromUtc)
{
    return QDateTime(day, time, Qt::OffsetFromUTC, offsetFromUtc).toLocalTime();
}

}  // namespace

QDateTime RecordedAt(std::uint32_t timeStamp, const QDateTime& seenAt)
{
    constexpr std::uint32_t SecondsADay = 24 * 60 * 60;
    const QDate day = QDate(1900, 1, 1).addDays(timeStamp / SecondsADay);
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(timeStamp % SecondsADay));
    // The offsets a day either side differ only where the clocks changed that day.
    QDateTime underOffsetBefore = AtOffset(day, time, QDateTime(day.addDays(-1), time).offsetFromUtc());
    QDateTime underOffsetAfter = AtOffset(day, time, QDateTime(day.addDays(1), time).offsetFromUtc());
    const auto isWallTime = [&](const QDateTime& instant) { return instant.date() == day && instant.time() == time; };
    if (!isWallTime(underOffsetAfter))
        return underOffsetBefore;  // before the change, or in the hour it skipped
    if (!isWallTime(underOffsetBefore))
        return underOffsetAfter;
    return underOffsetAfter <= seenAt ? underOffsetAfter : underOffsetBefore;
}

}  // namespace ventorel
