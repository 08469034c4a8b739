#pragma once

// The station's history file: fixed 36-byte records back to back, oldest
// first, no header, no padding, little-endian. The station software keeps
// appending to it while we read; bytes of an incomplete last record are never
// used, so the record count is the file size divided by 36, rounded down.
//
//   offset  width  type     field
//        0      4  -        not interpreted
//        4      4  uint32   time stamp, seconds since 1900-01-01 00:00:00
//        8      4  float32  pressure
//       12      4  float32  wind speed
//       16      4  int32    wind direction code, 0 to 15
//       20      4  float32  rain gauge total (running sum)
//       24      4  float32  indoor temperature
//       28      4  float32  outdoor temperature
//       32      2  uint16   indoor relative humidity
//       34      2  uint16   outdoor relative humidity
//
// Values are in the station's own units and are shown as stored.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ventorel {

struct HistoryRecord {
    std::uint32_t timeStamp = 0;
    float pressure = 0;
    float windSpeed = 0;
    std::int32_t windDirection = 0;
    float rainTotal = 0;
    float indoorTemperature = 0;
    float outdoorTemperature = 0;
    std::uint16_t indoorHumidity = 0;
    std::uint16_t outdoorHumidity = 0;
};

inline constexpr std::size_t HistoryRecordSize = 36;

// The record of the 36 bytes at `bytes`.
HistoryRecord DecodeHistoryRecord(const unsigned char* bytes);

using HistoryVisitor = std::function<void(const HistoryRecord&)>;

// Calls `visit` once per whole record of the file at `path`, in file order.
// Throws FileError when the file cannot be opened, is not a regular file,
// is shorter than one record (code 100), or its first read fails. A later
// read that fails ends the reading silently with the records read so far.
// Records appended while reading are visited once they are complete.
void ReadHistoryRecords(const std::string& path, const HistoryVisitor& visit);

}  // namespace ventorel
