#pragma once
// The save format's ciphers: password-based AES-256-CBC of UTF-16LE text carried as Base64, an MD5
// check sum, and a letters-only short cipher text. Key and vector come from the pass phrase and the
// salt setting by the format's own PBKDF1 extension (`deriveKeyAndIV`), which files written by
// earlier installations depend on byte for byte.

#include <string>

#include "engine/services/Crypto.hpp"

class EncDec {
public:
    // The 13-byte salt, the ASCII text of a setting (see ProgressSettings).
    static inline std::string salt;

    struct KeyAndIV {
        fw::Bytes key;  // 32 bytes
        fw::Bytes iv;   // 16 bytes
    };
    // SHA-1 of pass phrase (UTF-8) and salt, hashed 99 times in all; the key is block 0 and the first
    // 12 bytes of block 1, the vector bytes 8..15 of block 0 and the first 8 bytes of block 2.
    static KeyAndIV deriveKeyAndIV(const std::string& password);

    static fw::Bytes Encrypt(const fw::Bytes& clearText, const fw::Bytes& Key, const fw::Bytes& IV);
    // Bytes of `clearText` that are not UTF-8 are enciphered as U+FFFD.
    static std::string Encrypt(const std::string& clearText, const std::string& Password);
    // An empty input comes back unchanged. Throws fw::CryptoError for a wrong length or padding.
    static fw::Bytes Decrypt(const fw::Bytes& cipherData, const fw::Bytes& Key, const fw::Bytes& IV);
    // Throws fw::CryptoError for bad Base64, a wrong length or padding, or an odd UTF-16 byte count.
    static std::string Decrypt(const std::string& cipherText, const std::string& Password);
    // MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string CheckSum(const std::string& data);
    // The Base64 of Encrypt in lower case, letters a to z only, at most 20 of them.
    static std::string CleanEncrypt(const std::string& clearText, const std::string& Password);
};
