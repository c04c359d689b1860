#pragma once
// UTF-8 text to and from UTF-16 little-endian bytes (no byte-order mark), the encoding of text
// inside enciphered files.

#include <string>
#include <string_view>

#include "engine/services/Crypto.hpp"

namespace fw {

class Utf16 {
public:
    // Text that is not valid UTF-8 is a CryptoError: it has no UTF-16 form.
    static Bytes fromUtf8(std::string_view text);
    // An odd byte count is a CryptoError. A lone surrogate becomes U+FFFD, as the platform the
    // format comes from decodes it, so such a file still opens.
    static std::string toUtf8(std::span<const std::uint8_t> bytes);
};

}  // namespace fw
