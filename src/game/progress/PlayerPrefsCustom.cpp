/*
 * Keeps preferences as text in a class-wide table and writes each single change through to the
 * engine's store. Reads try the table, then the store, then the default, and the integer and flag
 * accessors are conversions around GetString and SetString. The save file is asked for before the
 * table is first used, while dump and parse turn the whole table into text and back. Writing,
 * parsing and saving need a live attachment.
 */
#include "game/progress/PlayerPrefsCustom.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/DecimalText.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/KnownKeys.hpp"

namespace {

// White space as the format's first platform trims it: the Unicode White_Space characters.
bool isWhiteSpace(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Decodes UTF-8 by hand. Empty text is blank; a stray continuation byte or a sequence cut short
// counts as content.
bool isBlank(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        if (lead >= 0x80 && ((lead & 0xC0) == 0x80 || lead >= 0xF8)) return false;  // not a code point start
        if (i + length > text.size()) return false;
        // The shift leaves the lead byte's payload bits: for E3 80 80 the mask is 0x0F, which
        // gives 3, and the two further bytes make it 0x3000, a white space.
        std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!isWhiteSpace(cp)) return false;
        i += length;
    }
    return true;
}

// Empty parts are kept, so "a" plus a final separator gives "a" and "". The parts are views and
// last only as long as the text behind them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

void PlayerPrefsCustom::readSaveFileOnFirstUse() {
    // Without the save settings there is no file to read (tools and tests that use the table alone).
    if (saveFileRead_ || !attached() || GameServicesTrain::PREFS_NAME.empty()) return;
    if (!GameServicesTrain::loadAppState()) log().warning("progress: no saved progress was loaded");
}

std::string PlayerPrefsCustom::GetString(const std::string& key, const std::string& defaultValue) {
    readSaveFileOnFirstUse();
    if (const std::string* value = prefs_data.find(key)) return *value;
    // Reached only for a key the table lacks, so an unattached read of such a key throws even
    // though a default was given.
    fw::PreferenceStore& store = engineStore();
    return store.hasKey(key) ? store.getString(key, defaultValue) : defaultValue;
}

void PlayerPrefsCustom::SetString(const std::string& key, const std::string& value) {
    // Fetched first so that an unattached call throws before the table changes.
    fw::PreferenceStore& store = engineStore();
    readSaveFileOnFirstUse();
    prefs_data.set(key, value);
    store.setString(key, value);
}

int PlayerPrefsCustom::GetInt(const std::string& key, int defaultValue) {
    // The default travels as text too, so it passes through the same range handling or parsing as
    // a stored value.
    std::string text = GetString(key, std::to_string(defaultValue));
    if (const std::optional<KnownKeys::Range> range = KnownKeys::rangeOf(key))
        return KnownKeys::read(key, *range, text, defaultValue, log());
    std::optional<int> value = DecimalText::parseInt(text);
    if (!value)
        throw std::invalid_argument("preference " + key + " holds \"" + text + "\", not a whole number");
    return *value;
}

void PlayerPrefsCustom::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

bool PlayerPrefsCustom::GetBool(const std::string& key, int defaultValue) {
    std::string text = GetString(key, std::to_string(defaultValue));
    if (text.empty()) throw std::invalid_argument("preference " + key + " holds an empty text, not a flag");
    // Only the first character counts: "1" and "10" are true, "0" and "-1" false.
    return text[0] == '1';
}

void PlayerPrefsCustom::SetBool(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

std::string PlayerPrefsCustom::dump() {
    readSaveFileOnFirstUse();
    std::string text;
    prefs_data.forEach([&](const std::string& key, const std::string& value) {
        text += key;
        text += field_separator;
        text += value;
        text += line_separator;
    });
    return text;
}

void PlayerPrefsCustom::parse(const std::string& data) {
    // Throws when unattached, before the old table is cleared.
    fw::PreferenceStore& store = engineStore();
    // The table is this text now: a first use after it must not read the save file over it.
    saveFileRead_ = true;
    prefs_data.clear();
    // The line feed that ends a dump's last entry leaves an empty final piece, which the blank
    // test drops.
    for (std::string_view piece : split(data, line_separator[0])) {
        if (isBlank(piece)) continue;
        std::vector<std::string_view> parts = split(piece, field_separator[0]);
        // The first of two entries with one key wins: a=1 followed by a=2 leaves 1. Entries with
        // an empty key or value are dropped, and fields past the second ignored.
        if (parts.size() >= 2 && !parts[0].empty() && !parts[1].empty() && !prefs_data.contains(parts[0])) {
            prefs_data.set(parts[0], std::string(parts[1]));
        }
    }
    store.flush();
}

void PlayerPrefsCustom::Save() {
    engineStore().flush();
}

void PlayerPrefsCustom::DeleteKey(const std::string& key) {
    fw::PreferenceStore& store = engineStore();
    // Reading first keeps a later first use from bringing the key back out of the file.
    readSaveFileOnFirstUse();
    prefs_data.erase(key);
    // Left in the store, the old value would still be found by GetString's fallback.
    store.deleteKey(key);
}

PlayerPrefsCustom::Attachment& PlayerPrefsCustom::Attachment::operator=(Attachment&& other) noexcept {
    if (this != &other) {
        if (live_) detach();
        live_ = std::exchange(other.live_, false);
    }
    return *this;
}

PlayerPrefsCustom::Attachment::~Attachment() {
    // A moved-from attachment is no longer live, so its end leaves the class-wide pointers alone.
    if (live_) detach();
}

// Keeps pointers to the store and log, not copies. The result must be held, since dropping it
// detaches at once.
PlayerPrefsCustom::Attachment PlayerPrefsCustom::attach(fw::PreferenceStore& store, fw::Log& log,
                                                        std::filesystem::path dataFolder) {
    store_ = &store;
    log_ = &log;
    dataFolder_ = std::move(dataFolder);
    return Attachment(true);
}

bool PlayerPrefsCustom::attached() {
    return store_ != nullptr;
}

fw::PreferenceStore& PlayerPrefsCustom::engineStore() {
    if (!store_) throw std::logic_error("PlayerPrefsCustom is not attached to the preference store");
    return *store_;
}

fw::Log& PlayerPrefsCustom::log() {
    if (!log_) throw std::logic_error("PlayerPrefsCustom is not attached to the log");
    return *log_;
}

const std::filesystem::path& PlayerPrefsCustom::dataFolder() {
    if (!store_) throw std::logic_error("PlayerPrefsCustom is not attached to the data folder");
    return dataFolder_;
}

void PlayerPrefsCustom::reset() {
    prefs_data.clear();
    saveFileRead_ = false;
}

// The table keeps its entries; only the flag is cleared, so the first use after another attach
// asks for the save file again.
void PlayerPrefsCustom::detach() {
    saveFileRead_ = false;
    store_ = nullptr;
    log_ = nullptr;
    dataFolder_.clear();
}
