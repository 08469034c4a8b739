#pragma once

#include <string>
#include <sys/types.h>

namespace ventorel::test {

// A disk that fails under one file, for as long as the object lives: every
// read(2) of `path` from byte `from` on fails with `error`, as it would on a
// bad sector. The test program's own read() stands in front of the C
// library's, so the program's code runs unchanged; other files read as usual.
class FailingReads {
public:
    FailingReads(const std::string& path, off_t from, int error);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};

}  // namespace ventorel::test
