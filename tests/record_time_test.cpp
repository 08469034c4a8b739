// The station's clock reads local wall time, in Paris here, where the clocks
// change twice a year.
#include "station/record_time.h"
#include "support/test_files.h"
#include "tools/history_generator.h"

#include <gtest/gtest.h>

namespace ventorel {
namespace {

// The time stamp of a station's clock that shows `wall`: read in UTC, which
// has that day and time whatever the clocks did.
std::uint32_t StampShowing(const char* wall)
{
    return TimeStampAt(QDateTime::fromString(QString::fromLatin1(wall) + u'Z', Qt::ISODate));
}

QDateTime Utc(const char* instant) { return QDateTime::fromString(QString::fromLatin1(instant), Qt::ISODate); }

TEST(RecordedAt, IsTheInstantTheStationsWallTimeNamesWhereverTheClocksChanged)
{
    const test::ScopedVariable paris("TZ", "Europe/Paris");
    struct Case {
        const char* shown;
        const char* seenAt;
        const char* instant;
    };
    const Case cases[] = {
        {"2026-01-15T12:00:00", "2026-01-15T11:05:00Z", "2026-01-15T11:00:00Z"},
        {"2026-07-01T12:00:00", "2026-07-01T10:05:00Z", "2026-07-01T10:00:00Z"},  // summer time
        {"2026-03-29T01:59:00", "2026-03-29T01:05:00Z", "2026-03-29T00:59:00Z"},
        // Skipped going forward: a clock still on winter time.
        {"2026-03-29T02:30:00", "2026-03-29T01:35:00Z", "2026-03-29T01:30:00Z"},
        {"2026-03-29T03:00:00", "2026-03-29T01:05:00Z", "2026-03-29T01:00:00Z"},
        // Twice going back: the first, while the second has not come.
        {"2026-10-25T02:30:00", "2026-10-25T00:35:00Z", "2026-10-25T00:30:00Z"},
        {"2026-10-25T02:30:00", "2026-10-25T01:35:00Z", "2026-10-25T01:30:00Z"},
        {"2026-10-25T02:30:00", "2026-10-26T12:00:00Z", "2026-10-25T01:30:00Z"},
        {"2026-10-25T03:00:00", "2026-10-25T02:05:00Z", "2026-10-25T02:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " seen at " + c.seenAt);
        const QDateTime recorded = RecordedAt(StampShowing(c.shown), Utc(c.seenAt));
        EXPECT_EQ(recorded, Utc(c.instant)) << recorded.toUTC().toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
}  // namespace ventorel
