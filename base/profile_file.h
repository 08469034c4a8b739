#pragma once

#include <string>
#include <string_view>

namespace ventorel {

// Reads values from an INI file by the rules of the station's platform:
// section and key names match without regard to case, white space around
// names and values is trimmed, lines end in LF or CR LF, lines starting with
// ";" are comments, the first occurrence of a key in the first matching
// section wins, and a value is at most 2047 bytes, kept as it is. Only the
// first MiB of a file is read: a settings file is a few lines.
class ProfileFile {
public:
    // A missing file holds no sections: every lookup gives its default.
    // Throws FileError when something is there but is not a regular file or
    // cannot be read.
    static ProfileFile Load(const std::string& path);

    explicit ProfileFile(std::string text) : text_(std::move(text)) {}

    std::string value(std::string_view section, std::string_view key, std::string_view defaultValue) const;

private:
    std::string text_;
};

}  // namespace ventorel
