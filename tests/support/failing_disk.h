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

// A disk that is full under one folder, for as long as the object lives:
// every write(2) to a file in `folder` fails with `error`. Stands in front
// of the C library's write() in the same way.
class FailingWrites {
public:
    FailingWrites(const std::string& folder, int error);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

}  // namespace ventorel::test
