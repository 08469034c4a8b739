/*
 * Checks the conversion between Windows-1252 bytes and characters in both directions. The known
 * pairs are needed because a round trip alone would also pass with a wrong but reversible mapping;
 * they include 0x81, which becomes the control character U+0081.
 */
#include "base/windows1252.h"

#include <gtest/gtest.h>

namespace ventorel {
namespace {

// Every byte, whether char is signed (x86-64) or unsigned (ARM).
TEST(Windows1252, EveryByteShowsAsItsCharacterAndComesBackTheSame)
{
    const std::pair<unsigned char, char16_t> known[] = {
        {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x9F, u'\u0178'},
        {0xA0, u'\u00A0'}, {0xE0, u'\u00E0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const auto& [byte, character] : known)
        EXPECT_EQ(FromWindows1252(std::string(1, static_cast<char>(byte))), QString(QChar(character))) << int(byte);

    for (int byte = 0; byte < 256; ++byte) {
        const QString shown = FromWindows1252(std::string(1, static_cast<char>(byte)));
        // Stops the test here, since front() needs a character.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(ToWindows1252(shown.front()), static_cast<char>(byte)) << byte;
    }
    EXPECT_EQ(ToWindows1252(QChar(u'\u0100')), std::nullopt) << "not in the code page";
}

}  // namespace
}  // namespace ventorel
