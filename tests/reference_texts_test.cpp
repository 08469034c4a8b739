// Every cell, CSV line and reading body of whole history files against the
// reference formatter of the tests, under the separators of three locales.
#include "station/observation_table.h"
#include "support/records.h"
#include "support/reference_cell_texts.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"
#include "upload/csv_export.h"
#include "upload/form_encoding.h"
#include "upload/reading_message.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

#ifndef VENTOREL_SOURCE_DIR
#error "the seed corpus is found through VENTOREL_SOURCE_DIR"
#endif

namespace ventorel {
namespace {

#ifdef VENTOREL_HAS_X87

// Decimal separator, then date separator. The last two share the comma and differ in the date
// alone, so each separator is seen to change independently of the other.
constexpr RegionalSeparators Locales[] = {{'.', '/'}, {',', '/'}, {',', '.'}};  // C, fr_FR, de_DE

// Records no station writes: every figure damaged or at an edge, and random bits.
std::vector<HistoryRecord> AdversarialRecords()
{
    // Every edge figure is paired with every other: the outer index fills pressure, wind and
    // outdoor temperature, the inner one rain and indoor temperature.
    const auto& specials = test::EdgeFigures;
    std::vector<HistoryRecord> records;
    for (std::size_t i = 0; i < std::size(specials); ++i) {
        for (std::size_t j = 0; j < std::size(specials); ++j) {
            HistoryRecord r;
            // The cast keeps the low 32 bits, which scatters the times over the whole range. With
            // i = 2 and j = 0 the product is 5308871522, stored as 1013904226.
            r.timeStamp = static_cast<std::uint32_t>(i * 2654435761u + j * 86399u);
            r.pressure = r.windSpeed = specials[i];
            r.rainTotal = specials[j];
            r.indoorTemperature = specials[j];
            // Negated, so each edge figure is also seen with the opposite sign.
            r.outdoorTemperature = -specials[i];
            // Starts at -1, so a direction below the first index is covered too.
            r.windDirection = static_cast<std::int32_t>(i) - 1;
            // Wraps past 65535: j = 16 would give 65584, stored as 48.
            r.indoorHumidity = static_cast<std::uint16_t>(j * 4099);
            r.outdoorHumidity = 65535;
            records.push_back(r);
        }
    }
    // A fixed seed, and a generator whose sequence the standard defines: a failing record comes
    // back at the same place on every run and machine.
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        HistoryRecord r;
        // Takes any 32-bit pattern as a figure, so infinities, NaNs and denormal numbers turn up.
        // The generator's type may be wider than 32 bits, and the cast gives bit_cast the size of
        // a float.
        const auto anyFloat = [&] { return std::bit_cast<float>(static_cast<std::uint32_t>(random())); };
        r.timeStamp = static_cast<std::uint32_t>(random());
        r.pressure = anyFloat();
        r.windSpeed = anyFloat();
        // From -2 to 17. The cast comes before the subtraction, which would wrap round in unsigned
        // arithmetic.
        r.windDirection = static_cast<std::int32_t>(random() % 20) - 2;
        // Two records in three get a plausible total in tenths, such as 12345 for 1234.5, so that
        // the difference between neighbouring totals is often an ordinary figure; the third gets
        // random bits.
        r.rainTotal = i % 3 ? static_cast<float>(random() % 100000) / 10 : anyFloat();
        r.indoorTemperature = anyFloat();
        // From -50 to 50 in twentieths, so every other value lies midway between two tenths, as 21
        // / 20 = 1.05 does, where rounding is easiest to get wrong.
        r.outdoorTemperature = static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 20;
        r.indoorHumidity = static_cast<std::uint16_t>(random());
        r.outdoorHumidity = static_cast<std::uint16_t>(random() % 101);
        records.push_back(r);
    }
    return records;
}

// The history files of the tests and of the fuzzers' seeds, as records.
std::vector<std::pair<std::string, std::vector<HistoryRecord>>> HistoryFiles()
{
    std::vector<std::pair<std::string, std::vector<HistoryRecord>>> files = {{"realistic", RealisticHistory(20000)},
                                                                             {"adversarial", AdversarialRecords()}};
    for (const auto& seed :
         std::filesystem::directory_iterator(VENTOREL_SOURCE_DIR "/tests/fuzz/corpus/fuzz_history")) {
        // A seed must hold at least that one byte, since substr(1) throws on an empty string. The
        // locale it picks is ignored here: the test tries each set of records under all three.
        const std::string bytes =
            test::ReadFileBytes(seed.path().string()).substr(1);  // the first byte picks the locale
        std::vector<HistoryRecord> records;
        // Stops at the last whole record, so a few bytes left at the end of a seed are dropped.
        for (std::size_t at = 0; at + HistoryRecordSize <= bytes.size(); at += HistoryRecordSize)
            records.push_back(DecodeHistoryRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
        // The test reads the last row of each set, so a set with no record must not get in.
        if (!records.empty())
            files.emplace_back(seed.path().filename().string(), records);
    }
    return files;
}

// A cell's number as the C library reads it: 0 for "?".
long double ReferenceCellNumber(std::string text, char decimal)
{
    // The text is taken by value and changed in place, because from_chars accepts a point alone,
    // whatever the locale.
    std::ranges::replace(text, decimal, '.');
    // from_chars leaves this untouched when the text does not begin with a number, which gives 0
    // for "?" and also for a column's title.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The one-decimal rain figure: the x87's difference of the two cells, written
// out exactly by the C library, then rounded half up on its first two decimals.
std::string ReferenceRainFigure(const std::string& last, const std::string& before, char decimal)
{
    // The cells are rounded to double when read, and the subtraction is then done in long double.
    // "12,3" and "12,1" give slightly more than 0.2.
    const long double change = std::fabs(ReferenceCellNumber(last, decimal) - ReferenceCellNumber(before, decimal));
    // Written as a negation so that a NaN, which compares false with everything, also ends as "?".
    if (!(change < 1e15L))
        return "?";
    // Large enough: below 1e15 there are at most 15 digits, a point, 80 decimals and the closing
    // zero, 97 characters in all.
    char exact[128];
    std::snprintf(exact, sizeof exact, "%.80Lf", change);  // every digit of a value that matters
    // The process must be in the C locale for numbers, or snprintf would print another decimal
    // separator and there would be no point to find.
    const char* point = std::strchr(exact, '.');
    const std::uint64_t whole = std::strtoull(exact, nullptr, 10);
    // Only the second decimal decides: 0.25 gives 2 + 1 = 3 tenths and 0.2499 gives 2. Working in
    // tenths carries into the whole part by itself: 1.96 gives 10 + 9 + 1 = 20, printed as "2,0".
    const std::uint64_t tenths = whole * 10 + static_cast<std::uint64_t>(point[1] - '0') + (point[2] >= '5' ? 1 : 0);
    // The comma is fixed: the message carries it whatever the separators of the table.
    return std::to_string(tenths / 10) + ',' + std::to_string(tenths % 10);
}

// The reference rows are built from the records in memory, while the table reads the same records
// back from a file. The CSV and the message are then compared with text assembled from the
// reference cells, so an error shared by the table and its exports still shows.
TEST(ReferenceTexts, EveryCellLineAndBodyIsTheReferences)
{
    test::TempFolder folder;
    const std::string history = folder.file("history.dat");
    const std::string csv = folder.file("out.csv");
    for (const auto& [name, records] : HistoryFiles()) {
        // One file is overwritten for each set, then loaded once per locale.
        WriteHistoryFile(history, records);
        for (const RegionalSeparators separators : Locales) {
            SCOPED_TRACE(name + " with " + separators.decimal + separators.date);
            ObservationTable table;
            table.load(history, separators);
            const auto expected = test::ReferenceRows(records, separators);
            // Row 0 of the table holds the titles, hence one row more than there are records.
            ASSERT_EQ(table.rowCount(), static_cast<int>(expected.size()) + 1);

            std::string expectedCsv;
            for (int row = 1; row < table.rowCount(); ++row) {
                for (int column = 1; column <= 9; ++column) {
                    // The table counts its rows and columns from 1 here, the reference from 0.
                    const std::string& cell =
                        expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
                    ASSERT_EQ(table.cell(column, row), cell) << "row " << row << ", column " << column;
                    expectedCsv += cell + ';';
                }
                // Each of the nine cells has already added its semicolon, so a line ends with two
                // of them before the line break. The text was begun at row 1 and has no line of
                // titles.
                expectedCsv += ";\r\n";
            }
            SaveGridAsCsv(table, csv, 1);
            // Compared inside ASSERT_TRUE, because ASSERT_EQ would print both exports in full on a
            // failure, and these run to thousands of lines.
            ASSERT_TRUE(test::ReadFileBytes(csv) == expectedCsv) << "the export differs from its cells";

            const auto& last = expected.back();
            // With a single record, the row above it is the row of titles. Its text reads as 0, so
            // the rain figure is then the whole total. The accent is a Latin-1 byte, as in the
            // table.
            const std::string before = expected.size() > 1 ? expected[expected.size() - 2][4] : "Pluviom\xE9trie";
            EXPECT_EQ(BuildReadingMessage(table),
                      "da=" + FormEncode(last[0]) + "&he=&pr=" + FormEncode(last[1]) + "&t=" + FormEncode(last[6]) +
                          "&hu=" + FormEncode(last[8]) + "&v=" + FormEncode(last[2]) + "&di=" + FormEncode(last[3]) +
                          "&pl=" + FormEncode(ReferenceRainFigure(last[4], before, separators.decimal)));
        }
    }
}

#endif

}  // namespace
}  // namespace ventorel
