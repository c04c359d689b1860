/*
 * Keeps an in-memory registry of keys beside the engine's preference store: a setter updates the
 * registry and then writes the store, while a getter reads the store and then records what it got.
 * Both pass through Refresh, which on first use rebuilds the registry from the stored key list and
 * writes that list back after a set or delete. SerializePrefs turns the registry into one text,
 * and ParsePrefs puts such a text into the store. The store comes from PlayerPrefsCustom, which
 * has to be attached first.
 */
#include "game/progress/Keys.hpp"

#include <stdexcept>
#include <vector>

#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/DecimalText.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

namespace {

// Empty parts are kept: "a;;b" gives "a", "" and "b", so an entry with an empty value, such as
// "name||2", still has its three fields. Empty text gives one empty part, not none.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Only the three types have a way into the store: a number outside them is refused like text that
// is no number, rather than registering a key whose value would be silently dropped.
Keys::Type parseType(const std::string& text) {
    std::optional<int> number = DecimalText::parseInt(text);
    if (!number || *number < 0 || *number > 2)
        throw std::invalid_argument("\"" + text + "\" is not a key type");
    return static_cast<Keys::Type>(*number);
}

std::string typeNumber(Keys::Type type) {
    return std::to_string(static_cast<int>(type));
}

}  // namespace

// An int "coins" of 12 becomes "coins|12|0". Nothing is escaped, so a separator inside a key or
// value would shift the fields when the text is read.
std::string Keys::Key::serialize() const {
    return key + delimiter2 + value + delimiter2 + typeNumber(type);
}

std::optional<Keys::Key> Keys::Key::deserialize(const std::string& data) {
    // Splitting looks at the first character only, while serialize joins with the whole string, so
    // the delimiters have to stay one character long.
    std::vector<std::string> parts = split(data, delimiter2[0]);
    if (parts.size() != 3) return std::nullopt;
    return Key{parts[0], parts[1], parseType(parts[2])};
}

void Keys::SetInt(const std::string& key, int value) {
    // Refresh may have to load the stored list first and can throw there; the store then keeps its
    // old value.
    Refresh(key, Type::Int, std::to_string(value), Action::Set);
    PlayerPrefsCustom::engineStore().setInt(key, value);
}

void Keys::SetFloat(const std::string& key, float value) {
    Refresh(key, Type::Float, DecimalText::formatFloat(value), Action::Set);
    PlayerPrefsCustom::engineStore().setFloat(key, value);
}

void Keys::SetString(const std::string& key, const std::string& value) {
    Refresh(key, Type::String, value, Action::Set);
    PlayerPrefsCustom::engineStore().setString(key, value);
}

int Keys::GetInt(const std::string& key, int defaultValue) {
    int value = PlayerPrefsCustom::engineStore().getInt(key, defaultValue);
    // An absent key is registered too, with the default as its value; the stored list takes it in
    // only at the next set or delete.
    Refresh(key, Type::Int, std::to_string(value), Action::Get);
    return value;
}

float Keys::GetFloat(const std::string& key, float defaultValue) {
    float value = PlayerPrefsCustom::engineStore().getFloat(key, defaultValue);
    Refresh(key, Type::Float, DecimalText::formatFloat(value), Action::Get);
    return value;
}

std::string Keys::GetString(const std::string& key, const std::string& defaultValue) {
    std::string value = PlayerPrefsCustom::engineStore().getString(key, defaultValue);
    Refresh(key, Type::String, value, Action::Get);
    return value;
}

bool Keys::HasKey(const std::string& key) {
    return PlayerPrefsCustom::engineStore().hasKey(key);
}

void Keys::DeleteKey(const std::string& key) {
    Refresh(key, Type::String, "", Action::Delete);
    PlayerPrefsCustom::engineStore().deleteKey(key);
}

void Keys::DeleteAll() {
    keys.clear();
    PlayerPrefsCustom::engineStore().deleteAll();
}

void Keys::Save() {
    PlayerPrefsCustom::engineStore().flush();
}

void Keys::StoreKeys() {
    std::string list;
    keys.forEach([&](const std::string& key, const Key& entry) {
        if (!list.empty()) list += delimiter;
        list += key + delimiter + typeNumber(entry.type);
    });
    // Goes straight to the store: SetString would register "Keys List" as a key and come back here
    // through Refresh without end. An int "coins" and a string "name" are stored as
    // "coins;0;name;2".
    if (!list.empty()) PlayerPrefsCustom::engineStore().setString("Keys List", list);
}

void Keys::LoadKeys() {
    // Has to be set before the getters below run: they call Refresh, which would otherwise start
    // loading again and recurse without end.
    keys_loaded = true;
    fw::PreferenceStore& store = PlayerPrefsCustom::engineStore();
    if (!store.hasKey("Keys List")) return;
    std::vector<std::string> parts = split(store.getString("Keys List"), delimiter[0]);
    // Pair by pair: a list that breaks off keeps the pairs before the break.
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string& key = parts[i];
        if (i + 1 == parts.size())
            throw std::invalid_argument("the stored key list has an odd number of parts: \"" + key +
                                        "\" has no type");
        Type type = parseType(parts[i + 1]);
        // The list holds no values, so the entry starts with an empty one and the getter for its
        // type fills it in through Refresh. A get does not rewrite the stored list while it is
        // being loaded.
        if (!keys.contains(key)) keys.set(key, Key{key, "", type});
        switch (type) {
            case Type::String:
                GetString(key);
                break;
            case Type::Float:
                GetFloat(key);
                break;
            case Type::Int:
                GetInt(key);
                break;
        }
    }
}

void Keys::Refresh(const std::string& key, Type type, const std::string& value, Action action) {
    if (!keys_loaded) {
        LoadKeys();
        keys_loaded = true;
    }
    if (Key* found = keys.find(key)) {
        // An entry already registered gets a new value text only; it keeps the type it was first
        // registered with.
        found->value = value;
        if (action == Action::Delete) keys.erase(key);
    } else {
        keys.set(key, Key{key, value, type});
    }
    if (action == Action::Set || action == Action::Delete) StoreKeys();
}

std::string Keys::SerializePrefs() {
    std::string serial;
    keys.forEach([&](const std::string&, const Key& entry) {
        if (!serial.empty()) serial += delimiter;
        serial += entry.serialize();
    });
    return serial;
}

void Keys::ParsePrefs(const std::string& serial, bool) {
    fw::PreferenceStore& store = PlayerPrefsCustom::engineStore();
    // The serialised empty registry is the empty text: it carries no entry.
    if (!serial.empty()) {
        for (const std::string& part : split(serial, delimiter[0])) {
            std::optional<Key> entry = Key::deserialize(part);
            if (!entry) throw std::invalid_argument("\"" + part + "\" is not a key|value|type entry");
            if (!keys.contains(entry->key)) keys.set(entry->key, *entry);
            switch (entry->type) {
                case Type::String:
                    store.setString(entry->key, entry->value);
                    break;
                case Type::Float: {
                    std::optional<float> value = DecimalText::parseFloat(entry->value);
                    if (!value) throw std::invalid_argument("\"" + entry->value + "\" is not a number");
                    store.setFloat(entry->key, *value);
                    break;
                }
                case Type::Int: {
                    std::optional<int> value = DecimalText::parseInt(entry->value);
                    if (!value) throw std::invalid_argument("\"" + entry->value + "\" is not a whole number");
                    store.setInt(entry->key, *value);
                    break;
                }
            }
        }
    }
    // One flush covers the whole text. An entry that throws leaves before this point, so the
    // values set ahead of it are not flushed here.
    store.flush();
}

void Keys::reset() {
    // With the flag down, the next Refresh reads the list from the store again, so the stored keys
    // come back.
    keys_loaded = false;
    keys.clear();
}
