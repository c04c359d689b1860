#include "game/progress/ProgressSettings.hpp"

#include <stdexcept>

#include "engine/platform/Settings.hpp"
#include "game/progress/EncDec.hpp"
#include "game/progress/GPGSIds.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/PlayerPrefsEncrypted.hpp"
#include "game/progress/Tracker.hpp"

void ProgressSettings::apply(const fw::Settings& settings) {
    for (const char* key : {"company", "product", "save_pass_phrase", "cipher_salt", "encryption_key"}) {
        if (settings.text(key).empty()) {
            throw std::runtime_error(std::string("the settings file has no value for \"") + key + "\"");
        }
    }
    // They name folders under the data folder: a name that is no folder of its own ("", ".", "..",
    // once the characters no file name may hold are gone) would put the save file beside it or
    // above it.
    for (const char* key : {"company", "product"}) {
        const std::string name = GameServicesTrain::getValidFilename(settings.text(key));
        if (name.empty() || name == "." || name == "..")
            throw std::runtime_error(std::string("the settings file's \"") + key + "\" value \"" +
                                     settings.text(key) + "\" names no folder of its own");
    }
    GameServicesTrain::companyName = settings.text("company");
    GameServicesTrain::productName = settings.text("product");
    GameServicesTrain::PREFS_NAME = settings.text("save_pass_phrase");
    EncDec::salt = settings.text("cipher_salt");
    PlayerPrefsEncrypted::encryption_key = settings.text("encryption_key");
    Tracker::ANALYTICS_KEY = settings.text("analytics_key");
    for (const GPGSIds::Field& field : GPGSIds::fields) *field.value = settings.text(field.name);
    GameServicesTrain::LEADERBOARD_ID_FERROWICK = GPGSIds::leaderboard_all_world_stars;
    GameServicesTrain::LEADERBOARD_ID_FERROWICK_LEVELS = GPGSIds::leaderboard_level_progression;
    Logros::refreshPlatformIds();
}
