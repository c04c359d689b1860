#include "engine/core/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, ReadingTakesTheShortestFormOnly) {
    struct Case {
        std::string bytes;
        std::uint32_t code;
        std::size_t moved;
    } cases[] = {
        {"\xC2\x80", 0x80, 2},  // the smallest of each length
        {"\xE0\xA0\x80", 0x800, 3},      {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xDF\xBF", 0x7FF, 2},          {"\xC0\x80", 0xFFFD, 1},  // NUL in two bytes
        {"\xC1\xBF", 0xFFFD, 1},                                   // 0x7F in two bytes
        {"\xE0\x80\xAF", 0xFFFD, 1},                               // "/" in three bytes
        {"\xE0\x9F\xBF", 0xFFFD, 1},                               // 0x7FF in three bytes
        {"\xF0\x80\x80\xAF", 0xFFFD, 1},                           // "/" in four bytes
        {"\xF0\x8F\xBF\xBF", 0xFFFD, 1},                           // 0xFFFF in four bytes
        {"\xED\xA0\x80", 0xFFFD, 1},                               // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},                           // past U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        std::size_t i = 0;
        EXPECT_EQ(fw::readUtf8(c.bytes, i), c.code);
        EXPECT_EQ(i, c.moved);
        // The two readers of the engine agree on what is well-formed.
        EXPECT_EQ(fw::invalidUtf8At(c.bytes) == std::string::npos, c.code != 0xFFFD);
    }
}

}  // namespace
