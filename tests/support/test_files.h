#pragma once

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

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// Descriptors this process holds open now.
int OpenDescriptorCount();

// Runs `work` in a child process under an unprivileged uid, for the
// permission cases that root would pass. Its exit code, or nothing when
// privileges cannot be dropped here.
std::optional<int> ExitCodeAsUnprivilegedUser(const std::function<int()>& work);

}  // namespace ventorel::test
