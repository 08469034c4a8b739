// Linked into the test programs themselves, not a library: the program's own
// read() calls then bind here, whatever the order of the libraries.
#include "failing_reads.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace ventorel::test {

namespace {

// Guards the three settings below, which are plain variables: they are set before it is raised.
std::atomic<bool> armed{false};
char failingPath[PATH_MAX];
off_t failingFrom = 0;
int failingError = 0;

using ReadFunction = ssize_t (*)(int, void*, size_t);

ReadFunction RealRead()
{
    // Looked up once, on the first call; RTLD_NEXT passes over the read() defined below, which
    // would otherwise call itself.
    static const auto real = reinterpret_cast<ReadFunction>(::dlsym(RTLD_NEXT, "read"));
    return real;
}

// Names the open file through its /proc link, then compares the position where the read would
// start with failingFrom. A read that starts before it goes through, even if it runs past it.
bool MustFail(int descriptor)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    // readlink() leaves the end unmarked; the size passed above kept one byte free for this.
    target[length] = '\0';
    return std::strcmp(target, failingPath) == 0 && ::lseek(descriptor, 0, SEEK_CUR) >= failingFrom;
}

}  // namespace

FailingReads::FailingReads(const std::string& path, off_t from, int error)
{
    // Resolved as the /proc links are, so that strcmp() can match a path given through a symbolic
    // link.
    if (!::realpath(path.c_str(), failingPath))
        throw std::runtime_error("no file " + path);
    failingFrom = from;
    failingError = error;
    armed.store(true);
}

FailingReads::~FailingReads() { armed.store(false); }

}  // namespace ventorel::test

extern "C" ssize_t read(int descriptor, void* into, size_t count)
{
    using namespace ventorel::test;
    if (armed.load() && MustFail(descriptor)) {
        errno = failingError;
        return -1;
    }
    return RealRead()(descriptor, into, count);
}
