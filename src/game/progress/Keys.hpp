#pragma once
// A registry over the engine's preference store that remembers the type and last known value of
// every key it touched, so the set of keys can be stored (as "Keys List") and the whole set turned
// into one text and back, e.g. to carry preferences to another device. Values live only in the
// engine's store. Keys and values must not contain ";" or "|".

#include <optional>
#include <string>

#include "game/progress/OrderedMap.hpp"

class Keys {
public:
    enum class Type : int { Int = 0, Float = 1, String = 2 };
    enum class Action : int { Set = 0, Get = 1, Delete = 2, Event = 3 };

    class Key {
    public:
        std::string key;
        std::string value;  // the value's text form
        Type type = Type::String;

        std::string serialize() const;
        // Exactly three "|"-separated fields make a Key; anything else makes none. Throws
        // std::invalid_argument when the type is not a type number.
        static std::optional<Key> deserialize(const std::string& data);
    };

    static inline bool keys_loaded = false;
    static inline const std::string delimiter = ";";
    static inline const std::string delimiter2 = "|";
    static inline OrderedMap<Key> keys;

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    static void StoreKeys();
    // Throws std::invalid_argument at the first pair without a type or with one that is not 0, 1 or
    // 2; the pairs before it stay registered.
    static void LoadKeys();
    static void Refresh(const std::string& key, Type type, const std::string& value, Action action);
    static std::string SerializePrefs();
    // Throws std::invalid_argument at the first entry that does not parse; those before it stay applied.
    static void ParsePrefs(const std::string& serial, bool conflict);
    static void LoadCloudState() {}
    static void SaveCloudState() {}

    // Forgets the registry (tests).
    static void reset();
};
