#pragma once

#include "support/test_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A property that fails stops the fuzzer with the input that broke it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace ventorel::fuzz {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A folder of the fuzzer's own for the files it writes (ends with "/"),
// removed when it exits.
inline const std::string& ScratchFolder()
{
    static const test::TempFolder folder;
    static const std::string path = folder.path() + "/";
    return path;
}

// The bytes FormEncode may write: its 72 unchanged ones, "+" and "%XX".
inline bool IsFormEncoded(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) ||
                          std::string_view("*@._-$!'()+").find(c) != std::string_view::npos;
        if (kept)
            continue;
        const auto isHex = [](char h) { return IsDigit(h) || (h >= 'A' && h <= 'F'); };
        if (c != '%' || i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

}  // namespace ventorel::fuzz
