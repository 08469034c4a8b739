/*
 * Checks what SaveGridAsCsv writes and, above all, what it leaves behind when it fails. The
 * fixture turns records into a loaded table and a table into the bytes of out.csv, both in one
 * temporary folder. A save goes through a temporary file that replaces the target only once it is
 * complete, so the failure tests compare the target's old bytes and list the folder for
 * left-overs. Tests that need an unprivileged user or a mounted file system skip themselves where
 * that is impossible.
 */
#include "base/file_error.h"
#include "station/observation_table.h"
#include "support/failing_disk.h"
#include "support/records.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"
#include "upload/csv_export.h"
#include "upload/direct_send.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace ventorel {
namespace {

const std::string HeaderLine(test::CsvHeaderLine);
const std::string ExampleLine(test::ExampleCsvLine);

// Hidden files are listed too, which is how a forgotten temporary, whose name starts with a dot,
// is noticed.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// Saves from row 0 and turns the outcome into a number, with 0 for success, so that it can also
// serve as the exit code of a child process. Exceptions other than FileError pass through.
int ErrorCodeOfSaving(const ObservationTable& table, const std::string& path)
{
    try {
        SaveGridAsCsv(table, path, 0);
    } catch (const FileError& error) {
        return error.code();
    }
    return 0;
}

class CsvExportTest : public testing::Test {
protected:
    // Each call overwrites the same history.dat, which is why that name appears in the expected
    // folder listings.
    ObservationTable loaded(const std::vector<HistoryRecord>& records, RegionalSeparators separators = {',', '/'})
    {
        WriteHistoryFile(folder.file("history.dat"), records);
        ObservationTable table;
        table.load(folder.file("history.dat"), separators);
        return table;
    }
    // Row 0 is the header line, so a firstRow of 1 saves the data alone.
    std::string saved(const ObservationTable& table, int firstRow)
    {
        SaveGridAsCsv(table, folder.file("out.csv"), firstRow);
        return test::ReadFileBytes(folder.file("out.csv"));
    }
    test::TempFolder folder;
};

TEST_F(CsvExportTest, WritesTheWorkedExampleByteForByte)
{
    const ObservationTable french = loaded({test::ExampleRecord()});
    EXPECT_EQ(saved(french, 0), HeaderLine + ExampleLine);
    EXPECT_EQ(saved(french, 1), ExampleLine);
    const ObservationTable english = loaded({test::ExampleRecord()}, {'.', '/'});
    // Only the figures follow the decimal separator; fields are divided by semicolons under either
    // setting. The line ends in two semicolons because an empty tenth field follows the nine
    // cells.
    EXPECT_EQ(saved(english, 1), "2004/05/17 \xE0  14h05 ;1013.2;3.2;NNE;0.3;21.5;12.4;45;65;;\r\n");
}

TEST_F(CsvExportTest, BeforeTheFirstLoadEveryLineIsTenSemicolons)
{
    // A table that was never loaded has five rows with no text, not even headers.
    const ObservationTable table;
    std::string fiveEmptyLines;
    for (int i = 0; i < 5; ++i)
        fiveEmptyLines += ";;;;;;;;;;\r\n";
    EXPECT_EQ(saved(table, 0), fiveEmptyLines);
    // One empty line is 12 bytes, ten semicolons plus CR and LF, so starting at row 1 drops
    // exactly one line. Starting at row 5, past the last row, still succeeds and writes an empty
    // file.
    EXPECT_EQ(saved(table, 1), fiveEmptyLines.substr(12));
    EXPECT_EQ(saved(table, 5), "");

    ObservationTable failedFirstLoad;  // the headers come with the first attempt
    EXPECT_THROW(failedFirstLoad.load(folder.file("missing.dat"), {',', '/'}), FileError);
    EXPECT_EQ(saved(failedFirstLoad, 0), HeaderLine + fiveEmptyLines.substr(12));
}

TEST_F(CsvExportTest, ReplacesAnExistingFileAndLeavesOutDroppedRows)
{
    // The old file is far longer than the new text, so any tail that survived would show in the
    // comparison.
    test::WriteFileBytes(folder.file("out.csv"), std::string(100000, 'x'));
    ObservationTable table = loaded(RealisticHistory(40));
    // The second load shrinks the table from 40 records to one, and the rows of the first load
    // must not reach the file.
    WriteHistoryFile(folder.file("history.dat"), {test::ExampleRecord()});
    table.load(folder.file("history.dat"), {',', '/'});
    EXPECT_EQ(saved(table, 0), HeaderLine + ExampleLine);
}

TEST_F(CsvExportTest, OneLinePerRowAcrossManyBuffers)
{
    const ObservationTable table = loaded(RealisticHistory(20000));
    const std::string csv = saved(table, 0);
    // 20000 records and the header make 20001 lines with ten semicolons each; a line lost or
    // doubled where one buffer ends and the next begins would change the counts.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 20001);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), ';'), 20001 * 10);
    EXPECT_TRUE(csv.starts_with(HeaderLine));
}

TEST_F(CsvExportTest, FailsWithTheCodeOfEachUnwritableTarget)
{
    const ObservationTable table = loaded({test::ExampleRecord()});
    // A missing folder gives 3, while a device or a folder given as the target gives 5.
    for (const auto& [path, code] : {std::pair{folder.file("no/such/folder/out.csv"), 3},
                                     std::pair{std::string("/dev/full"), 5}, std::pair{folder.path(), 5}}) {
        // The descriptor count is taken around each failure, because an error path that forgets to
        // close its file would otherwise go unseen.
        const int descriptorsBefore = test::OpenDescriptorCount();
        EXPECT_EQ(ErrorCodeOfSaving(table, path), code) << path;
        EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore) << path;
    }
}

TEST_F(CsvExportTest, RefusesAReadOnlyFileToOrdinaryUsers)
{
    const ObservationTable table = loaded({test::ExampleRecord()});
    // The folder is open to everyone, so the refusal can come only from the file's own mode. A
    // rename needs write permission on the folder alone and would by itself replace a read-only
    // file.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    test::WriteFileBytes(folder.file("read-only.csv"), "kept");
    ASSERT_EQ(::chmod(folder.file("read-only.csv").c_str(), 0444), 0);
    // Root ignores permission bits, so the save has to run as an ordinary user; no value means
    // that such a child could not be started.
    const auto code =
        test::ExitCodeAsUnprivilegedUser([&] { return ErrorCodeOfSaving(table, folder.file("read-only.csv")); });
    if (!code)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(*code, 5);
    EXPECT_EQ(test::ReadFileBytes(folder.file("read-only.csv")), "kept");
}

TEST_F(CsvExportTest, ReplacesTheEarlierFileKeepingItsPermissions)
{
    test::WriteFileBytes(folder.file("out.csv"), "earlier");
    ASSERT_EQ(::chmod(folder.file("out.csv").c_str(), 0640), 0);
    EXPECT_EQ(saved(loaded({test::ExampleRecord()}), 1), ExampleLine);
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("out.csv").c_str(), &info), 0);
    // The new file starts life as a temporary with a mode of its own, so the 0640 has to be
    // carried over. The mask leaves out the file type bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"history.dat", "out.csv"}));
}

TEST_F(CsvExportTest, ASaveThroughSymbolicLinksReplacesTheFileTheyLeadToAndKeepsThem)
{
    const test::TempFolder elsewhere;
    test::WriteFileBytes(elsewhere.file("real.csv"), "earlier");
    std::filesystem::create_symlink(elsewhere.file("real.csv"), folder.file("absolute.csv"));
    // This link's target is relative and resolves against the folder of the link, not the current
    // folder.
    std::filesystem::create_symlink("absolute.csv", folder.file("relative.csv"));  // a link to a link
    EXPECT_EQ(saved(loaded({test::ExampleRecord()}), 1), ExampleLine) << "out.csv first, as a plain file";
    // A rename onto the link itself would replace the link and leave real.csv unchanged, so the
    // chain must be followed to its end first.
    SaveGridAsCsv(loaded({test::ExampleRecord()}), folder.file("relative.csv"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("relative.csv")));
    EXPECT_EQ(std::filesystem::read_symlink(folder.file("relative.csv")), "absolute.csv");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("absolute.csv")));
    EXPECT_EQ(test::ReadFileBytes(elsewhere.file("real.csv")), ExampleLine);
    EXPECT_EQ(FilesIn(elsewhere.path()), std::set<std::string>{"real.csv"}) << "no temporary left there";
}

TEST_F(CsvExportTest, ASaveRemovesWhatSavesKilledMidwayLeftAndNothingElse)
{
    // A process that is gone: its temporaries can only be left-overs.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    // The child must be reaped as well, because its process number stays in use until its parent
    // has waited for it.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = ".out.csv." + std::to_string(gone) + "-0";
    const std::string otherStale = ".notes.csv." + std::to_string(gone) + "-3";
    const std::string running = ".out.csv." + std::to_string(::getppid()) + "-0";  // its process still saves
    // The name this save would take first, left by an earlier process of the same number.
    const std::string ownFirstName = ".out.csv." + std::to_string(::getpid()) + "-0";
    // Temporaries are named after the target, a process number and a counter. The two with the
    // dead process's number must go, even the one for another CSV file. Those of living processes
    // stay, and so do the last two names, which do not fit the pattern.
    for (const std::string& name :
         {stale, otherStale, running, ownFirstName, std::string(".notes.txt"), std::string(".out.csv.1-x")})
        test::WriteFileBytes(folder.file(name), "partial");
    EXPECT_EQ(saved(loaded({test::ExampleRecord()}), 1), ExampleLine);
    EXPECT_EQ(FilesIn(folder.path()),
              (std::set<std::string>{"history.dat", "out.csv", running, ownFirstName, ".notes.txt", ".out.csv.1-x"}));
}

TEST_F(CsvExportTest, ASaveTheDiskCannotMakeLastingLeavesTheEarlierFile)
{
    const std::string earlier = saved(loaded(RealisticHistory(300)), 0);
    const ObservationTable table = loaded({test::ExampleRecord()});
    {
        // Syncs in the folder fail only within this block, so the checks after it run on a disk
        // that works again.
        const test::FailingSyncs disk(folder.path(), EIO);
        EXPECT_EQ(ErrorCodeOfSaving(table, folder.file("out.csv")), FileErrorCode::DeviceError)
            << "a save whose bytes may never reach the disk was said to succeed";
    }
    EXPECT_EQ(test::ReadFileBytes(folder.file("out.csv")), earlier)
        << "renamed over the earlier file before it was on the disk";
    EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"history.dat", "out.csv"}));
}

TEST_F(CsvExportTest, AWriteThatFailsMidwayLeavesTheEarlierFileAndNoTemporary)
{
    const ObservationTable table = loaded(RealisticHistory(20000));
    // The earlier file has to be written before the limit is set. At about 60 bytes a row its 4000
    // rows come to some 240 kB, while the 20000 rows of the failing save need about 1.2 MB and hit
    // the limit partway.
    const std::string earlier = saved(loaded(RealisticHistory(4000)), 0);
    constexpr rlim_t Limit = 300000;  // no file may grow further: the next write fails
    // The child runs as another user, so it needs write access to the folder for its temporary and
    // to the file it is to replace.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.file("out.csv").c_str(), 0666), 0);
    const auto code = test::ExitCodeAsUnprivilegedUser([&] {
        // Growing a file past the limit raises SIGXFSZ, which ends the process by default; once
        // ignored, the write returns an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{Limit, Limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return ErrorCodeOfSaving(table, folder.file("out.csv")) == FileErrorCode::DiskFull ? 0 : 1;
    });
    if (!code)
        GTEST_SKIP() << "cannot run the limited child here";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(test::ReadFileBytes(folder.file("out.csv")), earlier);
    EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"history.dat", "out.csv"}));
}

// A real file system that fills up: a small tmpfs, which only root may mount.
class FullDiskTest : public CsvExportTest {
protected:
    void SetUp() override
    {
        if (::mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "): the full disk is not tried";
        mounted = true;
    }
    // Runs after a skipped SetUp as well, hence the flag. The unmount comes before the members are
    // destroyed, so the mount point is free again when its folder goes.
    void TearDown() override
    {
        if (mounted)
            ::umount(disk.path().c_str());
    }
    test::TempFolder disk;
    bool mounted = false;
};

TEST_F(FullDiskTest, NeitherASaveNorTheDirectSendDestroysTheEarlierFile)
{
    const ObservationTable table = loaded(RealisticHistory(20000));  // about 1.2 MB of text
    // 300 rows take about 18 kB, so two copies fit on the 64 kB disk, but the large table does
    // not.
    const std::string earlier = saved(loaded(RealisticHistory(300)), 0);
    for (const char* name : {"releves.csv", "_donnes.csv"})
        test::WriteFileBytes(disk.file(name), earlier);

    EXPECT_EQ(ErrorCodeOfSaving(table, disk.file("releves.csv")), FileErrorCode::DiskFull);
    const std::string startFolder = std::filesystem::current_path();
    // The direct send writes _donnes.csv into the current folder, so that folder is moved onto the
    // small disk for the call.
    std::filesystem::current_path(disk.path());
    StationSettings settings;
    settings.serverAddress = "http://127.0.0.1";
    try {
        WriteImportFileAndRequest(table, settings);
        // A non-fatal failure lets the test go on to restore the current folder; a process still
        // standing in the mount would keep it from being unmounted.
        ADD_FAILURE() << "the direct send's file fitted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), FileErrorCode::DiskFull);
    }
    std::filesystem::current_path(startFolder);
    for (const char* name : {"releves.csv", "_donnes.csv"})
        EXPECT_EQ(test::ReadFileBytes(disk.file(name)), earlier) << name;
    EXPECT_EQ(FilesIn(disk.path()), (std::set<std::string>{"_donnes.csv", "releves.csv"}));
}

}  // namespace
}  // namespace ventorel
