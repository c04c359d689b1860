/*
 * Enciphers and deciphers text under a pass phrase, and makes check sums and short letter codes.
 * The text overloads derive key and vector, convert between UTF-8 and UTF-16, and hand the bytes
 * to the byte overloads. `salt` is shared by all calls and must hold the same value when reading
 * as when writing, or the derived key differs.
 */
#include "game/progress/EncDec.hpp"

#include "engine/services/Utf16.hpp"

using fw::Bytes;
using fw::Crypto;

EncDec::KeyAndIV EncDec::deriveKeyAndIV(const std::string& password) {
    Bytes seed(password.begin(), password.end());
    seed.insert(seed.end(), salt.begin(), salt.end());
    Bytes base = Crypto::sha1(seed);
    // One hash above and 98 here make 99; `block` adds the last one for each block.
    for (int i = 0; i < 98; ++i) base = Crypto::sha1(base);

    // Blocks after the first put their number, as decimal digits, before the base, so each yields
    // 20 different bytes from the same base.
    auto block = [&](int k) {
        if (k == 0) return Crypto::sha1(base);
        std::string digits = std::to_string(k);
        Bytes input(digits.begin(), digits.end());
        input.insert(input.end(), base.begin(), base.end());
        return Crypto::sha1(input);
    };
    Bytes block0 = block(0), block1 = block(1), block2 = block(2);

    KeyAndIV out;
    out.key.assign(block0.begin(), block0.end());
    // 20 bytes of block 0 and 12 of block 1 make the 32 of the key, which leaves 8 bytes of block
    // 1 unused.
    out.key.insert(out.key.end(), block1.begin(), block1.begin() + 12);
    // The second request finds 8 bytes left over and copies them from offset 8 of the leftover
    // (block 0) instead of offset 32: a quirk every existing save file was written with.
    out.iv.assign(block0.begin() + 8, block0.begin() + 16);
    out.iv.insert(out.iv.end(), block2.begin(), block2.begin() + 8);
    return out;
}

Bytes EncDec::Encrypt(const Bytes& clearText, const Bytes& Key, const Bytes& IV) {
    return Crypto::aes256CbcEncrypt(clearText, Key, IV);
}

std::string EncDec::Encrypt(const std::string& clearText, const std::string& Password) {
    KeyAndIV derived = deriveKeyAndIV(Password);
    return Crypto::base64Encode(Encrypt(fw::Utf16::fromUtf8(clearText), derived.key, derived.iv));
}

Bytes EncDec::Decrypt(const Bytes& cipherData, const Bytes& Key, const Bytes& IV) {
    // Empty data skips the cipher, which would otherwise have no padding block to check.
    if (cipherData.empty()) return cipherData;
    return Crypto::aes256CbcDecrypt(cipherData, Key, IV);
}

std::string EncDec::Decrypt(const std::string& cipherText, const std::string& Password) {
    Bytes cipher = Crypto::base64Decode(cipherText);
    KeyAndIV derived = deriveKeyAndIV(Password);
    return fw::Utf16::toUtf8(Decrypt(cipher, derived.key, derived.iv));
}

std::string EncDec::CheckSum(const std::string& data) {
    return Crypto::hexUpper(Crypto::md5(Crypto::bytesOf(data)));
}

std::string EncDec::CleanEncrypt(const std::string& clearText, const std::string& Password) {
    std::string letters;
    // Digits and the signs '+', '/' and '=' of the Base64 text are dropped, so the result can be
    // shorter than 20 letters. The size is tested after each character, which ends the loop at the
    // twentieth letter.
    for (char c : Encrypt(clearText, Password)) {
        char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower >= 'a' && lower <= 'z') letters += lower;
        if (letters.size() == 20) break;
    }
    return letters;
}
