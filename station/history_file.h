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
// Values are in the station's own units. The table shows them scaled: the
// pressure with 21.2 added, the rain as the change since the row before,
// figures rounded or cut to tenths (station/cell_texts.h).

#include <bit>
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

namespace history_file_detail {

inline std::uint32_t U32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline float F32(const unsigned char* p) { return std::bit_cast<float>(U32(p)); }

}  // namespace history_file_detail

// The record of the 36 bytes at `bytes`. Inline: the export decodes a
// million of them in a row.
inline HistoryRecord DecodeHistoryRecord(const unsigned char* bytes)
{
    using namespace history_file_detail;
    HistoryRecord r;
    r.timeStamp = U32(bytes + 4);
    r.pressure = F32(bytes + 8);
    r.windSpeed = F32(bytes + 12);
    r.windDirection = static_cast<std::int32_t>(U32(bytes + 16));
    r.rainTotal = F32(bytes + 20);
    r.indoorTemperature = F32(bytes + 24);
    r.outdoorTemperature = F32(bytes + 28);
    r.indoorHumidity = U16(bytes + 32);
    r.outdoorHumidity = U16(bytes + 34);
    return r;
}

inline float DecodeRainTotal(const unsigned char* bytes) { return history_file_detail::F32(bytes + 20); }

// Reads every whole record of the file at `path`, in file order: calls
// `starting(records the file holds now)` once the first record has been read,
// then `visit(bytes, count)` for each run of whole records as they come,
// `count` records of HistoryRecordSize bytes at `bytes`. Throws FileError when
// the file cannot be opened, is not a regular file, is shorter than one record
// (code 100), or any read fails, whether of the first record or a later one;
// when the first fails, `starting` has not been called. Records appended while
// reading are read once they are complete; an incomplete last one is not
// visited.
void ReadHistoryRecords(const std::string& path, const std::function<void(std::size_t expectedRecords)>& starting,
                        const std::function<void(const unsigned char* bytes, std::size_t count)>& visit);

}  // namespace ventorel
