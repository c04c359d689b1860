#pragma once
// UTF-8: encoding one code point (the JSON reader, the UTF-16 conversion), and finding and
// replacing the bytes of a text that are not UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// Appends `code` (at most U+10FFFF; surrogates are the caller's to avoid) as UTF-8.
inline void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The offset of the first byte that does not belong to well-formed UTF-8 (an overlong form, a
// surrogate, a code point above U+10FFFF, a stray or missing continuation byte), or npos.
std::size_t invalidUtf8At(std::string_view text);

// `text` with each ill-formed sequence replaced by U+FFFD, one for each maximal part of a sequence
// that could have begun a character, as the Unicode standard recommends and as the platform of the
// save format decodes bytes.
std::string repairUtf8(std::string_view text);

}  // namespace fw
