/*
 * Checks a table filled from binary history files, and the Qt item model that shows it, by writing
 * records to a temporary folder, loading them and comparing cells. The table keeps its headings in
 * row 0 and an unfilled column 0. The model leaves both out, so its index (0, 0) is the table's
 * cell(1, 1). Tests of repeated loads compare a table that has been through several files with a
 * fresh one given the same records, so that nothing kept from an earlier load can show. Tests of
 * failing loads check that the rows already shown survive the exception.
 */
#include "base/file_error.h"
#include "station/observation_model.h"
#include "station/observation_table.h"
#include "support/failing_disk.h"
#include "support/records.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <ranges>

namespace ventorel {
namespace {

// The expected texts depend on this pair: the comma shows in decimals ("1013,2") and the slash in
// dates ("2004/05/17").
constexpr RegionalSeparators French{',', '/'};

// Flattens the table row by row, headings included. With equal column counts, two equal results
// also mean equal row counts, so one comparison covers both size and content.
std::vector<std::string> EveryCell(const ObservationTable& table)
{
    std::vector<std::string> cells;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column)
            cells.push_back(table.cell(column, row));
    }
    return cells;
}

class ObservationTableTest : public testing::Test {
protected:
    // Without a name, each call replaces the test's history.dat, which is how a test changes the
    // file between two loads. Pass another name to keep the earlier file.
    std::string historyWith(const std::vector<HistoryRecord>& records, const std::string& name = "history.dat")
    {
        WriteHistoryFile(folder.file(name), records);
        return folder.file(name);
    }
    // GoogleTest builds a new fixture for each test, so no file passes from one test to the next.
    test::TempFolder folder;
};

TEST_F(ObservationTableTest, StartsWithFiveEmptyRows)
{
    const ObservationTable table;
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.columnCount(), 11);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 11; ++column)
            EXPECT_EQ(table.cell(column, row), "");
    }
}

TEST_F(ObservationTableTest, LoadWritesTheHeadersAndOneRowPerRecord)
{
    ObservationTable table;
    table.load(historyWith({test::ExampleRecord(), test::WithRain(0.5f)}), French);
    ASSERT_EQ(table.rowCount(), 3);
    // The export's header line holds the headers of columns 1 to 10, each followed by ";".
    std::vector<std::string> headers{""};
    std::string_view line = test::CsvHeaderLine;
    // Each turn takes the text before the next ";" and drops it together with that ";". An empty
    // heading therefore still takes its place, and the list stays in step with the column numbers.
    for (std::size_t end; (end = line.find(';')) != std::string_view::npos; line.remove_prefix(end + 1))
        headers.emplace_back(line.substr(0, end));
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(table.cell(column, 0), headers[static_cast<std::size_t>(column)]);
    // Cells hold one byte per accented letter (\xE0 is "à" in Latin-1), and the trailing space is
    // part of the text. The model's test expects the same date as Unicode.
    EXPECT_EQ(table.cell(1, 1), "2004/05/17 \xE0  14h05 ");
    EXPECT_EQ(table.cell(5, 2), "0,2");
    for (const int row : {1, 2}) {
        EXPECT_EQ(table.cell(0, row), "");
        EXPECT_EQ(table.cell(10, row), "");
    }
    EXPECT_EQ(table.cell(1, 3), "") << "no row past the row count";
    // With two records the loaded rows are 1 and 2: 0 is the heading row and 3 the first past the
    // end. The extreme values would catch a bounds check that overflows when it adds or subtracts
    // one.
    for (const int row : {INT_MIN, -1, 0, 3, INT_MAX})
        EXPECT_FALSE(table.loadedRow(row)) << row;
    EXPECT_TRUE(table.loadedRow(2));
}

TEST_F(ObservationTableTest, AShorterLoadDropsTheRowsBeyondIt)
{
    ObservationTable table;
    table.load(historyWith(RealisticHistory(50)), French);
    ASSERT_EQ(table.rowCount(), 51);
    table.load(historyWith({test::ExampleRecord()}), French);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cell(2, 1), "1013,2");
    // Row 2 held a record of the longer file; past the new end it must read as empty, not as the
    // old value.
    EXPECT_EQ(table.cell(2, 2), "");
}

TEST_F(ObservationTableTest, AFailedLoadLeavesThePreviousContent)
{
    ObservationTable table;
    table.load(historyWith({test::ExampleRecord()}), French);
    test::WriteFileBytes(folder.file("empty.dat"), "");
    // Both failures hit the same table in turn, so the second also starts from content that
    // survived the first.
    for (const auto& [path, code] :
         {std::pair{folder.file("missing.dat"), 2}, std::pair{folder.file("empty.dat"), 100}}) {
        // The error is caught by hand because EXPECT_THROW would check its type but not its code.
        try {
            table.load(path, French);
            ADD_FAILURE() << "no error for " << path;
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), code);
        }
        EXPECT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.cell(2, 1), "1013,2");
    }

    // The headers are written as the first load starts, before the file is read.
    ObservationTable neverLoaded;
    EXPECT_THROW(neverLoaded.load(folder.file("missing.dat"), French), FileError);
    // A failed first load changes the heading row alone: the four empty rows below it stay.
    EXPECT_EQ(neverLoaded.rowCount(), 5);
    EXPECT_EQ(neverLoaded.cell(1, 0), "Date");
    EXPECT_EQ(neverLoaded.cell(9, 0), "Humidit\xE9 exterieure");
    EXPECT_EQ(neverLoaded.cell(1, 1), "");
}

TEST_F(ObservationTableTest, EachReloadEndsAsAFreshLoadOfTheSameBytes)
{
    // The rain of a row depends on the totals before it: a file cut back to
    // a prefix of the rows shown must not keep the old total after its end.
    const auto history = RealisticHistory(400, 11);
    // The count must not exceed the 400 records of the history, or the end iterator would lie
    // outside it.
    const auto prefix = [&](std::size_t count) {
        return std::vector<HistoryRecord>(history.begin(), history.begin() + count);
    };
    struct Step {
        const char* what;
        std::vector<HistoryRecord> file;
    };
    // The order matters, since each file is loaded over the rows of the one before. For example,
    // "grown again" goes from 120 to 250 rows, over places that held rows before the cut.
    const Step steps[] = {{"first", prefix(300)},
                          {"grown", prefix(400)},
                          {"cut back", prefix(120)},
                          {"grown again", prefix(250)},
                          {"replaced", RealisticHistory(180, 4)}};
    ObservationTable table;
    for (const Step& step : steps) {
        const std::string path = historyWith(step.file);
        table.load(path, French);
        ObservationTable fresh;
        fresh.load(path, French);
        EXPECT_EQ(EveryCell(table), EveryCell(fresh)) << step.what;
    }
}

TEST_F(ObservationTableTest, AReadFailingMidFileLeavesEveryRowAsItWas)
{
    const auto shown = RealisticHistory(3000);
    auto grown = shown;
    const auto appended = RealisticHistory(100, 2);
    grown.insert(grown.end(), appended.begin(), appended.end());
    const auto replaced = RealisticHistory(5000, 7);
    struct Case {
        const char* what;
        const std::vector<HistoryRecord>& file;
        std::size_t failingRecord;
    };
    // The failing record is counted from 0. In the grown file of 3100 records, 2000 falls among
    // the 3000 already shown and 3050 among the 100 appended.
    for (const Case& c : {Case{"grown, failing among the rows shown", grown, 2000},
                          Case{"grown, failing among the new records", grown, 3050},
                          Case{"replaced by another history", replaced, 4000}}) {
        SCOPED_TRACE(c.what);
        ObservationTable table;
        table.load(historyWith(shown), French);
        const auto before = EveryCell(table);
        const std::string path = historyWith(c.file, "next.dat");
        {
            // The inner block ends the simulated failure, so the same path can be read in full by
            // the load that follows.
            const test::FailingReads disk(path, static_cast<off_t>(c.failingRecord * HistoryRecordSize), EIO);
            EXPECT_THROW(table.load(path, French), FileError);
        }
        EXPECT_EQ(EveryCell(table), before);

        // Equal cells after the failure are not enough: totals left over from the aborted read
        // would only show in the rain of a later load.
        table.load(path, French);
        ObservationTable fresh;
        fresh.load(path, French);
        EXPECT_EQ(EveryCell(table), EveryCell(fresh)) << "the next load, rain included";
    }

    ObservationTable neverLoaded;
    // The argument is evaluated first, so history.dat is written in full before its reads start to
    // fail. The 1000 records ahead of the failure must not appear.
    const test::FailingReads disk(historyWith(shown), 1000 * HistoryRecordSize, EIO);
    EXPECT_THROW(neverLoaded.load(folder.file("history.dat"), French), FileError);
    EXPECT_EQ(neverLoaded.rowCount(), 5);
    EXPECT_EQ(neverLoaded.cell(1, 1), "");
}

TEST_F(ObservationTableTest, HoldsMoreRowsThanTheStationsGridCould)
{
    // That makes 1,048,600 records, hence 1,048,601 rows with the headings, and the last record
    // sits in row Records itself.
    constexpr int Records = 1'048'575 + 25;
    ObservationTable table;
    table.load(historyWith(RealisticHistory(Records)), French);
    EXPECT_EQ(table.rowCount(), Records + 1);
    EXPECT_FALSE(table.cell(1, Records).empty());
}

TEST_F(ObservationTableTest, RefusesAFileLargerThanTheTableCanHold)
{
    ObservationTable table;
    table.load(historyWith({test::ExampleRecord()}), French);
    const std::string huge = folder.file("huge.dat");
    test::WriteFileBytes(huge, "");
    // Sparse files, whose disk fails after the first block: a load that the
    // limit lets start ends there, with the read's error.
    const test::FailingReads failing(huge, HistoryRecordSize, EIO);
    std::filesystem::resize_file(huge, MaxHistoryRecords * HistoryRecordSize);
    try {
        table.load(huge, French);
        ADD_FAILURE() << "a failing read went unnoticed";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), FileErrorCode::DeviceError) << "the limit itself holds";
    }
    // One record more must be refused for its size. The disk still fails here, so a limit checked
    // only after reading would end in the read's error, which the handler below does not expect.
    std::filesystem::resize_file(huge, (MaxHistoryRecords + 1) * HistoryRecordSize);
    try {
        table.load(huge, French);
        ADD_FAILURE() << "a file past the limit loaded";
    } catch (const HistoryTooLargeError& error) {
        EXPECT_STREQ(error.what(), "Fichier d'historique trop volumineux : plus de 20000000 enregistrements");
    }
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cell(2, 1), "1013,2");
}

TEST_F(ObservationTableTest, ModelShowsTheTableWithItsHeadingsAsHeaders)
{
    ObservationModel model;
    // Attached before the first reload so that it watches the model's signals throughout. In Fatal
    // mode an inconsistency aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 10);

    model.reload(historyWith({test::ExampleRecord(), test::WithRain(0.5f)}), French);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), u"Pluviom\u00E9trie");
    EXPECT_EQ(model.headerData(7, Qt::Horizontal, Qt::ToolTipRole).toString(), u"Humidit\u00E9 Interieure")
        << "the whole heading, which its column cuts";
    EXPECT_EQ(model.headerData(9, Qt::Horizontal).toString(), "");
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"2004/05/17 \u00E0  14h05 ");
    EXPECT_EQ(model.data(model.index(1, 4)).toString(), "0,2");

    // After a failed reload the model must keep its two rows and still accept the next file, under
    // the tester's eye.
    EXPECT_THROW(model.reload(folder.file("missing.dat"), French), FileError);
    EXPECT_EQ(model.rowCount(), 2);
    model.reload(historyWith(RealisticHistory(30)), French);
    EXPECT_EQ(model.rowCount(), 30);
}

TEST_F(ObservationTableTest, ModelTellsAGrownFileAsRowsInsertedAndAnyOtherChangeAsAReset)
{
    const auto history = RealisticHistory(400, 11);
    const auto prefix = [&](std::size_t count) {
        return std::vector<HistoryRecord>(history.begin(), history.begin() + count);
    };
    // Differs from French in the second separator alone, so the decimals stay the same and the
    // changed dates must be enough to cause a reset.
    constexpr RegionalSeparators German{',', '.'};
    enum class Told { Nothing, Inserted, Reset };
    struct Step {
        const char* what;
        std::vector<HistoryRecord> file;
        RegionalSeparators separators;
        Told told;
    };
    // Each expectation is relative to the step before: 300 to 400 records of one history is an
    // insertion, while the same 400 with other separators is a reset.
    const Step steps[] = {
        {"first", prefix(300), French, Told::Reset},    {"the same", prefix(300), French, Told::Nothing},
        {"grown", prefix(400), French, Told::Inserted}, {"other separators", prefix(400), German, Told::Reset},
        {"cut back", prefix(120), German, Told::Reset}, {"replaced", RealisticHistory(180, 4), German, Told::Reset}};
    ObservationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int rowsBefore = model.rowCount();
        // New spies for each step, so their counts cover this reload alone.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.reload(historyWith(step.file), step.separators);
        EXPECT_EQ(reset.size(), step.told == Told::Reset ? 1 : 0);
        // Stops the test on a mismatch, because front() below needs a recorded signal.
        ASSERT_EQ(inserted.size(), step.told == Told::Inserted ? 1 : 0);
        if (step.told == Told::Inserted) {
            // Arguments 1 and 2 of rowsInserted are the first and last new rows, both inclusive
            // and counted without the headings: growing from 300 to 400 gives 300 and 399.
            EXPECT_EQ(inserted.front().at(1).toInt(), rowsBefore);
            EXPECT_EQ(inserted.front().at(2).toInt(), static_cast<int>(step.file.size()) - 1);
        }
        ObservationTable fresh;
        fresh.load(historyWith(step.file, "fresh.dat"), step.separators);
        EXPECT_EQ(EveryCell(model.table()), EveryCell(fresh));
    }
}

}  // namespace
}  // namespace ventorel
