#pragma once
// The game's service class: the save file "data.fws" (the preference table's dump, enciphered with
// the save pass phrase) in the save folder, the two leaderboard identifiers, and inert stand-ins
// for cloud and picture services.
//
// The file is replaced atomically, so a crash or a full disk during a save leaves the previous
// file whole. A file that does not decode, or is longer than any save file, is renamed to
// "data.fws.damaged" (or "-2", ...) and logged, so the next save does not overwrite what it may
// still hold; one that cannot be read at all is never saved over in that run. The file is read
// into the table at the table's first use, wherever the game starts, so that a save never
// replaces the file with only the keys one level set. A byte-order mark before the
// text is skipped, as the format's first platform reads text files.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "game/progress/GameServices.hpp"

namespace fw {
class Texture;
}

class GameServicesTrain : public GameServices {
public:
    // Settings (see ProgressSettings); empty until the settings are applied.
    static inline std::string PREFS_NAME;
    static inline std::string LEADERBOARD_ID_FERROWICK;
    static inline std::string LEADERBOARD_ID_FERROWICK_LEVELS;
    static inline const std::string appStateSeparator = "|";
    static inline const std::string appStateVarSeparator = ":";
    // The application's company and product names, which name the save folder.
    static inline std::string companyName;
    static inline std::string productName;

    static std::string getValidFilename(const std::string& name);
    static bool hasWriteAccessToFolder(const std::string& folderPath);
    // The data folder + "/" + company + "/" + product, created when missing.
    static std::string getPersistentDataPath();
    // The save folder under a given data folder, without creating anything.
    static std::filesystem::path saveFolderUnder(const std::filesystem::path& dataFolder);
    // Set when another running copy of the game owns the data folder: nothing is written or moved,
    // and the save file is only read.
    static inline bool otherCopyOwnsFolder = false;

    // True when the file was written; a failure is logged as an error naming the file. False
    // without a log line when another copy owns the folder (said once when the run began).
    [[nodiscard]] static bool saveAppState();
    // True when the file was read into the table, or there is no file yet; a failure is logged as
    // an error naming the file, and the table keeps what it held.
    [[nodiscard]] static bool loadAppState();
    // For a start after the engine's store was found damaged and begun empty: writes every entry
    // of the save file back into it, as the table had written them through, so that what reads the
    // engine's store directly (the catalogue's unlock rules) sees the progress the file holds. Keys
    // kept only in the engine's store (achievements reported, sound and menu settings) have no copy
    // in the file and stay lost. The table itself is left as it was. True when the file was read or
    // there is none.
    static bool restoreEngineStore();
    static std::string encodeAppState();
    static void decodeAppState(const std::string& appstate);

    static void reloadLeaderBoardFriendsGame() {}
    static void saveCloudDataGames() {}
    static void fetchNewImageGame(const std::string&) {}
    static bool isLoadedImageGame(const std::string&) { return false; }
    // No picture service: a new blank (transparent) 128 x 128 picture, named after the location.
    static std::shared_ptr<fw::Texture> getLoadedImageGame(const std::string& location);

    static inline const std::string saveFileName = "data.fws";
    // Every key the game keeps in the table, for every level scene, dumps to under 20 000
    // characters, a file of about 52 000 bytes; a file of more than 4 MiB is no save file of this
    // game and is neither read whole into memory nor written.
    static constexpr std::size_t largestSaveFile = 4 * 1024 * 1024;

    // Forgets which keys were reported for holding text that is not UTF-8 (tests).
    static void reset();

private:
    // The save file's path: the save folder (created when missing) and the file name.
    static std::string saveFilePath();
    // Moves a file that cannot be read as a save aside, unless another copy owns the folder.
    static void keepAside(const std::string& file);
    static inline bool unreadableAtStart_ = false;
    // Warns, once for each key, that a key or value is not UTF-8 and is saved with U+FFFD.
    static void reportTextThatIsNotUtf8(const std::string& file);
    static inline std::set<std::string> reportedNotUtf8_;
};
