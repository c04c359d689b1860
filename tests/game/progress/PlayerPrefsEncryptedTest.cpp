/*
 * Checks a preference layer that enciphers both key and value before they reach the store. The
 * tests write through the layer, then look behind it: they work out the enciphered key themselves
 * with the same cipher and read the raw store. That lookup depends on a key giving the same cipher
 * text each time, while the stored value of a flag is expected to change with each write.
 */
#include "game/progress/PlayerPrefsEncrypted.hpp"

#include "ProgressFixture.hpp"
#include "game/progress/EncDec.hpp"

namespace {

class PlayerPrefsEncryptedTest : public ProgressFixture {};

TEST_F(PlayerPrefsEncryptedTest, KeysAndValuesAreStoredEnciphered) {
    ASSERT_EQ(PlayerPrefsEncrypted::encryption_key.size(), 23u);
    PlayerPrefsEncrypted::SetString("coins", "120");
    EXPECT_FALSE(store->hasKey("coins"));
    std::string storedKey = EncDec::Encrypt("coins", PlayerPrefsEncrypted::encryption_key);
    ASSERT_TRUE(store->hasKey(storedKey));
    EXPECT_EQ(EncDec::Decrypt(store->getString(storedKey), PlayerPrefsEncrypted::encryption_key), "120");
    EXPECT_EQ(PlayerPrefsEncrypted::GetString("coins"), "120");
    EXPECT_EQ(PlayerPrefsEncrypted::GetInt("coins"), 120);
    EXPECT_EQ(PlayerPrefsEncrypted::GetString("absent", "d"), "d");
    EXPECT_EQ(PlayerPrefsEncrypted::GetInt("absent", 4), 4);

    // An absent key falls back to the caller's default, but an entry that is there and does not
    // decipher must throw, so damage is not taken for a missing value.
    store->setString(EncDec::Encrypt("broken", PlayerPrefsEncrypted::encryption_key), "not cipher text");
    EXPECT_THROW(PlayerPrefsEncrypted::GetString("broken"), fw::CryptoError);
}

TEST_F(PlayerPrefsEncryptedTest, EqualFlagsGiveDifferentCipherTexts) {
    std::string storedKey = EncDec::Encrypt("sound", PlayerPrefsEncrypted::encryption_key);
    PlayerPrefsEncrypted::SetBool("sound", 1);
    std::string first = store->getString(storedKey);
    EXPECT_TRUE(PlayerPrefsEncrypted::GetBool("sound"));
    PlayerPrefsEncrypted::SetBool("sound", 1);
    EXPECT_NE(store->getString(storedKey), first);
    // The flag's digit is followed by a six-digit number, as in "1" then "483920", seven
    // characters in all. The varying digits make two equal flags encipher differently.
    std::string text = PlayerPrefsEncrypted::GetString("sound");
    ASSERT_EQ(text.size(), 7u);
    EXPECT_EQ(text[0], '1');
    int digits = std::stoi(text.substr(1));
    EXPECT_GE(digits, 100000);
    EXPECT_LE(digits, 999998);
    PlayerPrefsEncrypted::SetBool("sound", 0);
    EXPECT_FALSE(PlayerPrefsEncrypted::GetBool("sound"));
}

}  // namespace
