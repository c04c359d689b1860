/*
 * Checks digests, AES-256-CBC and Base64 against known answers, then against input they must
 * refuse. Known answers pin the exact output, which a round trip alone cannot do, since an encoder
 * and decoder sharing a mistake would still agree. Refusals are expected as CryptoError, whether
 * the sizes, the padding or the text is wrong.
 */
#include "engine/services/Crypto.hpp"

#include <gtest/gtest.h>

namespace {

using fw::Crypto;

// Takes two digits at a time, so "6bc1" gives the bytes 0x6b and 0xc1. An odd last digit is
// dropped, and stoi throws on a pair that does not start as a number.
fw::Bytes fromHex(std::string_view hex) {
    fw::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::string lower(std::string text) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(CryptoTest, DigestsMatchPublishedVectors) {
    EXPECT_EQ(lower(Crypto::hexUpper(Crypto::sha1(Crypto::bytesOf("abc")))),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(lower(Crypto::hexUpper(Crypto::sha1(Crypto::bytesOf("")))),
              "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Crypto::hexUpper(Crypto::md5(Crypto::bytesOf(""))), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Crypto::hexUpper(Crypto::md5(Crypto::bytesOf("abc"))), "900150983CD24FB0D6963F7D28E17F72");
    // FIPS 180-2, appendix B: one block and two blocks; and nothing.
    EXPECT_EQ(lower(Crypto::hexUpper(Crypto::sha256(Crypto::bytesOf("abc")))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes, plus the marker byte and the 8-byte length, make 65, one more than a 64-byte block
    // holds; hence the second block.
    EXPECT_EQ(lower(Crypto::hexUpper(Crypto::sha256(
                  Crypto::bytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(lower(Crypto::hexUpper(Crypto::sha256(Crypto::bytesOf("")))),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(CryptoTest, AesCbcMatchesThePublishedVectorAndPadsWithPkcs7) {
    // First block of the AES-256-CBC example of NIST SP 800-38A.
    fw::Bytes key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    fw::Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
    fw::Bytes clear = fromHex("6bc1bee22e409f96e93d7e117393172a");
    fw::Bytes cipher = Crypto::aes256CbcEncrypt(clear, key, iv);
    ASSERT_EQ(cipher.size(), 32u);  // a whole block of padding follows a full block
    // Only the first block can be compared: the published example goes on with more text where
    // this one has padding.
    EXPECT_EQ(fw::Bytes(cipher.begin(), cipher.begin() + 16), fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    EXPECT_EQ(Crypto::aes256CbcDecrypt(cipher, key, iv), clear);

    EXPECT_EQ(Crypto::aes256CbcEncrypt({}, key, iv).size(), 16u);
    // 17 bytes take 15 of padding to reach 32; the empty text above gets a full block of 16.
    EXPECT_EQ(Crypto::aes256CbcEncrypt(fw::Bytes(17, 1), key, iv).size(), 32u);
    EXPECT_TRUE(Crypto::aes256CbcDecrypt(Crypto::aes256CbcEncrypt({}, key, iv), key, iv).empty());
}

TEST(CryptoTest, AesRejectsBadSizesAndBadCipherText) {
    fw::Bytes key(32, 7), iv(16, 9);
    // 15 bytes of text and one of padding, so the cipher text is a single block.
    fw::Bytes cipher = Crypto::aes256CbcEncrypt(Crypto::bytesOf("some clear text"), key, iv);
    EXPECT_THROW(Crypto::aes256CbcEncrypt(cipher, fw::Bytes(31), iv), fw::CryptoError);
    EXPECT_THROW(Crypto::aes256CbcEncrypt(cipher, key, fw::Bytes(15)), fw::CryptoError);
    // 15 bytes are left, not a whole number of blocks.
    EXPECT_THROW(Crypto::aes256CbcDecrypt(fw::Bytes(cipher.begin(), cipher.end() - 1), key, iv),
                 fw::CryptoError);
    // Even an empty text enciphers to one block, so empty cipher text cannot be genuine.
    EXPECT_THROW(Crypto::aes256CbcDecrypt({}, key, iv), fw::CryptoError);
    // Deciphering the last block with the wrong key leaves no valid padding for this text.
    EXPECT_THROW(Crypto::aes256CbcDecrypt(cipher, fw::Bytes(32, 8), iv), fw::CryptoError);
}

TEST(CryptoTest, Base64MatchesTheRfcVectors) {
    struct Case {
        const char* clear;
        const char* encoded;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        SCOPED_TRACE(c.clear);
        EXPECT_EQ(Crypto::base64Encode(Crypto::bytesOf(c.clear)), c.encoded);
        fw::Bytes decoded = Crypto::base64Decode(c.encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.clear);
    }
    fw::Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // Covers bytes from 0x80 up, which the text cases lack. 256 is 85 groups of three and one byte
    // over, so the text ends in "==".
    EXPECT_EQ(Crypto::base64Decode(Crypto::base64Encode(all)), all);
    // Spaces and line breaks are skipped wherever they stand, as in text wrapped for mail.
    fw::Bytes wrapped = Crypto::base64Decode(" Zm9v\r\nYmFy\n");
    EXPECT_EQ(std::string(wrapped.begin(), wrapped.end()), "foobar");
}

TEST(CryptoTest, Base64RejectsMalformedText) {
    // Each breaks the form in its own way: missing or surplus padding, padding before the end, or
    // characters outside the standard alphabet, such as the "-" of the URL variant. "Zm9v!A==" has
    // a proper length and padding, so only the "!" can give it away.
    for (const char* text :
         {"Zg=", "Zm9", "Z===", "====", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm-v", "Zm9v\x80\x80\x80\x80"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Crypto::base64Decode(text), fw::CryptoError);
    }
}

}  // namespace
