#include "csv_export.h"

#include "app/in_out_error.h"
#include "app/unique_fd.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace ventorel {

namespace {

// Collects lines and hands them to the file in large writes.
class BufferedFileWriter {
public:
    BufferedFileWriter(int fd, const std::string& path) : fd_(fd), path_(path) {}

    void append(std::string_view bytes)
    {
        if (bytes.size() > sizeof(buffer_) - used_)
            flush();
        std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }

    void flush()
    {
        std::size_t done = 0;
        while (done < used_) {
            const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ThrowInOutErrorFromErrno(errno, path_);
            done += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

private:
    int fd_;
    const std::string& path_;
    std::size_t used_ = 0;
    char buffer_[64 * 1024];
};

// One line is far below the buffer: at most ten cells of MaxCellBytes, or headers.
constexpr std::size_t MaxLineBytes = 512;

std::size_t LineInto(const ObservationTable& table, int row, char* line)
{
    char* out = line;
    for (int column = 1; column < table.columnCount(); ++column) {
        const std::string_view cell = table.cell(column, row);
        std::memcpy(out, cell.data(), cell.size());
        out += cell.size();
        *out++ = ';';
    }
    *out++ = '\r';
    *out++ = '\n';
    return static_cast<std::size_t>(out - line);
}

}  // namespace

void SaveGridAsCsv(const ObservationTable& table, const std::string& fileName, int firstRow)
{
    UniqueFd file = OpenOrThrow(fileName, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    auto writer = std::make_unique<BufferedFileWriter>(file.get(), fileName);
    char line[MaxLineBytes];
    for (int row = std::max(firstRow, 0); row < table.rowCount(); ++row)
        writer->append({line, LineInto(table, row, line)});
    writer->flush();
    file.closeOrThrow(fileName);
}

}  // namespace ventorel
