// Arbitrary bytes as a history file, through the whole table build, the CSV
// export and the reading message; checks what each must always hold.
#include "base/file_error.h"
#include "fuzz_support.h"
#include "station/observation_table.h"
#include "support/reference_cell_texts.h"
#include "upload/csv_export.h"
#include "upload/reading_message.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

using namespace ventorel;

namespace {

// Every cell against the reference formatter of the tests.
void CheckCells(const ObservationTable& table, const std::string& bytes, RegionalSeparators separators)
{
    // A trailing part shorter than a record is left out, so 80 bytes make two records of 36.
    std::vector<HistoryRecord> records;
    for (std::size_t at = 0; at + HistoryRecordSize <= bytes.size(); at += HistoryRecordSize)
        records.push_back(DecodeHistoryRecord(reinterpret_cast<const unsigned char*>(bytes.data()) + at));
    const auto expected = test::ReferenceRows(records, separators);
    // The table has one row more than there are records: row 0 holds the headings.
    FUZZ_CHECK(static_cast<std::size_t>(table.rowCount()) == expected.size() + 1);
    for (int row = 1; row < table.rowCount(); ++row) {
        // Columns 0 and 10 stay blank around the nine that hold data. The reference rows have
        // neither these two nor the heading row, hence the minus one on both indexes below.
        FUZZ_CHECK(table.cell(0, row).empty() && table.cell(10, row).empty());
        for (int column = 1; column <= 9; ++column)
            FUZZ_CHECK(table.cell(column, row) ==
                       expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
    }
}

void CheckCsv(const ObservationTable& table)
{
    const std::string path = fuzz::ScratchFolder() + "out.csv";
    SaveGridAsCsv(table, path, 0);
    const std::string csv = test::ReadFileBytes(path);
    int lines = 0;
    // Steps from one CRLF to the next and counts a line for each, so the last line must end with
    // one too. A lone line feed does not end a line here; it is found inside the line and refused.
    for (std::size_t start = 0; start < csv.size(); ++lines) {
        const std::size_t end = csv.find("\r\n", start);
        FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(csv.data() + start, end - start);
        FUZZ_CHECK(std::count(line.begin(), line.end(), ';') == 10);
        FUZZ_CHECK(line.find('\n') == std::string_view::npos);
        start = end + 2;
    }
    FUZZ_CHECK(lines == table.rowCount());
}

void CheckMessage(const ObservationTable& table)
{
    const std::string body = BuildReadingMessage(table);
    // Seven separators for eight fields. This comes before the walk below, which needs an "&"
    // after each of the first seven values: past the end of the body, substr would throw.
    FUZZ_CHECK(std::count(body.begin(), body.end(), '&') == 7);
    constexpr std::array<std::string_view, 8> Keys = {"da=", "he=", "pr=", "t=", "hu=", "v=", "di=", "pl="};
    std::size_t at = 0;
    for (const std::string_view key : Keys) {
        FUZZ_CHECK(std::string_view(body).substr(at, key.size()) == key);
        // The last value has no "&" after it; find then gives npos, and the minimum turns that
        // into the end of the body.
        const std::size_t end = std::min(body.find('&', at), body.size());
        FUZZ_CHECK(fuzz::IsFormEncoded(std::string_view(body).substr(at + key.size(), end - at - key.size())));
        at = end + 1;
    }
    FUZZ_CHECK(body.find("&he=&") != std::string::npos);
}

// A table that holds the rows of earlier inputs, which the file may extend,
// cut or contradict, ends as a fresh one does.
void CheckReloadOverEarlierRows(const ObservationTable& fresh, const std::string& path, RegionalSeparators separators)
{
    // Static, so its rows last from one input to the next. An input whose load fails returns
    // before reaching this, and the rows then come from the last one that loaded.
    static ObservationTable reloaded;
    reloaded.load(path, separators);
    FUZZ_CHECK(reloaded.rowCount() == fresh.rowCount());
    for (int row = 0; row < fresh.rowCount(); ++row) {
        for (int column = 0; column < fresh.columnCount(); ++column)
            FUZZ_CHECK(reloaded.cell(column, row) == fresh.cell(column, row));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the separators and the rest is the file, so an input needs at least one
    // byte. A first byte of 6 gives 6 % 4 = 2, the pair ',' and '.'.
    if (size == 0)
        return 0;
    constexpr std::array<RegionalSeparators, 4> Choices = {{{',', '/'}, {'.', '/'}, {',', '.'}, {'.', '-'}}};
    const RegionalSeparators separators = Choices[data[0] % Choices.size()];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = fuzz::ScratchFolder() + "history.dat";
    test::WriteFileBytes(path, bytes);

    ObservationTable table;
    try {
        table.load(path, separators);
    } catch (const FileError& error) {
        // The one failure allowed is a file with less than one whole record, the empty file
        // included. The table must still have its headings and five rows afterwards.
        FUZZ_CHECK(bytes.size() < HistoryRecordSize && error.code() == FileErrorCode::ReadPastEnd);
        FUZZ_CHECK(table.rowCount() == 5 && table.cell(1, 0) == "Date");
        return 0;
    }
    FUZZ_CHECK(static_cast<std::size_t>(table.rowCount()) == bytes.size() / HistoryRecordSize + 1);
    FUZZ_CHECK(table.cell(1, 0) == "Date");
    CheckCells(table, bytes, separators);
    CheckCsv(table);
    CheckMessage(table);
    // Reads the same file a second time, so it has to run before the next input overwrites it.
    CheckReloadOverEarlierRows(table, path, separators);
    return 0;
}
