#include "upload/csv_export.h"

#include "base/file.h"

#include <algorithm>
#include <memory>

namespace ventorel {

namespace {

// Lines go straight into a large buffer that is handed to the file in few writes.
class BufferedFileWriter {
public:
    static constexpr std::size_t Capacity = std::size_t{256} * 1024;

    explicit BufferedFileWriter(ReplacementFile& file) : file_(file) {}

    // Room for `bytes` more, flushing first when the buffer lacks it.
    char* reserve(std::size_t bytes)
    {
        if (bytes > Capacity - used_)
            flush();
        return buffer_.get() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    void flush()
    {
        file_.writeAll(buffer_.get(), used_);
        used_ = 0;
    }

private:
    ReplacementFile& file_;
    std::size_t used_ = 0;
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(Capacity);
};

// A row's nine cells (or headers, which are shorter), the empty tenth, CR LF,
// and the 8 bytes that a row's writer may write past its end.
constexpr std::size_t MaxLineBytes = MaxRowBytes + 1 + 2 + 8;

char* WriteField(char* out, std::string_view text)
{
    out = std::copy(text.begin(), text.end(), out);  // an empty cell may have no data at all
    *out++ = ';';
    return out;
}

char* WriteLineEnd(char* out)
{
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// The header row, or a row that no record has filled: the table's own texts.
char* WriteTextLine(const ObservationTable& table, int row, char* out)
{
    for (int column = 1; column < table.columnCount(); ++column)
        out = WriteField(out, table.cell(column, row));
    return WriteLineEnd(out);
}

}  // namespace

void SaveGridAsCsv(const ObservationTable& table, const std::string& fileName, int firstRow)
{
    ReplacementFile file(fileName);
    BufferedFileWriter writer(file);
    // A million rows are formatted as they are written, none kept.
    RowWriter rows(table.separators());
    for (int row = std::max(firstRow, 0); row < table.rowCount(); ++row) {
        char* const out = writer.reserve(MaxLineBytes);
        if (const auto loaded = table.loadedRow(row))
            writer.commit(WriteLineEnd(WriteField(rows.write(out, loaded->record, loaded->previousRainTotal), {})));
        else
            writer.commit(WriteTextLine(table, row, out));
    }
    writer.flush();
    file.commit();
}

}  // namespace ventorel
