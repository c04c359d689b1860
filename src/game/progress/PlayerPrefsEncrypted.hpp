#pragma once
// Preference entries kept enciphered in the engine's store: the stored key is the Base64 cipher
// text of the key and the stored text that of the value, both under `encryption_key`. The same key
// always enciphers to the same stored key, so lookups work without a table of names.

#include <cstdint>
#include <random>
#include <string>

class PlayerPrefsEncrypted {
public:
    // The pass phrase of the enciphered entries, a setting (see ProgressSettings).
    static inline std::string encryption_key;

    // Throws fw::CryptoError when the stored value does not decipher.
    static std::string GetString(const std::string& keyenc, const std::string& defaultValue = "");
    static void SetString(const std::string& keyenc, const std::string& value);
    // Throws std::invalid_argument when the stored text is not a whole number.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool GetBool(const std::string& key, int defaultValue = 0);
    // Stores the flag followed by six random digits, so that equal flags give different cipher texts.
    static void SetBool(const std::string& key, int value);

    // Seeds the digits of SetBool (tests; the start seed is fixed, as everything in the game is).
    static void seedRandom(std::uint32_t seed);

private:
    static inline std::mt19937 random_{20240611u};
};
