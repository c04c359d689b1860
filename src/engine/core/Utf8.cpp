#include "engine/core/Utf8.hpp"

namespace fw {

namespace {

// The length of the well-formed character at `i`, or 0 when there is none; `taken` is then the
// length of the longest part of one that is there (at least 1).
std::size_t characterAt(std::string_view text, std::size_t i, std::size_t& taken) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    taken = 1;
    if (lead < 0x80) return 1;
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return 0;
        const std::uint8_t next = byte(i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
        taken = k + 1;
    }
    return length;
}

}  // namespace

std::size_t invalidUtf8At(std::string_view text) {
    std::size_t i = 0, taken = 0;
    while (i < text.size()) {
        const std::size_t length = characterAt(text, i, taken);
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

std::string repairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0, taken = 0;
    while (i < text.size()) {
        const std::size_t length = characterAt(text, i, taken);
        if (length == 0) {
            appendUtf8(out, 0xFFFD);
            i += taken;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace fw
