#pragma once

#include <QDateTime>
#include <cstdint>

namespace ventorel {

// The local wall time a record's time stamp names (seconds since 1900-01-01
// 00:00:00, as the station's clock read): the same day and time, whatever
// daylight saving came in between.
QDateTime RecordedAt(std::uint32_t timeStamp);

}  // namespace ventorel
