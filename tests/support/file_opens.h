#pragma once

#include <string>

namespace ventorel::test {

// The times a file is opened, by any process, as inotify reports them: how a
// test sees a program's tries a second apart without waiting for seconds.
class FileOpens {
public:
    explicit FileOpens(const std::string& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // Runs the event loop until the file has been opened `count` times since
    // this was made, at most `timeoutMs`; says whether it was.
    bool waitFor(int count, int timeoutMs);

private:
    int descriptor_;
    int opens_ = 0;
};

}  // namespace ventorel::test
