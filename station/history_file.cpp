#include "station/history_file.h"

#include "base/file.h"
#include "base/file_error.h"

#include <algorithm>
#include <array>

namespace ventorel {

namespace {

// Large enough that a million-record file takes a few hundred reads, small
// enough that each block's records are still in the cache when counted.
constexpr std::size_t BlockBytes = HistoryRecordSize * 7282;

using Record = std::array<unsigned char, HistoryRecordSize>;

Record ReadFirstRecord(File& file)
{
    Record record;
    std::size_t filled = 0;
    while (filled < HistoryRecordSize) {
        const std::size_t n = file.read(record.data() + filled, HistoryRecordSize - filled);
        if (n == 0)
            throw FileError(FileErrorCode::ReadPastEnd);
        filled += n;
    }
    return record;
}

}  // namespace

void ReadHistoryRecords(const std::string& path, const std::function<HistoryStorage&(std::size_t)>& startStoring,
                        const std::function<void(std::size_t first, std::size_t count)>& stored)
{
    File file = File::OpenForReading(path);
    const std::uint64_t expectedBytes = file.size();
    const Record first = ReadFirstRecord(file);

    HistoryStorage& bytes = startStoring(static_cast<std::size_t>(expectedBytes / HistoryRecordSize));
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(std::max<std::uint64_t>(expectedBytes, HistoryRecordSize)) + BlockBytes);
    bytes.insert(bytes.end(), first.begin(), first.end());
    stored(0, 1);
    std::size_t whole = 1;
    for (;;) {
        // A partial record stays at the end until the next read completes it.
        const std::size_t filled = bytes.size();
        bytes.resize(filled + BlockBytes);
        const auto n = file.tryRead(bytes.data() + filled, BlockBytes);
        bytes.resize(filled + n.value_or(0));
        if (!n || *n == 0)
            break;  // the end, or a failed read: both end the reading silently
        if (const std::size_t nowWhole = bytes.size() / HistoryRecordSize; nowWhole > whole) {
            stored(whole, nowWhole - whole);
            whole = nowWhole;
        }
    }
    bytes.resize(whole * HistoryRecordSize);
    file.close();
}

}  // namespace ventorel
