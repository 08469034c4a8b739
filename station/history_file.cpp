#include "station/history_file.h"

#include "base/file.h"
#include "base/file_error.h"

#include <cstring>
#include <memory>

namespace ventorel {

namespace {

// Large enough that a million-record file takes about 140 reads, small
// enough that each block is still in the cache when the table takes it.
constexpr std::size_t BlockBytes = HistoryRecordSize * 7282;

void ReadFirstRecord(File& file, unsigned char* into)
{
    std::size_t filled = 0;
    while (filled < HistoryRecordSize) {
        const std::size_t n = file.read(into + filled, HistoryRecordSize - filled);
        if (n == 0)
            throw FileError(FileErrorCode::ReadPastEnd);
        filled += n;
    }
}

}  // namespace

void ReadHistoryRecords(const std::string& path, const std::function<void(std::size_t expectedRecords)>& starting,
                        const std::function<void(const unsigned char* bytes, std::size_t count)>& visit)
{
    File file = File::OpenForReading(path);
    const std::uint64_t expectedBytes = file.size();
    const auto block = std::make_unique_for_overwrite<unsigned char[]>(BlockBytes);
    ReadFirstRecord(file, block.get());
    starting(static_cast<std::size_t>(expectedBytes / HistoryRecordSize));
    visit(block.get(), 1);

    // A partial record moves to the block's start until the next read completes it.
    std::size_t partial = 0;
    while (const std::size_t n = file.read(block.get() + partial, BlockBytes - partial)) {
        const std::size_t filled = partial + n;
        if (const std::size_t whole = filled / HistoryRecordSize) {
            visit(block.get(), whole);
            partial = filled - whole * HistoryRecordSize;
            std::memmove(block.get(), block.get() + whole * HistoryRecordSize, partial);
        } else {
            partial = filled;
        }
    }
    file.close();
}

}  // namespace ventorel
