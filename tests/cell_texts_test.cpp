/*
 * Checks the text of the nine data cells by taking records the whole way: RowsOf writes them to a
 * history file, loads that into an ObservationTable and reads the cells back, and CellOf cuts the
 * result down to one record and one column. The tests of single figures alter one field of
 * ExampleRecord, while the rain tests load several records at once, because a rain cell depends on
 * the rows above it. The RegionalSeparators tests call SeparatorsOf directly and need no file.
 * Expected texts are Windows-1252 bytes, so \xE0 is one accented letter.
 */
#include "station/cell_texts.h"
#include "station/observation_table.h"
#include "support/records.h"
#include "support/test_files.h"
#include "tools/history_writer.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

using test::ExampleRecord;

// The nine cells of each record loaded in one go, oldest first.
std::vector<std::vector<std::string>> RowsOf(const std::vector<HistoryRecord>& records, RegionalSeparators separators)
{
    const test::TempFolder folder;
    WriteHistoryFile(folder.file("history.dat"), records);
    ObservationTable table;
    table.load(folder.file("history.dat"), separators);
    std::vector<std::vector<std::string>> rows;
    // Row 0 holds the column headers, so the records begin at row 1.
    for (int row = 1; row < table.rowCount(); ++row) {
        auto& cells = rows.emplace_back();
        for (int column = 1; column <= 9; ++column)
            cells.emplace_back(table.cell(column, row));
    }
    return rows;
}

std::string CellOf(const HistoryRecord& record, int column, char decimal = ',')
{
    // Columns count from 1 as in the table, hence the shift by one; at() throws on a column
    // outside 1 to 9 instead of reading past the row.
    return RowsOf({record}, {decimal, '/'}).front().at(static_cast<std::size_t>(column - 1));
}

TEST(CellTexts, WorkedExampleRowUnderBothDecimalSeparators)
{
    using Row = std::vector<std::string>;
    EXPECT_EQ(RowsOf({ExampleRecord()}, {',', '/'}).front(), Row(test::ExampleCells.begin(), test::ExampleCells.end()));
    // The date separator changes along with the decimal one here, so the point shows up in both
    // roles and neither may leak into the other's cells.
    EXPECT_EQ(RowsOf({ExampleRecord()}, {'.', '.'}).front(),
              (Row{"2004.05.17 \xE0  14h05 ", "1013.2", "3.2", "NNE", "0.3", "21.5", "12.4", "45", "65"}));
}

TEST(CellTexts, ScaledFiguresFollowTheExtendedPrecisionRules)
{
    struct Case {
        const char* what;
        HistoryRecord record;
        int column;
        std::string comma, point;
    };
    // Each case gets its own changed copy of the example, so no setting carries over from one case
    // to the next.
    const auto with = [](auto setter) {
        HistoryRecord record = ExampleRecord();
        setter(record);
        return record;
    };
    // Temperatures and pressure are rounded to whole tenths, but wind is truncated. 20.25 gives
    // 202.5 tenths and goes to the even 202, while the float 0.7 is really 0.69999999, gives
    // 6.9999999 tenths and is cut to 6. A value that rounds to zero loses its minus sign. The
    // limit is 10^15 tenths: 99999991988224 stays below it, and 1e14 as a float lies just above it
    // and becomes a question mark.
    const Case cases[] = {
        {"21.2 added, then rounded", with([](auto& x) { x.pressure = 992.1f; }), 2, "1013,3", "1013.3"},
        {"pressure on a whole hPa", with([](auto& x) { x.pressure = 991.8f; }), 2, "1013", "1013"},
        {"half to even, down", with([](auto& x) { x.outdoorTemperature = 20.25f; }), 7, "20,2", "20.2"},
        {"half to even, up", with([](auto& x) { x.outdoorTemperature = 20.75f; }), 7, "20,8", "20.8"},
        {"half to even, negative", with([](auto& x) { x.indoorTemperature = -0.25f; }), 6, "-0,2", "-0.2"},
        {"negative tenths", with([](auto& x) { x.indoorTemperature = -0.3f; }), 6, "-0,3", "-0.3"},
        {"zero", with([](auto& x) { x.outdoorTemperature = 0.0f; }), 7, "0", "0"},
        {"negative zero", with([](auto& x) { x.outdoorTemperature = -0.04f; }), 7, "0", "0"},
        {"wind just below 0.7 truncates", with([](auto& x) { x.windSpeed = 0.7f; }), 3, "0,6", "0.6"},
        {"wind just below 12.7 truncates", with([](auto& x) { x.windSpeed = 12.7f; }), 3, "12,6", "12.6"},
        {"wind just above 3.2 stays", with([](auto& x) { x.windSpeed = 3.2f; }), 3, "3,2", "3.2"},
        {"humidity 0", with([](auto& x) { x.indoorHumidity = 0; }), 8, "0", "0"},
        {"humidity 65535", with([](auto& x) { x.outdoorHumidity = 65535; }), 9, "65535", "65535"},
        {"large sound figure", with([](auto& x) { x.windSpeed = 99999990000000.0f; }), 3, "99999991988224",
         "99999991988224"},
        {"figure beyond 10^15 tenths", with([](auto& x) { x.windSpeed = 1e14f; }), 3, "?", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CellOf(c.record, c.column, ','), c.comma);
        EXPECT_EQ(CellOf(c.record, c.column, '.'), c.point);
    }
}

TEST(CellTexts, PressureTiesAreDecidedInExtendedPrecision)
{
    // p + 21.2 lands on a half tenth only in extended precision; the half goes to the even tenth.
    const std::pair<float, std::string> cases[] = {
        {1000.75f, "1022"},   {1000.25f, "1021,4"}, {900.25f, "921,4"}, {900.75f, "922"},
        {1013.25f, "1034,4"}, {-21.25f, "0"},       {992.1f, "1013,3"}, {991.8f, "1013"},
    };
    // 1000.75 + 21.2 is 1021.95, or 10219.5 tenths, which goes up to the even 10220 and prints as
    // 1022. 1000.25 gives 10214.5 and goes down to 10214. For -21.25 the sum is -0.5 tenths, which
    // becomes a plain 0.
    for (const auto& [pressure, text] : cases) {
        HistoryRecord record = ExampleRecord();
        record.pressure = pressure;
        EXPECT_EQ(CellOf(record, 2), text) << pressure;
    }
}

TEST(CellTexts, TenthsAreWrittenInTheirShortestPlainForm)
{
    // A zero tenth is dropped together with its separator, and thousands are not grouped: -13.0 is
    // -130 tenths and prints as -13, while 123456.7 keeps its single decimal.
    const std::pair<float, std::string> cases[] = {
        {0.5f, "0,5"},           {-0.3f, "-0,3"},     {0.0f, "0"},       {-13.0f, "-13"},       {12.4f, "12,4"},
        {101.3f, "101,3"},       {1013.2f, "1013,2"}, {1013.0f, "1013"}, {10132.1f, "10132,1"}, {-9999.9f, "-9999,9"},
        {123456.7f, "123456,7"},
    };
    for (const auto& [temperature, text] : cases) {
        HistoryRecord record = ExampleRecord();
        record.outdoorTemperature = temperature;
        EXPECT_EQ(CellOf(record, 7), text) << temperature;
    }
}

TEST(CellTexts, StationTimeDropsTheSecondsAndKeepsTheSeparator)
{
    // The stamp counts seconds from the start of 1900. 5097600 is 59 whole days, past 31 days of
    // January and 28 of February, so it must land on 1 March. The largest 32-bit stamp falls at
    // 06:28:15 and 86399 at 23:59:59; both are cut to the minute, not rounded up.
    const std::tuple<std::uint32_t, char, std::string> cases[] = {
        {test::ExampleTime, '/', "2004/05/17 \xE0  14h05 "},
        {test::ExampleTime, '.', "2004.05.17 \xE0  14h05 "},
        {4294967295u, '/', "2036/02/07 \xE0  06h28 "},
        {0, '/', "1900/01/01 \xE0  00h00 "},
        {86399, '-', "1900-01-01 \xE0  23h59 "},
        {5097600u, '/', "1900/03/01 \xE0  00h00 "},     // 1900 is not a leap year
        {3160771200u, '/', "2000/02/29 \xE0  00h00 "},  // 2000 is
    };
    for (const auto& [seconds, separator, text] : cases) {
        HistoryRecord record = ExampleRecord();
        record.timeStamp = seconds;
        EXPECT_EQ(RowsOf({record}, {',', separator}).front().front(), text) << seconds;
    }
}

TEST(CellTexts, RainRuleShowsTheRainSinceTheRowBefore)
{
    // All totals go into one file because each rain cell is the total less the one stored from the
    // row before, and the first row counts from zero.
    std::vector<HistoryRecord> records;
    // 1.0 after 0.15: the x87's difference lies just below 0.9, where a double's is exactly 0.9.
    for (const float total : {12.6f, 12.7f, 12.8f, 13.0f, 13.1f, 13.1f, 0.0f, 0.2f, 0.15f, 1.0f})
        records.push_back(test::WithRain(total));
    std::vector<std::string> rain;
    for (const auto& row : RowsOf(records, {',', '/'}))
        rain.push_back(row[4]);
    // The stored total is cut to whole tenths: 12.7 as a float is slightly less, so it is kept as
    // 12.6, and the next row shows 12.8 - 12.6 = 0.2. The difference is truncated too, so 13.0 -
    // 12.8 comes out just under 0.2 and shows 0,1. A gauge that falls back to 0 shows a negative
    // figure, here -13.1 cut to -13.
    EXPECT_EQ(rain, (std::vector<std::string>{"12,6", "0", "0,2", "0,1", "0,1", "0", "-13", "0,2", "0", "0,8"}));
}

TEST(CellTexts, DamagedFieldsShowAsUnreadableAndSpareTheRestOfTheRow)
{
    // One row carries several kinds of damage at once: not a number, both infinities, a direction
    // past the last code and a finite figure too large to print.
    HistoryRecord damaged = ExampleRecord();
    damaged.pressure = test::NaN;
    damaged.windSpeed = test::Infinity;
    damaged.windDirection = 16;
    damaged.indoorTemperature = 1e30f;
    damaged.outdoorTemperature = -test::Infinity;
    EXPECT_EQ(RowsOf({damaged}, {',', '/'}).front(),
              (std::vector<std::string>{"2004/05/17 \xE0  14h05 ", "?", "?", "?", "0,3", "?", "?", "45", "65"}));

    // Valid direction codes run from 0 to 15, so -1 and 16 are the nearest wrong ones on each
    // side, and the extremes would expose an unchecked table index.
    for (const std::int32_t code : {-1, 16, INT32_MIN, INT32_MAX}) {
        HistoryRecord r = ExampleRecord();
        r.windDirection = code;
        EXPECT_EQ(CellOf(r, 4), "?") << code;
    }
    const char* const compassPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                         "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO"};
    for (std::int32_t code = 0; code < 16; ++code) {
        HistoryRecord r = ExampleRecord();
        r.windDirection = code;
        EXPECT_EQ(CellOf(r, 4), compassPoints[code]);
    }
}

TEST(CellTexts, ADamagedGaugeTotalLeavesTheRainRuleOnTheLastSoundTotal)
{
    // Sound and damaged totals alternate, so each sound row after the first has a damaged one
    // directly above it.
    std::vector<HistoryRecord> records;
    for (const float total : {12.6f, test::NaN, 12.8f, 1e20f, 13.0f, -test::Infinity, 13.0f})
        records.push_back(test::WithRain(total));
    std::vector<std::string> rain;
    for (const auto& row : RowsOf(records, {',', '/'}))
        rain.push_back(row[4]);
    // The third row shows 0,2 because it is measured from 12.6, two rows up. Had the damaged total
    // been stored, or replaced by zero, the rows after it would be wrong as well.
    EXPECT_EQ(rain, (std::vector<std::string>{"12,6", "?", "0,2", "?", "0,1", "?", "0"}));
}

TEST(RegionalSeparators, TakesTheLocaleDecimalPointAndDateSeparator)
{
    struct Case {
        QLocale locale;
        char decimal, date;
    };
    // The five locales differ in the decimal separator, the date separator or both, so neither can
    // be derived from the other.
    for (const Case& c : {Case{QLocale::c(), '.', '/'}, Case{QLocale(QLocale::French, QLocale::France), ',', '/'},
                          Case{QLocale(QLocale::German, QLocale::Germany), ',', '.'},
                          Case{QLocale(QLocale::English, QLocale::UnitedStates), '.', '/'},
                          Case{QLocale(QLocale::Dutch, QLocale::Netherlands), ',', '-'}}) {
        const RegionalSeparators separators = SeparatorsOf(c.locale);
        EXPECT_EQ(separators.decimal, c.decimal) << c.locale.name().toStdString();
        EXPECT_EQ(separators.date, c.date) << c.locale.name().toStdString();
    }
}

TEST(RegionalSeparators, FallsBackWhenTheSeparatorIsNotOneWindows1252Byte)
{
    // Arabic writes its own decimal point, which the code page lacks.
    const RegionalSeparators arabic = SeparatorsOf(QLocale(QLocale::Arabic, QLocale::Egypt));
    // Each separator is a single char in the cell text, so a decimal point with no one-byte form
    // has to be replaced by a plain one.
    EXPECT_EQ(arabic.decimal, '.');
}

}  // namespace
}  // namespace ventorel
