#include "station/history_file.h"

#include "base/file.h"
#include "base/file_error.h"

#include <bit>
#include <cstring>
#include <vector>

namespace ventorel {

namespace {

std::uint32_t LoadU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t LoadU16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

float LoadF32(const unsigned char* p) { return std::bit_cast<float>(LoadU32(p)); }

// Large enough that a million-record file takes a few hundred reads.
constexpr std::size_t BlockBytes = HistoryRecordSize * 1820;

// Reads until a whole first record is in `block`; returns the bytes held.
std::size_t ReadFirstRecord(File& file, std::vector<unsigned char>& block)
{
    std::size_t filled = 0;
    while (filled < HistoryRecordSize) {
        const std::size_t n = file.read(block.data() + filled, block.size() - filled);
        if (n == 0)
            throw FileError(FileErrorCode::ReadPastEnd);
        filled += n;
    }
    return filled;
}

}  // namespace

HistoryRecord DecodeHistoryRecord(const unsigned char* bytes)
{
    HistoryRecord r;
    r.timeStamp = LoadU32(bytes + 4);
    r.pressure = LoadF32(bytes + 8);
    r.windSpeed = LoadF32(bytes + 12);
    r.windDirection = static_cast<std::int32_t>(LoadU32(bytes + 16));
    r.rainTotal = LoadF32(bytes + 20);
    r.indoorTemperature = LoadF32(bytes + 24);
    r.outdoorTemperature = LoadF32(bytes + 28);
    r.indoorHumidity = LoadU16(bytes + 32);
    r.outdoorHumidity = LoadU16(bytes + 34);
    return r;
}

void ReadHistoryRecords(const std::string& path, const HistoryVisitor& visit)
{
    File file = File::OpenForReading(path);
    std::vector<unsigned char> block(BlockBytes);
    std::size_t filled = ReadFirstRecord(file, block);
    for (;;) {
        const std::size_t whole = filled - filled % HistoryRecordSize;
        for (std::size_t at = 0; at < whole; at += HistoryRecordSize)
            visit(DecodeHistoryRecord(block.data() + at));
        std::memmove(block.data(), block.data() + whole, filled - whole);
        filled -= whole;

        const auto n = file.tryRead(block.data() + filled, block.size() - filled);
        if (!n || *n == 0)
            break;  // the end, or a failed read: both end the reading silently
        filled += *n;
    }
    file.close();
}

}  // namespace ventorel
