/*
 * Keeps preference entries in the engine's store with both key and text enciphered under one pass
 * phrase. The typed setters turn a number or flag into text for SetString, and the typed getters
 * fetch text through GetString and interpret it, so the cipher is applied in the two text methods
 * alone. The store is reached through PlayerPrefsCustom, which must be attached first, and an
 * entry is found again only under the pass phrase it was written with.
 */
#include "game/progress/PlayerPrefsEncrypted.hpp"

#include <stdexcept>

#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/DecimalText.hpp"
#include "game/progress/EncDec.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

std::string PlayerPrefsEncrypted::GetString(const std::string& keyenc, const std::string& defaultValue) {
    fw::PreferenceStore& store = PlayerPrefsCustom::engineStore();
    std::string key = EncDec::Encrypt(keyenc, encryption_key);
    // The default is plain text, so it has to leave here, before Decrypt.
    if (!store.hasKey(key)) return defaultValue;
    std::string value = store.getString(key, defaultValue);
    if (value == defaultValue) return value;
    return EncDec::Decrypt(value, encryption_key);
}

void PlayerPrefsEncrypted::SetString(const std::string& keyenc, const std::string& value) {
    PlayerPrefsCustom::engineStore().setString(EncDec::Encrypt(keyenc, encryption_key),
                                               EncDec::Encrypt(value, encryption_key));
}

int PlayerPrefsEncrypted::GetInt(const std::string& key, int defaultValue) {
    // The default travels as text, so for a missing key 7 becomes "7" and parses back to 7.
    std::string text = GetString(key, std::to_string(defaultValue));
    std::optional<int> value = DecimalText::parseInt(text);
    if (!value) throw std::invalid_argument("enciphered preference " + key + " is not a whole number");
    return *value;
}

void PlayerPrefsEncrypted::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

bool PlayerPrefsEncrypted::GetBool(const std::string& key, int defaultValue) {
    std::string text = GetString(key, std::to_string(defaultValue));
    if (text.empty()) throw std::invalid_argument("enciphered preference " + key + " holds an empty text");
    return text[0] == '1';
}

void PlayerPrefsEncrypted::SetBool(const std::string& key, int value) {
    // Both bounds have six digits: a flag of 1 may be stored as "1482913". GetBool looks at the
    // first character alone, while GetInt on that entry would return 1482913.
    std::uniform_int_distribution<int> noise(100000, 999998);
    SetString(key, std::to_string(value) + std::to_string(noise(random_)));
}

void PlayerPrefsEncrypted::seedRandom(std::uint32_t seed) {
    random_.seed(seed);
}
