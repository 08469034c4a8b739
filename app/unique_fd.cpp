/*
 * Opens, reads and closes POSIX descriptors, retrying opens and reads that a signal interrupts.
 * OpenOrThrow hands its descriptor to a UniqueFd, while ReadSome takes a bare one and returns
 * failures.
 */
#include "unique_fd.h"

#include "in_out_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ventorel {

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void UniqueFd::closeOrThrow(const std::string& path)
{
    const int fd = fd_;
    // Cleared before the close, so that the destructor cannot close a number that may meanwhile
    // belong to another file.
    fd_ = -1;
    // Linux releases the descriptor even when close() reports an error.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowInOutErrorFromErrno(errno, path);
}

UniqueFd OpenOrThrow(const std::string& path, int flags, unsigned mode)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        ThrowInOutErrorFromErrno(errno, path);
    return UniqueFd(fd);
}

long ReadSome(int fd, void* into, std::size_t count)
{
    ssize_t n;
    do {
        n = ::read(fd, into, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

}  // namespace ventorel
