#include "engine/services/Utf16.hpp"

#include <gtest/gtest.h>

#include "engine/core/Utf8.hpp"

namespace {

using fw::Utf16;

TEST(Utf16Test, EncodesLittleEndianWithSurrogatePairs) {
    std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    fw::Bytes expected = {0x61, 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(Utf16::fromUtf8(text), expected);
    EXPECT_EQ(Utf16::toUtf8(expected), text);
    EXPECT_TRUE(Utf16::fromUtf8("").empty());
    EXPECT_EQ(Utf16::toUtf8(Utf16::fromUtf8(std::string("\0\t\n", 3))), std::string("\0\t\n", 3));
}

TEST(Utf16Test, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // One U+FFFD for each maximal part of a sequence that could have begun a character (the
    // Unicode standard's recommended practice, Table 3-8 there).
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes, repaired;
        std::size_t firstBad;
    } cases[] = {
        {"\xC3", fffd, 0},                                   // cut short
        {"\xC0\x80", fffd + fffd, 0},                        // overlong: both bytes stray
        {"\xE0\x80\x80", fffd + fffd + fffd, 0},             // overlong three-byte form
        {"\xED\xA0\x80", fffd + fffd + fffd, 0},             // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, 0},  // above U+10FFFF
        {"\xFF", fffd, 0},
        {"a\x80", "a" + fffd, 1},
        {"\xE2\x82", fffd, 0},  // a cut-off euro sign is one
        {"\xE2\x82z", fffd + "z", 0},
        {"\xF0\x9F\x9A"
         "a\xF0\x9F\x9A\x82",
         fffd + "a\xF0\x9F\x9A\x82", 0},
        {"ok \xC3\xA9", "ok \xC3\xA9", std::string::npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(fw::invalidUtf8At(c.bytes), c.firstBad);
        EXPECT_EQ(fw::repairUtf8(c.bytes), c.repaired);
        EXPECT_EQ(Utf16::fromUtf8(c.bytes), Utf16::fromUtf8(c.repaired));
    }
    EXPECT_EQ(Utf16::fromUtf8("a\xFF"), (fw::Bytes{0x61, 0x00, 0xFD, 0xFF}));
}

TEST(Utf16Test, DecodingKeepsGoingPastLoneSurrogatesButNotAnOddByte) {
    EXPECT_EQ(Utf16::toUtf8(fw::Bytes{0x00, 0xD8, 0x41, 0x00}),
              "\xEF\xBF\xBD"
              "A");
    EXPECT_EQ(Utf16::toUtf8(fw::Bytes{0x41, 0x00, 0x00, 0xDC}), "A\xEF\xBF\xBD");
    EXPECT_THROW(Utf16::toUtf8(fw::Bytes{0x41, 0x00, 0x42}), fw::CryptoError);
}

}  // namespace
