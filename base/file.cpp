#include "base/file.h"

#include "base/file_error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ventorel {

namespace {

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0)
{
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

}  // namespace

File::File(int descriptor, std::string path) noexcept : descriptor_(descriptor), path_(std::move(path)) {}

File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

File::~File()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

File File::OpenForReading(const std::string& path)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int descriptor = OpenRetrying(path, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        throw FileError::FromErrno(errno, path);
    File file(descriptor, path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        throw FileError::FromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        throw FileError(FileErrorCode::AccessDenied);
    return file;
}

File File::CreateForWriting(const std::string& path)
{
    const int descriptor = OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0)
        throw FileError::FromErrno(errno, path);
    return File(descriptor, path);
}

std::size_t File::read(void* into, std::size_t count)
{
    ssize_t n;
    do {
        n = ::read(descriptor_, into, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        throw FileError::FromErrno(errno, path_);
    return static_cast<std::size_t>(n);
}

void File::writeAll(const void* bytes, std::size_t count)
{
    const auto* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = ::write(descriptor_, next, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError::FromErrno(errno, path_);
        next += n;
        count -= static_cast<std::size_t>(n);
    }
}

void File::close()
{
    // Linux releases the descriptor even when close() reports an error.
    if (::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR)
        throw FileError::FromErrno(errno, path_);
}

std::uint64_t File::size() const
{
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0)
        throw FileError::FromErrno(errno, path_);
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes)
{
    std::optional<File> file;
    try {
        file.emplace(File::OpenForReading(path));
    } catch (const FileError& error) {
        if (error.code() == FileErrorCode::FileNotFound || error.code() == FileErrorCode::PathNotFound)
            return std::nullopt;
        throw;
    }
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), maxBytes)), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t n = file->read(bytes.data() + filled, bytes.size() - filled);
        if (n == 0)
            break;  // shortened meanwhile: what was read counts
        filled += n;
    }
    bytes.resize(filled);
    return bytes;
}

void MakeCurrentFolder(const std::string& path)
{
    if (::chdir(path.c_str()) != 0)
        throw FileError::FromErrno(errno, path + "/");
}

}  // namespace ventorel
