/*
 * Checks how a history file is turned into records: the place of each field, whole records in file
 * order, and the error code when a file cannot be read. ReadAll runs ReadHistoryRecords and
 * decodes each block it hands over; ErrorCodeOfReading wraps that and turns a FileError into its
 * code. Most tests write a file into a folder of their own, read it back and compare records or
 * codes. Where a reading is cut short, several also count the open descriptors before and after,
 * since a leaked one would not show in the result.
 */
#include "base/file_error.h"
#include "station/history_file.h"
#include "support/failing_disk.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ventorel {
namespace {

using test::TempFolder;

// Reads the file as a load does, calling `onStored` with the records decoded so far.
std::vector<HistoryRecord> ReadAll(const std::string& path,
                                   const std::function<void(const std::vector<HistoryRecord>&)>& onStored = {})
{
    std::vector<HistoryRecord> records;
    ReadHistoryRecords(
        path, [&](std::size_t) { EXPECT_TRUE(records.empty()) << "starting comes before the first record"; },
        [&](const unsigned char* bytes, std::size_t count) {
            // A block is a run of whole records back to back, decoded before the callback returns.
            // The hook runs once per block, not once per record, and what it throws passes up
            // through ReadHistoryRecords.
            for (std::size_t i = 0; i < count; ++i)
                records.push_back(DecodeHistoryRecord(bytes + i * HistoryRecordSize));
            if (onStored)
                onStored(records);
        });
    return records;
}

// Gives 0 when the reading succeeds. Exceptions other than FileError pass through and fail the
// test.
int ErrorCodeOfReading(const std::string& path)
{
    try {
        ReadAll(path);
    } catch (const FileError& error) {
        return error.code();
    }
    return 0;
}

// Floats are compared exactly, as both sides should come from the same bytes. A record with a NaN
// in it would not equal itself.
bool SameRecord(const HistoryRecord& a, const HistoryRecord& b)
{
    return a.timeStamp == b.timeStamp && a.pressure == b.pressure && a.windSpeed == b.windSpeed &&
           a.windDirection == b.windDirection && a.rainTotal == b.rainTotal &&
           a.indoorTemperature == b.indoorTemperature && a.outdoorTemperature == b.outdoorTemperature &&
           a.indoorHumidity == b.indoorHumidity && a.outdoorHumidity == b.outdoorHumidity;
}

TEST(HistoryFile, DecodesEveryFieldAtItsOffset)
{
    // The length is given because the bytes contain zeros; without it the string would end inside
    // the pressure. Numbers are little-endian: 01 02 03 04 reads as 0x04030201.
    const std::string bytes("\xFF\xFF\xFF\xFF"  // never looked at
                            "\x01\x02\x03\x04"  // time stamp 0x04030201
                            "\x00\x00\x80\x3F"  // pressure 1.0
                            "\x00\x00\x00\x40"  // wind 2.0
                            "\xFE\xFF\xFF\xFF"  // direction -2
                            "\x00\x00\x40\x40"  // rain 3.0
                            "\x00\x00\x80\x40"  // indoor 4.0
                            "\x00\x00\x80\xC0"  // outdoor -4.0
                            "\x34\x12"          // indoor humidity 0x1234
                            "\xFF\xFF",         // outdoor humidity 65535
                            36);
    const HistoryRecord r = DecodeHistoryRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
    EXPECT_EQ(r.timeStamp, 0x04030201u);
    EXPECT_EQ(r.pressure, 1.0f);
    EXPECT_EQ(r.windSpeed, 2.0f);
    // FE FF FF FF is -2 only when read as a signed number.
    EXPECT_EQ(r.windDirection, -2);
    EXPECT_EQ(r.rainTotal, 3.0f);
    EXPECT_EQ(r.indoorTemperature, 4.0f);
    EXPECT_EQ(r.outdoorTemperature, -4.0f);
    EXPECT_EQ(r.indoorHumidity, 0x1234);
    // Two FF bytes read as signed would give -1; humidity is unsigned.
    EXPECT_EQ(r.outdoorHumidity, 65535);
}

TEST(HistoryFile, VisitsWholeRecordsInFileOrderAndIgnoresATrailingPart)
{
    TempFolder folder;
    const auto records = RealisticHistory(5000);
    const std::string bytes = HistoryBytes(records);
    struct Case {
        std::size_t records;
        std::size_t extraBytes;
    };
    // 35 extra bytes are one short of a record: 3 * 36 + 35 = 143 bytes still hold three. The 5000
    // records make a file of 180,000 bytes, to go well past a few records.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{3, 1}, Case{3, 35}, Case{5000, 0}, Case{5000, 17}}) {
        SCOPED_TRACE(testing::Message() << c.records << " records + " << c.extraBytes << " bytes");
        const std::string path = folder.file("history.dat");
        test::WriteFileBytes(path, bytes.substr(0, c.records * HistoryRecordSize + c.extraBytes));
        const auto read = ReadAll(path);
        ASSERT_EQ(read.size(), c.records);
        for (std::size_t i = 0; i < read.size(); ++i)
            ASSERT_TRUE(SameRecord(read[i], records[i])) << "record " << i;
    }
}

TEST(HistoryFile, FailsWithTheCodeOfEachUnreadableFile)
{
    TempFolder folder;
    test::WriteFileBytes(folder.file("empty.dat"), "");
    test::WriteFileBytes(folder.file("short.dat"), std::string(35, 'x'));
    // A plain open of a FIFO for reading waits until someone writes to it, so a reader that opened
    // it that way would hang here.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        int code;
    };
    // A missing file and a missing folder have different codes. A folder, a FIFO and a device
    // share one, as none is a regular file; /dev/zero would never come to an end. Less than one
    // record, even nothing at all, is a read past the end.
    for (const Case& c : {Case{folder.file("missing.dat"), 2}, Case{folder.file("no/such/folder.dat"), 3},
                          Case{folder.path(), 5}, Case{folder.file("fifo"), 5}, Case{"/dev/zero", 5},
                          Case{folder.file("empty.dat"), 100}, Case{folder.file("short.dat"), 100}}) {
        SCOPED_TRACE(c.path);
        // Counted for each path, so that a descriptor left open is reported with the file that
        // caused it.
        const int descriptorsBefore = test::OpenDescriptorCount();
        EXPECT_EQ(ErrorCodeOfReading(c.path), c.code);
        EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
    }
}

TEST(HistoryFile, AFailingReadFailsTheReadingWhereverItComes)
{
    TempFolder folder;
    const std::string path = folder.file("history.dat");
    WriteHistoryFile(path, RealisticHistory(30000));
    struct Case {
        off_t from;
        int error;
        int code;
    };
    // The failures start at the first byte, at byte 720,000 after 20,000 records, and 7 bytes into
    // the last record. The last case uses another errno to show that the code follows the cause.
    for (const Case c : {Case{0, EIO, 1117}, Case{HistoryRecordSize * 20000, EIO, 1117},
                         Case{HistoryRecordSize * 29999 + 7, ENOMEM, 8}}) {
        SCOPED_TRACE(testing::Message() << "from byte " << c.from);
        const int descriptorsBefore = test::OpenDescriptorCount();
        {
            // Reads fail for as long as this object lives. The inner block ends it before the
            // descriptors are counted and before the file is read once more below.
            const test::FailingReads disk(path, c.from, c.error);
            EXPECT_EQ(ErrorCodeOfReading(path), c.code);
        }
        EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
    }
    EXPECT_EQ(ReadAll(path).size(), 30000u) << "the same file, once the disk reads again";
}

TEST(HistoryFile, ReadsAReadOnlyFileAndRefusesAnUnreadableOneToOrdinaryUsers)
{
    TempFolder folder;
    // The other user must be able to pass through the folder, or the read-only file would be
    // refused as well.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string readOnly = folder.file("read-only.dat");
    const std::string unreadable = folder.file("unreadable.dat");
    WriteHistoryFile(readOnly, RealisticHistory(2));
    WriteHistoryFile(unreadable, RealisticHistory(2));
    // The modes are set after writing, since an ordinary owner could not open these files for
    // writing afterwards.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);

    // Root ignores permission bits, so the reading runs as an ordinary user. One exit code carries
    // both results: the first in the tens, the second in the units. The expected 0 and 5 give 5; a
    // refused read-only file would give 55.
    const auto codes = test::ExitCodeAsUnprivilegedUser(
        [&] { return ErrorCodeOfReading(readOnly) * 10 + ErrorCodeOfReading(unreadable); });
    if (!codes)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(*codes, 0 * 10 + 5);
}

TEST(HistoryFile, ARecordAppendedInTwoPiecesWhileReadingComesWhole)
{
    TempFolder folder;
    const std::string path = folder.file("history.dat");
    const auto records = RealisticHistory(5);
    const std::string bytes = HistoryBytes(records);
    test::WriteFileBytes(path, bytes.substr(0, 3 * HistoryRecordSize));
    // The stream is a temporary, closed at the end of the statement, so its bytes are in the file
    // before the reading goes on.
    const auto append = [&](std::size_t from, std::size_t count) {
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes.substr(from, count);
    };

    // The file grows from 108 bytes to 164 and then to 180, which is five records. The appends
    // depend on the hook seeing exactly 1 and then 4 records: a reader that handed over the first
    // three at once would trigger neither, and the size check below would fail.
    const auto read = ReadAll(path, [&](const std::vector<HistoryRecord>& sofar) {
        if (sofar.size() == 1)  // the station writes a record and 20 bytes of the next...
            append(3 * HistoryRecordSize, HistoryRecordSize + 20);
        else if (sofar.size() == 4)  // ...and its last 16 bytes while we read
            append(4 * HistoryRecordSize + 20, 16);
    });
    ASSERT_EQ(read.size(), 5u);
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_TRUE(SameRecord(read[i], records[i])) << "record " << i;
}

TEST(HistoryFile, ClosesTheFileWhenTheCallerThrows)
{
    TempFolder folder;
    const std::string path = folder.file("history.dat");
    WriteHistoryFile(path, RealisticHistory(3));
    const int descriptorsBefore = test::OpenDescriptorCount();
    // The exception comes from inside the reader's own callback, while the file is still open.
    EXPECT_THROW(ReadAll(path, [](const auto&) { throw std::runtime_error("stop"); }), std::runtime_error);
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
}

}  // namespace
}  // namespace ventorel
