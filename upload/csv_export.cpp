#include "upload/csv_export.h"

#include "base/file.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ventorel {

namespace {

// Lines go straight into a large buffer that is handed to the file in few writes.
class BufferedFileWriter {
public:
    static constexpr std::size_t Capacity = 256 * 1024;

    explicit BufferedFileWriter(File& file) : file_(file) {}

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
    File& file_;
    std::size_t used_ = 0;
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(Capacity);
};

// Ten cells, each at most a header or MaxCellBytes, their semicolons and CR LF.
constexpr std::size_t MaxLineBytes = 512;

char* WriteCell(char* out, std::string_view text)
{
    out = std::copy(text.begin(), text.end(), out);  // an empty cell may have no data at all
    *out++ = ';';
    return out;
}

char* WriteLine(const ObservationTable& table, int row, char* out)
{
    if (const auto texts = table.loadedRow(row)) {
        // The common case, a million times over: a stored row is already its
        // nine cells with their semicolons.
        static_assert(CellTerminator == ';');
        const std::size_t length = texts->cellEnds.back() + 1u;
        std::memcpy(out, texts->text, length);
        out = WriteCell(out + length, table.cell(10, row));
    } else {
        for (int column = 1; column < table.columnCount(); ++column)
            out = WriteCell(out, table.cell(column, row));
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

}  // namespace

void SaveGridAsCsv(const ObservationTable& table, const std::string& fileName, int firstRow)
{
    File file = File::CreateForWriting(fileName);
    BufferedFileWriter writer(file);
    for (int row = std::max(firstRow, 0); row < table.rowCount(); ++row)
        writer.commit(WriteLine(table, row, writer.reserve(MaxLineBytes)));
    writer.flush();
    file.close();
}

}  // namespace ventorel
