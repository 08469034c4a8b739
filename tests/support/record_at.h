#pragma once

#include "records.h"
#include "tools/history_generator.h"

#include <QDateTime>

namespace ventorel::test {

// The example reading as the station writes it at the local wall time `time`.
inline HistoryRecord ExampleRecordAt(const QDateTime& time)
{
    HistoryRecord r = ExampleRecord();
    r.timeStamp = TimeStampAt(time);
    return r;
}

}  // namespace ventorel::test
