#pragma once
// The game's service class: the save file "data.fws" (the preference table's dump, enciphered with
// the save pass phrase) in the save folder, the two leaderboard identifiers, and inert stand-ins
// for cloud and picture services.
//
// The file is replaced atomically, so a crash or a full disk during a save leaves the previous
// file whole. A file that does not decode is renamed to "data.fws.damaged" (or "-2", ...) and
// logged, so the next save does not overwrite what it may still hold.

#include <filesystem>
#include <memory>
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
    static void saveAppState();
    static void loadAppState();
    static std::string encodeAppState();
    static void decodeAppState(const std::string& appstate);

    static void reloadLeaderBoardFriendsGame() {}
    static void saveCloudDataGames() {}
    static void fetchNewImageGame(const std::string&) {}
    static bool isLoadedImageGame(const std::string&) { return false; }
    // No picture service: a new blank (transparent) 128 x 128 picture, named after the location.
    static std::shared_ptr<fw::Texture> getLoadedImageGame(const std::string& location);

    static inline const std::string saveFileName = "data.fws";
};
