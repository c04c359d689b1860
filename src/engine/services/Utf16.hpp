#pragma once
// UTF-8 text to and from UTF-16 little-endian bytes (no byte-order mark), the encoding of text
// inside enciphered files.

#include <string>
#include <string_view>

#include "engine/services/Crypto.hpp"

namespace fw {

class Utf16 {
public:
    // Bytes that are not UTF-8 become U+FFFD (see repairUtf8), as the platform the format comes
    // from encodes them: a stray byte in one value must not make the whole text unsavable.
    static Bytes fromUtf8(std::string_view text);
    // An odd byte count is a CryptoError. A lone surrogate becomes U+FFFD, as the platform the
    // format comes from decodes it, so such a file still opens.
    static std::string toUtf8(std::span<const std::uint8_t> bytes);
};

}  // namespace fw
