#pragma once

#include "records.h"

#include <QDateTime>

namespace ventorel::test {

// The example reading as the station writes it at the local wall time `time`.
inline HistoryRecord ExampleRecordAt(const QDateTime& time)
{
    HistoryRecord r = ExampleRecord();
    r.timeStamp = static_cast<std::uint32_t>(QDate(1900, 1, 1).daysTo(time.date()) * 86400 +
                                             time.time().msecsSinceStartOfDay() / 1000);
    return r;
}

}  // namespace ventorel::test
