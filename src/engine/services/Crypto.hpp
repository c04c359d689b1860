#pragma once
// Cipher, digest and Base64 primitives on OpenSSL's libcrypto. Bytes in, bytes out: text encodings
// are the caller's business (see Utf16 for UTF-16LE).

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

using Bytes = std::vector<std::uint8_t>;

// Bad cipher text (wrong length, bad padding), bad Base64 or bad text encoding.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Crypto {
public:
    static Bytes sha1(std::span<const std::uint8_t> data);    // 20 bytes
    static Bytes md5(std::span<const std::uint8_t> data);     // 16 bytes
    static Bytes sha256(std::span<const std::uint8_t> data);  // 32 bytes

    // AES with a 32-byte key and a 16-byte vector, CBC mode, PKCS #7 padding. A key or vector of
    // another size is a CryptoError; so is cipher text whose length or padding is wrong.
    static Bytes aes256CbcEncrypt(std::span<const std::uint8_t> clear, std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv);
    static Bytes aes256CbcDecrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv);

    // Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
    static std::string base64Encode(std::span<const std::uint8_t> data);
    // White space (space, tab, CR, LF) is skipped, as hand-copied or line-wrapped text carries it;
    // anything else outside the alphabet, or misplaced padding, is a CryptoError.
    static Bytes base64Decode(std::string_view text);

    static std::string hexUpper(std::span<const std::uint8_t> data);

    static std::span<const std::uint8_t> bytesOf(std::string_view text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace fw
