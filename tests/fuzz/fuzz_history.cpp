// Arbitrary bytes as a history file, through the whole table build, the CSV
// export and the reading message; checks what each must always hold.
#include "base/file_error.h"
#include "fuzz_support.h"
#include "station/load_history.h"
#include "upload/csv_export.h"
#include "support/reference_cell_texts.h"
#include "upload/reading_message.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

using namespace ventorel;
using ventorel::fuzz::IsDigit;

namespace {

bool IsStationTime(std::string_view t, char dateSeparator)
{
    constexpr std::string_view Shape = "dddd/dd/dd \xE0  ddhdd ";
    if (t.size() != Shape.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char want = Shape[i] == '/' ? dateSeparator : Shape[i];
        if (want == 'd' ? !IsDigit(t[i]) : t[i] != want)
            return false;
    }
    return true;
}

bool IsTenthsText(std::string_view t, char decimal)
{
    if (t == "?")
        return true;
    if (t == "-0")
        return false;
    if (!t.empty() && t.front() == '-')
        t.remove_prefix(1);
    const std::size_t digits = std::find_if_not(t.begin(), t.end(), IsDigit) - t.begin();
    if (digits == 0 || digits > 14 || (digits > 1 && t.front() == '0'))
        return false;
    const std::string_view fraction = t.substr(digits);
    return fraction.empty() || (fraction.size() == 2 && fraction[0] == decimal && IsDigit(fraction[1]) && fraction[1] != '0');
}

bool IsDirection(std::string_view t)
{
    return t == "?" || std::find(DirectionNames.begin(), DirectionNames.end(), t) != DirectionNames.end();
}

void CheckCells(const ObservationTable& table, const std::string& bytes, RegionalSeparators separators)
{
    for (int row = 1; row < table.rowCount(); ++row) {
        const HistoryRecord record = DecodeHistoryRecord(
            reinterpret_cast<const unsigned char*>(bytes.data()) + (row - 1) * HistoryRecordSize);
        FUZZ_CHECK(table.cell(0, row).empty() && table.cell(10, row).empty());
        FUZZ_CHECK(IsStationTime(table.cell(1, row), separators.date));
        FUZZ_CHECK(table.cell(1, row) == test::ReferenceStationTime(record.timeStamp, separators.date));
        for (const int column : {2, 3, 5, 6, 7})
            FUZZ_CHECK(IsTenthsText(table.cell(column, row), separators.decimal));
        FUZZ_CHECK(IsDirection(table.cell(4, row)));
        FUZZ_CHECK(table.cell(8, row) == std::to_string(record.indoorHumidity));
        FUZZ_CHECK(table.cell(9, row) == std::to_string(record.outdoorHumidity));
    }
}

void CheckCsv(const ObservationTable& table)
{
    const std::string path = fuzz::ScratchFolder() + "out.csv";
    SaveGridAsCsv(table, path, 0);
    std::ifstream in(path, std::ios::binary);
    const std::string csv{std::istreambuf_iterator<char>(in), {}};
    int lines = 0;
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

void CheckMessage(const ObservationTable& table, char decimal)
{
    const std::string body = BuildReadingMessage(table, decimal);
    FUZZ_CHECK(std::count(body.begin(), body.end(), '&') == 7);
    constexpr std::array<std::string_view, 8> Keys = {"da=", "he=", "pr=", "t=", "hu=", "v=", "di=", "pl="};
    std::size_t at = 0;
    for (const std::string_view key : Keys) {
        FUZZ_CHECK(std::string_view(body).substr(at, key.size()) == key);
        const std::size_t end = std::min(body.find('&', at), body.size());
        FUZZ_CHECK(fuzz::IsFormEncoded(std::string_view(body).substr(at + key.size(), end - at - key.size())));
        at = end + 1;
    }
    FUZZ_CHECK(body.find("&he=&") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    constexpr std::array<RegionalSeparators, 4> Choices = {{{',', '/'}, {'.', '/'}, {',', '.'}, {'.', '-'}}};
    const RegionalSeparators separators = Choices[data[0] % Choices.size()];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = fuzz::ScratchFolder() + "history.dat";
    fuzz::WriteBytes(path, bytes);

    ObservationTable table;
    try {
        LoadHistory(table, path, separators);
    } catch (const FileError& error) {
        FUZZ_CHECK(bytes.size() < HistoryRecordSize && error.code() == FileErrorCode::ReadPastEnd);
        FUZZ_CHECK(table.rowCount() == ObservationTable::InitialRowCount && table.cell(1, 0).empty());
        return 0;
    }
    FUZZ_CHECK(static_cast<std::size_t>(table.rowCount()) == bytes.size() / HistoryRecordSize + 1);
    FUZZ_CHECK(table.cell(1, 0) == "Date");
    CheckCells(table, bytes, separators);
    CheckCsv(table);
    CheckMessage(table, separators.decimal);
    return 0;
}
