/*
 * Answers each lookup by scanning the text again from the top; nothing is parsed or indexed
 * beforehand. Load() only keeps the file's first bytes, and value() walks them through
 * ForEachLine(), working on views into that text. The result is copied into a string on return, so
 * callers hold nothing that depends on the object.
 */
#include "base/profile_file.h"

#include "base/file.h"

#include <algorithm>

namespace ventorel {

namespace {

constexpr std::size_t MaxValueLength = 2047;
// A settings file is a few lines; what lies beyond this is not read.
constexpr std::size_t MaxFileBytes = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower); }

// Calls `onLine` with each trimmed line until it returns true.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without LF gives npos: the line is then the whole rest, and emptying the
        // text ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (onLine(Trim(line)))
            return;
    }
}

}  // namespace

ProfileFile ProfileFile::Load(const std::string& path)
{
    return ProfileFile(ReadFileStart(path, MaxFileBytes).value_or(std::string()));
}

std::string ProfileFile::value(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    bool inSection = false;
    std::string_view found = defaultValue;
    ForEachLine(text_, [&](std::string_view line) {
        if (line.empty() || line.front() == ';')
            return false;
        // While in the section, a line starting with "[" ends the search, even without "]".
        if (line.front() == '[') {
            if (inSection)
                return true;  // only the first matching section counts
            const auto close = line.find(']');
            // For "[ab]", close is 3, so two characters from index 1 give "ab".
            if (close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section))
                inSection = true;
            return false;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            return false;
        if (!SameName(Trim(line.substr(0, equals)), key))
            return false;
        // Splits at the first "=": "a=b=c" gives "b=c", and "a=" gives an empty value, not the
        // default.
        found = Trim(line.substr(equals + 1));
        return true;
    });
    return std::string(found.substr(0, MaxValueLength));
}

}  // namespace ventorel
