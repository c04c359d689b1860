#include "engine/services/Utf16.hpp"

#include <gtest/gtest.h>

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

TEST(Utf16Test, InvalidUtf8HasNoUtf16Form) {
    for (std::string bad :
         {"\xC3", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"}) {
        EXPECT_THROW(Utf16::fromUtf8(bad), fw::CryptoError) << testing::PrintToString(bad);
    }
}

TEST(Utf16Test, DecodingKeepsGoingPastLoneSurrogatesButNotAnOddByte) {
    EXPECT_EQ(Utf16::toUtf8(fw::Bytes{0x00, 0xD8, 0x41, 0x00}),
              "\xEF\xBF\xBD"
              "A");
    EXPECT_EQ(Utf16::toUtf8(fw::Bytes{0x41, 0x00, 0x00, 0xDC}), "A\xEF\xBF\xBD");
    EXPECT_THROW(Utf16::toUtf8(fw::Bytes{0x41, 0x00, 0x42}), fw::CryptoError);
}

}  // namespace
