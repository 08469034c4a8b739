#pragma once

#include <cstddef>
#include <string>

namespace ventorel {

// Owns a POSIX descriptor so that every path out of a file operation closes it.
class UniqueFd {
public:
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const noexcept { return fd_; }

    // Closes now and reports a failed close as the EInOutError for `path`.
    void closeOrThrow(const std::string& path);

private:
    int fd_;
};

// open(2) that turns a failure into the EInOutError for `path`.
UniqueFd OpenOrThrow(const std::string& path, int flags, unsigned mode = 0);

// One read(2), retried when a signal interrupts it: the bytes read, 0 at the
// end of the file, -1 on failure.
long ReadSome(int fd, void* into, std::size_t count);

}  // namespace ventorel
