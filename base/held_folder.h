#pragma once

#include <string>

namespace ventorel {

// A folder followed wherever it is moved or renamed while the program runs:
// held open from the start (or from the first time it is there), and its
// path asked of the system each time.
class HeldFolder {
public:
    // `path` ends with "/".
    explicit HeldFolder(std::string path);
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder();

    // Where the folder lies now, ending with "/". While it cannot be told
    // (the folder was removed, or was never there), the last place known.
    std::string path();

private:
    void holdIfThere();
    // Takes the held folder's current path; false once it has been removed.
    bool follow();

    std::string lastKnown_;
    int descriptor_ = -1;
};

}  // namespace ventorel
