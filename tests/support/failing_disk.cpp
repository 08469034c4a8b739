// Linked into the test programs themselves, not a library: the program's own
// read(), write() and fsync() calls then bind here, whatever the order of the libraries.
// Fortified headers define read() inline themselves: not in this file, which defines it.
#undef _FORTIFY_SOURCE
#include "failing_disk.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace ventorel::test {

namespace {

// Raised last and read first, so a thread that sees true also sees the plain settings below. There
// is one set for each kind of failure: two FailingReads alive together would share it, and the
// first to end would disarm both.
std::atomic<bool> readsArmed{false};
char failingPath[PATH_MAX];
off_t failingFrom = 0;
int readError = 0;

std::atomic<bool> syncsArmed{false};
std::string failingFolder;  // with its final "/"
int syncError = 0;

std::atomic<bool> writesArmed{false};
std::string fullFolder;  // with its final "/"
int writeError = 0;

// RTLD_NEXT skips this program's own definition and finds the next one, the C library's. A plain
// call by name would come back to the function below and recurse.
template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The file `descriptor` is open on, or empty.
std::string PathOf(int descriptor)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX];
    // readlink() writes no final zero, so the string is built from the returned length. Neither it
    // nor lseek() goes through the functions replaced below.
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

bool ReadMustFail(int descriptor)
{
    // The position before the read decides. With failingFrom at 4096, a read of 8192 bytes at 0
    // goes through whole, and the next one, at 8192, fails.
    return PathOf(descriptor) == failingPath && ::lseek(descriptor, 0, SEEK_CUR) >= failingFrom;
}

// A prefix test, so files in subfolders match too, while the folder's own descriptor does not: its
// path lacks the final "/".
bool SyncMustFail(int descriptor) { return PathOf(descriptor).starts_with(failingFolder); }

// /proc gives paths with symbolic links resolved, so the given path must be resolved as well to
// compare equal. Throws before anything is armed.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        throw std::runtime_error("no file " + path);
    return resolved;
}

}  // namespace

FailingReads::FailingReads(const std::string& path, off_t from, int error)
{
    const std::string resolved = RealPath(path);
    std::strcpy(failingPath, resolved.c_str());
    failingFrom = from;
    readError = error;
    readsArmed.store(true);
}

FailingReads::~FailingReads() { readsArmed.store(false); }

FailingSyncs::FailingSyncs(const std::string& folder, int error)
{
    // The "/" keeps /tmp/a from matching files in /tmp/ab.
    failingFolder = RealPath(folder) + '/';
    syncError = error;
    syncsArmed.store(true);
}

FailingSyncs::~FailingSyncs() { syncsArmed.store(false); }

FailingWrites::FailingWrites(const std::string& folder, int error)
{
    fullFolder = RealPath(folder) + '/';
    writeError = error;
    writesArmed.store(true);
}

FailingWrites::~FailingWrites() { writesArmed.store(false); }

}  // namespace ventorel::test

extern "C" ssize_t read(int descriptor, void* into, size_t count)
{
    using namespace ventorel::test;
    static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
    // The flag is tested first, so unarmed reads skip the look into /proc.
    if (readsArmed.load() && ReadMustFail(descriptor)) {
        errno = readError;
        return -1;
    }
    return real(descriptor, into, count);
}

extern "C" ssize_t write(int descriptor, const void* from, size_t count)
{
    using namespace ventorel::test;
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    // Fails before any byte is written, so the file stays as it was.
    if (writesArmed.load() && PathOf(descriptor).starts_with(fullFolder)) {
        errno = writeError;
        return -1;
    }
    return real(descriptor, from, count);
}

extern "C" int fsync(int descriptor)
{
    using namespace ventorel::test;
    static const auto real = Real<int (*)(int)>("fsync");
    // The real fsync() is not called on a failure; the data stays wherever the writes left it.
    if (syncsArmed.load() && SyncMustFail(descriptor)) {
        errno = syncError;
        return -1;
    }
    return real(descriptor);
}
