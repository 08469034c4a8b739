#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace ventorel::test {

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A stream to write on, as a program writes its journal, whose text the
// test reads back.
class CapturedStream {
public:
    CapturedStream();
    ~CapturedStream();
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    std::FILE* stream() const { return stream_; }
    std::string text() const;

private:
    std::FILE* stream_;
};

// An environment variable set, or unset when `value` is null, for the
// object's life; then as it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The process's current folder set to `path` for the object's life; then as
// it was.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& path);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    int saved_;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// Descriptors this process holds open now.
int OpenDescriptorCount();

// Runs `work` in a child process under an unprivileged uid, for the
// permission cases that root would pass. Its exit code, or nothing when
// privileges cannot be dropped here.
std::optional<int> ExitCodeAsUnprivilegedUser(const std::function<int()>& work);

}  // namespace ventorel::test
