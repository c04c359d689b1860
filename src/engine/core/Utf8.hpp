#pragma once
// UTF-8: encoding and decoding one code point (the JSON reader, the UTF-16 conversion, the text
// routines of the game), and finding and replacing the bytes of a text that are not UTF-8.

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

// The code point that starts at `i`, moving `i` past it. A byte that does not start a well-formed
// sequence (an overlong form, a surrogate, one beyond U+10FFFF) reads as U+FFFD and moves one byte
// on.
inline std::uint32_t readUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    bool valid = length > 0 && i + length <= text.size();
    std::uint32_t code = length <= 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        valid = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    // The shortest form only: an overlong one (C0 80 for NUL, E0 80 AF for "/") would let a text
    // hold what a check of its decoded form never saw.
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= smallest[length];
    if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return code;
}

}  // namespace fw
