/*
 * Gives tests temporary files and changes to the process that are undone when an object's life
 * ends. The environment and the current folder belong to the whole process, so nested scoped
 * objects must end in the reverse order of their making, as local variables do, to bring the first
 * state back. The functions at the end write and read whole files, count descriptors and run work
 * in a forked child.
 */
#include "test_files.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ventorel::test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ventorel-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in `pattern`, so the path is kept after the
    // call.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken away the folder's own permissions, and without them its entries could
    // not be removed. Errors are dropped because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

CapturedStream::CapturedStream() : stream_(std::tmpfile())
{
    if (stream_ == nullptr)
        throw std::runtime_error("tmpfile failed");
}

CapturedStream::~CapturedStream() { std::fclose(stream_); }

std::string CapturedStream::text() const
{
    // Text still in the stdio buffer would be missed, since pread goes to the descriptor. pread
    // also leaves the file position alone, so writing carries on where it was.
    std::fflush(stream_);
    std::string text;
    char block[4096];
    // 5000 bytes come as 4096 at 0 and 904 at 4096; the read at 8192 gives 0 and ends the loop.
    for (std::size_t at = 0;; at += sizeof block) {
        const ssize_t got = ::pread(fileno(stream_), block, sizeof block, static_cast<off_t>(at));
        if (got <= 0)
            return text;
        text.append(block, static_cast<std::size_t>(got));
    }
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name)
{
    // Copied before the change, since setenv may invalidate getenv's pointer. An empty `saved_`
    // means the variable was unset, which differs from one set to an empty text.
    if (const char* old = std::getenv(name))
        saved_ = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (saved_)
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

// The old folder is held as an open descriptor rather than a path, so it can be returned to even
// if it is renamed.
ScopedCurrentFolder::ScopedCurrentFolder(const std::string& path)
    : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (saved_ < 0 || ::chdir(path.c_str()) != 0)
        throw std::runtime_error("cannot make " + path + " the current folder");
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    if (::fchdir(saved_) != 0)
        std::abort();  // every later test would write where it should not
    ::close(saved_);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open, write or flush all show here; left to the destructor, a flush error would go
    // unnoticed.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int OpenDescriptorCount()
{
    int count = 0;
    // The count includes the descriptor that this listing itself opens, so compare it with another
    // count from here.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::optional<int> ExitCodeAsUnprivilegedUser(const std::function<int()>& work)
{
    constexpr uid_t Nobody = 65534;
    const bool mustDrop = ::geteuid() == 0;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The group goes first: once the uid is no longer root's, the process may not change it.
        if (mustDrop && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(255);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 255 is reserved for privileges that could not be dropped, so `work` must not return it. An
    // exit code keeps its low 8 bits: 256 would come back as 0. A child ended by a signal gives
    // nothing either.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace ventorel::test
