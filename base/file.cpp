/*
 * Reads and replaces files through POSIX descriptors, reporting failures as FileErrors. File owns
 * one descriptor; ReplacementFile writes through a File to a hidden temporary, which commit()
 * renames over the target. Its calls have one order: construct, writeAll as often as needed, then
 * commit once; without the commit, the destructor deletes the temporary. ReadFileStart is built on
 * File, and the functions after it identify a file or change the current folder.
 */
#include "base/file.h"

#include "base/file_error.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ventorel {

namespace {

// O_CLOEXEC keeps the descriptor out of programs started from this one. On failure the result is
// negative and errno is left for the caller.
int OpenRetrying(const std::string& path, int flags, mode_t mode = 0)
{
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// The earlier file at `path`, if it is one that may be replaced by writing it.
std::optional<struct stat> ReplaceableFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw FileError::FromErrno(errno, path);
    }
    // A rename over a device or FIFO would put a plain file in its place, so only regular files
    // pass.
    if (!S_ISREG(info.st_mode))
        throw FileError(FileErrorCode::AccessDenied);
    // rename() asks for write permission on the folder, not on the file: without this test a
    // read-only file would be replaced too.
    if (::access(path.c_str(), W_OK) != 0)
        throw FileError::FromErrno(errno, path);
    return info;
}

// The slash stays, so that folder and name joined give the path again: "a/b.txt" gives "a/", and
// "b.txt" gives an empty string for the current folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a save at `path` replaces: where a symbolic link there leads,
// however many links on, so that the links stay as they are.
std::string FileToReplace(const std::string& path)
{
    constexpr int MostLinksFollowed = 40;  // as the kernel follows at most
    std::string current = path;
    for (int link = 0; link < MostLinksFollowed; ++link) {
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(current.c_str(), target.data(), target.size());
        if (size < 0)
            return current;  // not a link, or nothing there yet
        target.resize(static_cast<std::size_t>(size));
        // A relative target counts from the folder of the link itself: /a/x.ini leading to
        // ../b/y.ini becomes /a/../b/y.ini.
        if (!target.starts_with('/'))
            target.insert(0, FolderOf(current));
        current = std::move(target);
    }
    throw FileError::FromErrno(ELOOP, path);
}

// ".name.<pid>-<n>", as CreateBeside names its files: the pid, when `name` is one.
std::optional<pid_t> TemporaryFileProcess(std::string_view name)
{
    // Nine digits at most keep the number within std::stol and pid_t: the largest is 999999999.
    const auto isNumber = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 &&
               std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    };
    // In ".data.ini.4711-0" the last dot comes before "4711-0", which gives process 4711. A name
    // whose only dot is the first, such as ".4711-0", is not one of ours.
    const auto lastDot = name.find_last_of('.');
    if (!name.starts_with('.') || lastDot == 0 || lastDot == std::string_view::npos)
        return std::nullopt;
    const std::string_view counted = name.substr(lastDot + 1);  // "<pid>-<n>"
    const auto dash = counted.find('-');
    if (dash == std::string_view::npos || !isNumber(counted.substr(0, dash)) || !isNumber(counted.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(counted.substr(0, dash))));
}

// What saves killed midway left in `folder`: files of our own naming, of
// this user, whose process is gone. Best effort: a file that stays is only
// a hidden file too many.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* const entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<pid_t> process = TemporaryFileProcess(entry->d_name);
        struct stat info {};
        const std::string path = folder + entry->d_name;
        // Signal 0 sends nothing and only tests whether the process exists. Only ESRCH shows that
        // it is gone, as EPERM means it runs under another user; errno must be read before lstat()
        // can change it. lstat() does not follow links, so a symbolic link with such a name is
        // left alone.
        if (process && ::kill(*process, 0) != 0 && errno == ESRCH && ::lstat(path.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
    ::closedir(entries);
}

std::string IdentityOf(const struct stat& info)
{
    return std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino);
}

}  // namespace

File::File(int descriptor, std::string path) noexcept : descriptor_(descriptor), path_(std::move(path)) {}

// The File moved from keeps -1, so its destructor closes nothing and the descriptor has a single
// owner.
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
    // Owned from here on, so that the throws below close it. The type is then checked on the
    // descriptor, not the path, which could lead to another file by now.
    File file(descriptor, path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        throw FileError::FromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        throw FileError(FileErrorCode::AccessDenied);
    return file;
}

// In the same folder, so that the rename cannot cross file systems; hidden.
File ReplacementFile::CreateBeside(const std::string& path, std::string& temporaryPath)
{
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size());
    RemoveStaleTemporaries(folder);
    std::string prefix = folder;
    prefix.append(".").append(name).append(".").append(std::to_string(::getpid())).append("-");
    // O_EXCL refuses a name already in use, so a second save of the same file in this process
    // fails on "-0" with EEXIST and takes "-1". Other errors end the loop at once, and EEXIST does
    // after 101 names.
    for (unsigned attempt = 0;; ++attempt) {
        temporaryPath = prefix;
        temporaryPath += std::to_string(attempt);
        const int descriptor = OpenRetrying(temporaryPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (descriptor >= 0)
            return File(descriptor, path);
        if (errno != EEXIST || attempt == 100)
            throw FileError::FromErrno(errno, path);
    }
}

ReplacementFile::ReplacementFile(const std::string& path)
    : path_(FileToReplace(path)), file_([&] {
          // path_ and temporaryPath_ are declared before file_, so both exist when this runs.
          // Declaring file_ earlier would make CreateBeside fill a string that is not yet
          // constructed.
          ReplaceableFile(path_);  // throws for what cannot be replaced
          return CreateBeside(path_, temporaryPath_);
      }())
{
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_)
        ::unlink(temporaryPath_.c_str());
}

void ReplacementFile::writeAll(const void* bytes, std::size_t count) { file_.writeAll(bytes, count); }

void ReplacementFile::commit()
{
    // The earlier file is looked at again, as it may have changed since the constructor. The mask
    // keeps the permission bits and drops the file type: 0100640 becomes 0640. With no earlier
    // file, the mode from creation stays.
    if (const auto earlier = ReplaceableFile(path_);
        earlier && ::fchmod(file_.descriptor_, earlier->st_mode & 07777) != 0)
        throw FileError::FromErrno(errno, path_);
    // The data must reach the disk before the rename: the other way round, a power cut could leave
    // the new name on an incomplete file.
    if (::fsync(file_.descriptor_) != 0)
        throw FileError::FromErrno(errno, path_);
    // Closed before the rename, so that an error reported by the close still leaves the earlier
    // file in place.
    file_.close();
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        throw FileError::FromErrno(errno, path_);
    committed_ = true;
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
        // write() may take only a part: when 4096 of 10000 bytes go out, `next` moves on by 4096
        // and 5904 remain for the next round.
        const ssize_t n = ::write(descriptor_, next, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError::FromErrno(errno, path_);
        next += n;
        count -= static_cast<std::size_t>(n);
    }
}

// The descriptor becomes -1 before the result is known, so the destructor does not close it a
// second time even when this throws.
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
    // File has no default constructor and no assignment, so the optional lets it be built inside
    // the try and used after it.
    std::optional<File> file;
    try {
        file.emplace(File::OpenForReading(path));
    } catch (const FileError& error) {
        if (error.code() == FileErrorCode::FileNotFound || error.code() == FileErrorCode::PathNotFound)
            return std::nullopt;
        throw;
    }
    // The smaller of size and limit is taken in 64 bits, before the cast can cut a large size
    // short. Bytes appended after this moment are not read.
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

std::string FileIdentity(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw FileError::FromErrno(errno, path);
    return IdentityOf(info);
}

std::string OpenFileIdentity(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return {};
    return IdentityOf(info);
}

void MakeCurrentFolder(const std::string& path)
{
    // With the slash added, a missing /a/b is looked up as "/a/b/", whose folder part is /a/b
    // itself: the error is then PathNotFound, not FileNotFound.
    if (::chdir(path.c_str()) != 0)
        throw FileError::FromErrno(errno, path + "/");
}

}  // namespace ventorel
