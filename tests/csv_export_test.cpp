#include "base/file_error.h"
#include "station/observation_table.h"
#include "support/records.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"
#include "upload/csv_export.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ventorel {
namespace {

const std::string HeaderLine(test::CsvHeaderLine);
const std::string ExampleLine(test::ExampleCsvLine);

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
    ObservationTable loaded(const std::vector<HistoryRecord>& records, RegionalSeparators separators = {',', '/'})
    {
        WriteHistoryFile(folder.file("history.dat"), records);
        ObservationTable table;
        table.load(folder.file("history.dat"), separators);
        return table;
    }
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
    EXPECT_EQ(saved(english, 1), "2004/05/17 \xE0  14h05 ;1013.2;3.2;NNE;0.3;21.5;12.4;45;65;;\r\n");
}

TEST_F(CsvExportTest, BeforeTheFirstLoadEveryLineIsTenSemicolons)
{
    const ObservationTable table;
    std::string fiveEmptyLines;
    for (int i = 0; i < 5; ++i)
        fiveEmptyLines += ";;;;;;;;;;\r\n";
    EXPECT_EQ(saved(table, 0), fiveEmptyLines);
    EXPECT_EQ(saved(table, 1), fiveEmptyLines.substr(12));
    EXPECT_EQ(saved(table, 5), "");

    ObservationTable failedFirstLoad;  // the headers come with the first attempt
    EXPECT_THROW(failedFirstLoad.load(folder.file("missing.dat"), {',', '/'}), FileError);
    EXPECT_EQ(saved(failedFirstLoad, 0), HeaderLine + fiveEmptyLines.substr(12));
}

TEST_F(CsvExportTest, ReplacesAnExistingFileAndLeavesOutDroppedRows)
{
    test::WriteFileBytes(folder.file("out.csv"), std::string(100000, 'x'));
    ObservationTable table = loaded(RealisticHistory(40));
    WriteHistoryFile(folder.file("history.dat"), {test::ExampleRecord()});
    table.load(folder.file("history.dat"), {',', '/'});
    EXPECT_EQ(saved(table, 0), HeaderLine + ExampleLine);
}

TEST_F(CsvExportTest, OneLinePerRowAcrossManyBuffers)
{
    const ObservationTable table = loaded(RealisticHistory(20000));
    const std::string csv = saved(table, 0);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 20001);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), ';'), 20001 * 10);
    EXPECT_TRUE(csv.starts_with(HeaderLine));
}

TEST_F(CsvExportTest, FailsWithTheCodeOfEachUnwritableTarget)
{
    const ObservationTable table = loaded({test::ExampleRecord()});
    for (const auto& [path, code] : {std::pair{folder.file("no/such/folder/out.csv"), 3},
                                     std::pair{std::string("/dev/full"), 112}, std::pair{folder.path(), 5}}) {
        const int descriptorsBefore = test::OpenDescriptorCount();
        EXPECT_EQ(ErrorCodeOfSaving(table, path), code) << path;
        EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore) << path;
    }
}

TEST_F(CsvExportTest, RefusesAReadOnlyFileToOrdinaryUsers)
{
    const ObservationTable table = loaded({test::ExampleRecord()});
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    test::WriteFileBytes(folder.file("read-only.csv"), "kept");
    ASSERT_EQ(::chmod(folder.file("read-only.csv").c_str(), 0444), 0);
    const auto code =
        test::ExitCodeAsUnprivilegedUser([&] { return ErrorCodeOfSaving(table, folder.file("read-only.csv")); });
    if (!code)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(*code, 5);
    EXPECT_EQ(test::ReadFileBytes(folder.file("read-only.csv")), "kept");
}

TEST_F(CsvExportTest, KeepsWhatWasWrittenBeforeAFailedWrite)
{
    const ObservationTable table = loaded(RealisticHistory(20000));
    const std::string whole = saved(table, 0);
    constexpr rlim_t Limit = 300000;  // the file may grow no further: the next write fails
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const auto code = test::ExitCodeAsUnprivilegedUser([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{Limit, Limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return ErrorCodeOfSaving(table, folder.file("limited.csv")) == FileErrorCode::DiskFull ? 0 : 1;
    });
    if (!code)
        GTEST_SKIP() << "cannot run the limited child here";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(test::ReadFileBytes(folder.file("limited.csv")), whole.substr(0, Limit));
}

}  // namespace
}  // namespace ventorel
