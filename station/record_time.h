#pragma once

#include <QDateTime>
#include <cstdint>

namespace ventorel {

// The instant a record's time stamp names: seconds since 1900-01-01 00:00:00
// on the station's clock, which reads local wall time. It is that day and
// time, whatever daylight saving came in between. A time that the clocks
// skipped going forward is one a clock still on the time before gave. A time
// that came twice, when they went back, is the later of the two that is not
// after `seenAt`, the moment the record was read.
QDateTime RecordedAt(std::uint32_t timeStamp, const QDateTime& seenAt);

}  // namespace ventorel
