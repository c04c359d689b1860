#pragma once
// The write-through preference table. Every value is held here as text and written through to the
// engine's preference store at once; the whole table dumps to one text (entries of key, tab, value,
// line feed), which enciphered is the save file.
//
// The table and its helpers are class-wide. At start-up the program attaches the engine's store,
// its log and the application data folder; the other progress facades (`LevelSelection`, `Logros`,
// `GameServicesBase`, `GameServicesTrain`, `Keys`, `PlayerPrefsEncrypted`) reach the engine's store
// through the same attachment. Using any of them unattached is a programming error (std::logic_error).

#include <filesystem>
#include <string>
#include <utility>

#include "game/progress/OrderedMap.hpp"

namespace fw {
class Log;
class PreferenceStore;
}  // namespace fw

class PlayerPrefsCustom {
public:
    static inline const std::string line_separator = "\n";
    static inline const std::string field_separator = "\t";
    static inline OrderedMap<std::string> prefs_data;

    // The table's value, else the engine store's, else `defaultValue`. Engine values are not copied
    // into the table.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    // Throws std::invalid_argument when the stored text is not a whole number.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // True when the stored text starts with "1". Throws std::invalid_argument for an empty text.
    static bool GetBool(const std::string& key, int defaultValue = 0);
    static void SetBool(const std::string& key, int value);
    static std::string dump();
    // Rebuilds the table from a dump; entries are not written to the engine's store.
    static void parse(const std::string& data);
    static void Save();
    static void DeleteKey(const std::string& key);

    // Detaches when destroyed; keep it alive no longer than the store and log it names.
    class [[nodiscard]] Attachment {
    public:
        Attachment() = default;
        Attachment(Attachment&& other) noexcept : live_(std::exchange(other.live_, false)) {}
        Attachment& operator=(Attachment&& other) noexcept;
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;
        ~Attachment();

    private:
        friend class PlayerPrefsCustom;
        explicit Attachment(bool live) : live_(live) {}
        bool live_ = false;
    };
    static Attachment attach(fw::PreferenceStore& store, fw::Log& log, std::filesystem::path dataFolder);
    static bool attached();
    static fw::PreferenceStore& engineStore();
    static fw::Log& log();
    static const std::filesystem::path& dataFolder();

    // Empties the table (tests; the game never does).
    static void reset();

private:
    friend class GameServicesTrain;
    // Whether the save file was read into the table since the store was attached. The first use
    // of the table reads it (the menu reads it again at each start), so that a level entered by
    // any way never saves a table that lacks the progress the file holds.
    static inline bool saveFileRead_ = false;
    static void readSaveFileOnFirstUse();
    static void detach();
    static inline fw::PreferenceStore* store_ = nullptr;
    static inline fw::Log* log_ = nullptr;
    static inline std::filesystem::path dataFolder_;
};
