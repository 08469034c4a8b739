/*
 * Serialises records into the fixed little-endian layout of a history file. HistoryBytes lays them
 * end to end in one buffer, and WriteHistoryFile sends that buffer out in a single write.
 */
#include "tools/history_writer.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace ventorel {

namespace {

void StoreU32(std::uint32_t value, char* bytes)
{
    // Shifting, not copying memory, fixes the order whatever the host's: 0x01020304 becomes 04 03
    // 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
}

void StoreU16(std::uint16_t value, char* bytes)
{
    bytes[0] = static_cast<char>(value);
    bytes[1] = static_cast<char>(value >> 8);
}

void StoreF32(float value, char* bytes) { StoreU32(std::bit_cast<std::uint32_t>(value), bytes); }

void EncodeHistoryRecord(const HistoryRecord& r, char* bytes)
{
    // Starts at offset 4 and leaves the first four bytes alone, so the caller must pass them
    // already zeroed.
    StoreU32(r.timeStamp, bytes + 4);
    StoreF32(r.pressure, bytes + 8);
    StoreF32(r.windSpeed, bytes + 12);
    StoreU32(static_cast<std::uint32_t>(r.windDirection), bytes + 16);
    StoreF32(r.rainTotal, bytes + 20);
    StoreF32(r.indoorTemperature, bytes + 24);
    StoreF32(r.outdoorTemperature, bytes + 28);
    StoreU16(r.indoorHumidity, bytes + 32);
    StoreU16(r.outdoorHumidity, bytes + 34);
}

}  // namespace

std::string HistoryBytes(const std::vector<HistoryRecord>& records)
{
    std::string bytes(records.size() * HistoryRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        EncodeHistoryRecord(records[i], bytes.data() + i * HistoryRecordSize);
    return bytes;
}

void WriteHistoryFile(const std::string& path, const std::vector<HistoryRecord>& records, bool append)
{
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    const std::string bytes = HistoryBytes(records);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors still held back by buffering; a failed open is
    // caught here too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace ventorel
