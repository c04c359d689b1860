/*
 * Wraps OpenSSL's EVP calls, together with hand-written Base64 and hex conversion, behind the
 * static functions of Crypto. The digests share one helper and differ only in the algorithm they
 * pass; encryption and decryption share another that takes the direction as a flag. No state is
 * kept between calls: each works on its arguments and returns a new buffer, and failures found
 * here surface as CryptoError.
 */
#include "engine/services/Crypto.hpp"

#include <openssl/evp.h>

#include <memory>

namespace fw {

namespace {

Bytes digest(const EVP_MD* md, std::span<const std::uint8_t> data) {
    // Sized for the largest digest OpenSSL has, then cut to the size it reports, such as 20 bytes
    // for SHA-1.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1) {
        throw CryptoError("digest failed");
    }
    out.resize(size);
    return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Bytes aes256Cbc(bool encrypt, std::span<const std::uint8_t> in, std::span<const std::uint8_t> key,
                std::span<const std::uint8_t> iv) {
    // OpenSSL takes the key and vector as bare pointers and reads 32 and 16 bytes from them, so
    // their sizes must be checked first.
    if (key.size() != 32) throw CryptoError("AES-256 needs a 32-byte key");
    if (iv.size() != 16) throw CryptoError("AES-CBC needs a 16-byte vector");
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt) != 1) {
        throw CryptoError("cipher set-up failed");
    }
    // PKCS #7 padding adds 1 to 16 bytes, so 16 bytes of clear text become 32. The final size is
    // known only after both cipher steps.
    Bytes out(in.size() + 16);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
        throw CryptoError("cipher failed");
    }
    // Handles the last block, appended after what the update wrote. When decrypting, the padding
    // is checked here, so earlier output must not be returned before this succeeds.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        throw CryptoError(encrypt ? "cipher failed" : "cipher text has a wrong length or padding");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of the table above. '=' gives -1 too, which is how padding in the wrong place gets
// rejected.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Bytes Crypto::sha1(std::span<const std::uint8_t> data) {
    return digest(EVP_sha1(), data);
}

Bytes Crypto::md5(std::span<const std::uint8_t> data) {
    return digest(EVP_md5(), data);
}

Bytes Crypto::sha256(std::span<const std::uint8_t> data) {
    return digest(EVP_sha256(), data);
}

Bytes Crypto::aes256CbcEncrypt(std::span<const std::uint8_t> clear, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv) {
    return aes256Cbc(true, clear, key, iv);
}

Bytes Crypto::aes256CbcDecrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv) {
    return aes256Cbc(false, cipher, key, iv);
}

std::string Crypto::base64Encode(std::span<const std::uint8_t> data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Three bytes make 24 bits, cut into four 6-bit indices: 4D 61 6E gives 19, 22, 5, 46, or
    // "TWFu".
    for (; i + 3 <= data.size(); i += 3) {
        std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    std::size_t rest = data.size() - i;
    if (rest > 0) {
        // One or two bytes are left; the missing low bits are zero and '=' fills the group: 4D
        // alone becomes "TQ==".
        std::uint32_t v = data[i] << 16;
        if (rest == 2) v |= data[i + 1] << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Bytes Crypto::base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean += c;
    }
    if (clean.size() % 4 != 0) throw CryptoError("Base64 text has a length that is not a multiple of 4");
    // Counts at most two trailing '='; a third stays in the range decoded below and fails there.
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    std::uint32_t acc = 0;
    std::size_t end = clean.size() - padding;
    for (std::size_t i = 0; i < end; ++i) {
        int v = base64Value(clean[i]);
        if (v < 0) throw CryptoError("Base64 text holds a character outside its alphabet");
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(acc >> 16));
            out.push_back(static_cast<std::uint8_t>(acc >> 8));
            out.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
        }
    }
    // A padded group never reaches its fourth character, so its bits are still in acc. Two
    // characters hold 12 bits, of which the low 4 are filler: "TQ" gives 1232, and 1232 >> 4 is
    // 4D.
    if (padding == 2) {
        out.push_back(static_cast<std::uint8_t>(acc >> 4));
    } else if (padding == 1) {
        // Three characters hold 18 bits: two bytes and 2 filler bits.
        out.push_back(static_cast<std::uint8_t>(acc >> 10));
        out.push_back(static_cast<std::uint8_t>(acc >> 2));
    }
    return out;
}

std::string Crypto::hexUpper(std::span<const std::uint8_t> data) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace fw
