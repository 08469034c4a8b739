#include "history_file.h"

#include "app/in_out_error.h"
#include "app/unique_fd.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

void StoreU32(std::uint32_t v, unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void StoreU16(std::uint16_t v, unsigned char* p)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void StoreF32(float v, unsigned char* p) { StoreU32(std::bit_cast<std::uint32_t>(v), p); }

// Large enough that a million-record file takes a few hundred reads.
constexpr std::size_t BlockBytes = HistoryRecordSize * 1820;

// A directory, FIFO or device never ends or never starts like a file: refuse
// it before the first read can block the window thread.
void RequireRegularFile(int fd, const std::string& path)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        ThrowInOutErrorFromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        throw EInOutError(InOutCode::AccessDenied);
}

// Reads until a whole first record is in `block`; returns the bytes held.
std::size_t ReadFirstRecord(int fd, std::vector<unsigned char>& block, const std::string& path)
{
    std::size_t filled = 0;
    while (filled < HistoryRecordSize) {
        const long n = ReadSome(fd, block.data() + filled, block.size() - filled);
        if (n < 0)
            ThrowInOutErrorFromErrno(errno, path);
        if (n == 0)
            throw EInOutError(InOutCode::ReadPastEnd);
        filled += static_cast<std::size_t>(n);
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

void EncodeHistoryRecord(const HistoryRecord& r, unsigned char* bytes)
{
    std::memset(bytes, 0, 4);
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

void ReadHistoryRecords(const std::string& path, const HistoryVisitor& visit)
{
    UniqueFd file = OpenOrThrow(path, O_RDONLY | O_NONBLOCK);
    RequireRegularFile(file.get(), path);

    std::vector<unsigned char> block(BlockBytes);
    std::size_t filled = ReadFirstRecord(file.get(), block, path);
    for (;;) {
        const std::size_t whole = filled - filled % HistoryRecordSize;
        for (std::size_t at = 0; at < whole; at += HistoryRecordSize)
            visit(DecodeHistoryRecord(block.data() + at));
        std::memmove(block.data(), block.data() + whole, filled - whole);
        filled -= whole;

        const long n = ReadSome(file.get(), block.data() + filled, block.size() - filled);
        if (n <= 0)
            break;  // the end, or a failed read: both end the reading silently
        filled += static_cast<std::size_t>(n);
    }
    file.closeOrThrow(path);
}

}  // namespace ventorel
