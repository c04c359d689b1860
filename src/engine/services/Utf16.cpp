/*
 * Converts by way of code points, one character at a time, in both directions. Towards UTF-16 the
 * input is first made valid, and the decoding loop relies on that instead of checking again.
 * Towards UTF-8 each surrogate is checked as it is read. Empty input gives an empty result.
 */
#include "engine/services/Utf16.hpp"

#include "engine/core/Utf8.hpp"

namespace fw {

namespace {

void putUnit(Bytes& out, std::uint32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

Bytes Utf16::fromUtf8(std::string_view text) {
    // Declared outside the condition because `text` may become a view of it and is read until the
    // method ends.
    std::string repaired;
    if (invalidUtf8At(text) != std::string_view::npos) text = repaired = repairUtf8(text);
    Bytes out;
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            putUnit(out, 0xD800 | (cp >> 10));
            putUnit(out, 0xDC00 | (cp & 0x3FF));
        } else {
            putUnit(out, cp);
        }
        i += length;
    }
    return out;
}

std::string Utf16::toUtf8(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) throw CryptoError("UTF-16 text has an odd number of bytes");
    std::string out;
    out.reserve(bytes.size());
    std::size_t count = bytes.size() / 2;
    auto unit = [&](std::size_t k) {
        return static_cast<std::uint32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    };
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t u = unit(k);
        // The bound is tested before the next unit is read. A high surrogate without a partner
        // uses up one unit only, so the unit after it is still decoded.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < count && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace fw
