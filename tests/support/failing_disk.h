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

// A disk that cannot make what was written last for one folder, for as long
// as the object lives: every fsync(2) of a file in `folder` fails with
// `error`, as on a disk unplugged before its cache was written. Stands in
// front of the C library's fsync() in the same way.
class FailingSyncs {
public:
    FailingSyncs(const std::string& folder, int error);
    ~FailingSyncs();
    FailingSyncs(const FailingSyncs&) = delete;
    FailingSyncs& operator=(const FailingSyncs&) = delete;
};

}  // namespace ventorel::test
