/*
 * Checks how a pass phrase becomes a key and vector, and how text is encrypted to Base64,
 * decrypted, summed and shortened to letters. The derivation is tested twice: against a second
 * implementation built here on libcrypto's SHA-1, and against fixed hex values, so a mistake
 * shared by both implementations still shows. The cipher tests then go through the public calls
 * with a phrase, covering round trips, empty input and the inputs that must throw.
 */
#include "game/progress/EncDec.hpp"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <array>
#include <cctype>

#include "ProgressFixture.hpp"

namespace {

using fw::Bytes;

std::string hex(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        // The high half of the byte comes first and both digits are written, so 0x0d gives "0d"
        // and the text is twice as long as the data.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The derivation written out step by step on libcrypto's SHA-1, apart from the production code.
EncDec::KeyAndIV referenceDerivation(const std::string& password, const std::string& salt) {
    // Returns the 20 raw digest bytes, not hex, because the next round hashes exactly those bytes.
    // They may include zeros, so the string is built from a range with its length.
    auto sha1 = [](const std::string& data) {
        std::array<unsigned char, SHA_DIGEST_LENGTH> out{};
        SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data());
        return std::string(out.begin(), out.end());
    };
    std::string base = sha1(password + salt);
    // 98 more rounds make 99 with the first. The hash taken for each block below is the hundredth.
    for (int i = 1; i < 99; ++i) base = sha1(base);
    // The prefixes are the characters '1' and '2', not bytes of value 1 and 2, and they stand
    // before the base. The first block has none.
    std::string block0 = sha1(base), block1 = sha1("1" + base), block2 = sha1("2" + base);
    // 20 bytes of block0 and 12 of block1 make the 32-byte key.
    std::string key = block0 + block1.substr(0, 12);
    // The vector starts with bytes 8 to 15 of block0, which are also in the key, and ends with 8
    // bytes of block2. The last 8 bytes of block1 are skipped, so key and vector are not one
    // continuous run.
    std::string iv = block0.substr(8, 8) + block2.substr(0, 8);
    return {Bytes(key.begin(), key.end()), Bytes(iv.begin(), iv.end())};
}

class EncDecTest : public ProgressFixture {};

TEST_F(EncDecTest, DerivationMatchesAReferenceComputation) {
    for (std::string password :
         {"", "VelmoraQuistSalt", "a", "pass phrase with \xC3\xA9 and more than twenty bytes"}) {
        SCOPED_TRACE(password);
        EncDec::KeyAndIV derived = EncDec::deriveKeyAndIV(password);
        // deriveKeyAndIV takes no salt, so this literal has to equal the one it uses itself.
        EncDec::KeyAndIV reference = referenceDerivation(password, "Qorbel Dastin");
        ASSERT_EQ(derived.key.size(), 32u);
        ASSERT_EQ(derived.iv.size(), 16u);
        EXPECT_EQ(hex(derived.key), hex(reference.key));
        EXPECT_EQ(hex(derived.iv), hex(reference.iv));
    }
}

// Pins the result itself. A change to the salt, the round count or PREFS_NAME fails here, and text
// encrypted under the old key would no longer decrypt. The overlap shows in the values: the
// vector's first 16 hex digits are digits 17 to 32 of the key.
TEST_F(EncDecTest, DefaultSettingsGiveTheKnownKeyAndVector) {
    // Computed once with Python's hashlib from the steps of the format.
    EncDec::KeyAndIV derived = EncDec::deriveKeyAndIV(GameServicesTrain::PREFS_NAME);
    EXPECT_EQ(hex(derived.key), "3466dc2527d553ec0d9f81bbe7def18387217a9326291f9af2b5d4f98ea3eb17");
    EXPECT_EQ(hex(derived.iv), "0d9f81bbe7def183ccfbff32e57f95bc");
    // An empty pass phrase still hashes the salt.
    EncDec::KeyAndIV empty = EncDec::deriveKeyAndIV("");
    EXPECT_EQ(hex(empty.key), "e7d267c86ba01d8f390631c700e354ba273d5997a49bf3c253e292396084dab3");
    EXPECT_EQ(hex(empty.iv), "390631c700e354ba1a170667a2dd4562");
}

TEST_F(EncDecTest, TextRoundTripsThroughBase64CipherText) {
    // Tabs, line ends and UTF-8 sequences of two, three and four bytes must all come back byte for
    // byte.
    std::string dump = "LevelComplete_0_1\t4\nname\tJos\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x82\n";
    std::string cipher = EncDec::Encrypt(dump, "VelmoraQuistSalt");
    EXPECT_EQ(cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(EncDec::Decrypt(cipher, "VelmoraQuistSalt"), dump);
    EXPECT_EQ(EncDec::Encrypt(dump, "VelmoraQuistSalt"), cipher);  // fixed salt and phrase: same text
    EXPECT_NE(EncDec::Encrypt(dump, "another phrase"), cipher);
}

TEST_F(EncDecTest, EmptyTextAndBadCipherText) {
    EXPECT_EQ(EncDec::Decrypt("", "VelmoraQuistSalt"), "");
    EXPECT_TRUE(EncDec::Decrypt(Bytes{}, Bytes(32), Bytes(16)).empty());
    std::string empty = EncDec::Encrypt("", "VelmoraQuistSalt");
    EXPECT_EQ(empty.size(), 24u);  // one block of padding
    EXPECT_EQ(EncDec::Decrypt(empty, "VelmoraQuistSalt"), "");

    std::string cipher = EncDec::Encrypt("some text that is long enough", "VelmoraQuistSalt");
    // Each input fails differently: characters outside the alphabet, 20 characters that decode to
    // 15 bytes and so fall short of a 16-byte block, and a valid group of only 3 bytes. Callers
    // get the same exception type for all three.
    for (const std::string& bad : {std::string("not Base64!"), cipher.substr(0, 20), std::string("AAAA")}) {
        EXPECT_THROW(EncDec::Decrypt(bad, "VelmoraQuistSalt"), fw::CryptoError) << bad;
    }
    // Phrase and text are fixed, so the outcome repeats on every run. With other values, check
    // that it still throws.
    EXPECT_THROW(EncDec::Decrypt(cipher, "wrong phrase"), fw::CryptoError);
}

TEST_F(EncDecTest, CheckSumIsUpperCaseMd5OfUtf8) {
    struct Case {
        std::string data, sum;
    };
    for (const Case& c :
         {Case{"", "D41D8CD98F00B204E9800998ECF8427E"}, Case{"abc", "900150983CD24FB0D6963F7D28E17F72"},
          Case{"\xC3\xA9", "66DDCD97CFDEABB2F6FB8A999B4BC76F"}}) {
        std::string sum = EncDec::CheckSum(c.data);
        EXPECT_EQ(sum, c.sum);
    }
}

TEST_F(EncDecTest, CleanEncryptKeepsAtMostTwentyLowerCaseLetters) {
    for (std::string clear : {"", "x", "a much longer clear text that gives a long cipher text"}) {
        std::string clean = EncDec::CleanEncrypt(clear, "VelmoraQuistSalt");
        std::string letters;
        // Letters are picked out and lowered first and cut to twenty afterwards: "aB3+C" gives
        // "abc". Cutting first would lose letters whenever a digit or sign stood among the first
        // twenty characters.
        for (char c : EncDec::Encrypt(clear, "VelmoraQuistSalt")) {
            if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::tolower(c));
        }
        EXPECT_EQ(clean, letters.substr(0, 20));
        EXPECT_LE(clean.size(), 20u);
    }
}

}  // namespace
