#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ventorel {

// An open file, closed on every path out of the operation that opened it.
// Failures are FileErrors for the file's path.
class File {
public:
    // An existing regular file, opened for reading while other processes keep
    // writing it. A directory, FIFO or device is refused (access denied)
    // before a read could block the window thread on it.
    static File OpenForReading(const std::string& path);

    File(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File& operator=(File&&) = delete;
    ~File();

    // One read of at most `count` bytes: how many came, 0 at the end.
    std::size_t read(void* into, std::size_t count);

    void writeAll(const void* bytes, std::size_t count);

    // The size now: the station may append to the file at any moment.
    std::uint64_t size() const;

    // Closes now and reports a close that fails.
    void close();

private:
    friend class ReplacementFile;
    File(int descriptor, std::string path) noexcept;

    int descriptor_;
    std::string path_;
};

// A file written beside `path` that takes its place only once complete and
// on the disk: until then an earlier file at `path` stays as it was, byte for
// byte. A symbolic link at `path` stays: the file it leads to is replaced.
// Failures are FileErrors for `path`; after one, or without commit(),
// nothing that was written is left behind, and what a save killed midway
// left in that folder is removed by the next.
class ReplacementFile {
public:
    // Refuses at once what could not be replaced by writing it: a folder or
    // device at `path`, or an earlier file that its user may not write.
    explicit ReplacementFile(const std::string& path);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    void writeAll(const void* bytes, std::size_t count);

    // Flushes what was written to the disk and puts it in the earlier file's
    // place, with the earlier file's permissions.
    void commit();

private:
    static File CreateBeside(const std::string& path, std::string& temporaryPath);

    std::string path_;
    std::string temporaryPath_;
    File file_;
    bool committed_ = false;
};

// At most the first `maxBytes` of the regular file at `path`, or nothing when
// neither it nor its folder is there. Throws FileError when something is
// there but is not a regular file or cannot be read. Never waits on a FIFO.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes);

// What names the file or folder at `path` whatever the path that reaches it,
// and stays with it when it is moved within its file system: its device and
// inode numbers, as "device:inode". Throws FileError when nothing is there.
std::string FileIdentity(const std::string& path);
// The same for an open descriptor; empty when it is not open.
std::string OpenFileIdentity(int descriptor);

// Makes the folder at `path` the process's current folder; throws FileError
// when it cannot become so, and the current folder stays as it was.
void MakeCurrentFolder(const std::string& path);

}  // namespace ventorel
