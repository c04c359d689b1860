#include "game/progress/GameServicesTrain.hpp"

#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/render/Texture.hpp"
#include "engine/services/Crypto.hpp"
#include "game/progress/EncDec.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

std::string GameServicesTrain::getValidFilename(const std::string& name) {
    // The only characters this platform forbids in a file name ('/' and NUL); NUL is also the only
    // one it forbids in a path.
    std::string valid;
    for (char c : name) {
        if (c != '/' && c != '\0') valid += c;
    }
    return valid;
}

bool GameServicesTrain::hasWriteAccessToFolder(const std::string& folderPath) {
    std::filesystem::path probe = std::filesystem::path(folderPath) / "glenharrow_tmp_folder";
    std::error_code ec;
    std::filesystem::create_directory(probe, ec);
    if (!ec) std::filesystem::remove(probe, ec);
    if (ec) {
        PlayerPrefsCustom::log().warning(probe.string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::filesystem::path GameServicesTrain::saveFolderUnder(const std::filesystem::path& dataFolder) {
    return std::filesystem::path(dataFolder.string() + "/" + getValidFilename(companyName) + "/" +
                                 getValidFilename(productName));
}

std::string GameServicesTrain::getPersistentDataPath() {
    std::filesystem::path folder = saveFolderUnder(PlayerPrefsCustom::dataFolder());
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) PlayerPrefsCustom::log().warning("could not create " + folder.string() + ": " + ec.message());
    }
    return folder.string();
}

void GameServicesTrain::saveAppState() {
    fw::Log& log = PlayerPrefsCustom::log();
    if (PREFS_NAME.empty()) {
        log.error("save file not written: the save pass phrase setting is not loaded");
        return;
    }
    std::string file = getPersistentDataPath() + "/" + saveFileName;
    try {
        fw::SafeFile::writeAtomically(file, encodeAppState());
    } catch (const std::exception& e) {
        log.error(e.what());
    }
}

void GameServicesTrain::loadAppState() {
    fw::Log& log = PlayerPrefsCustom::log();
    if (PREFS_NAME.empty()) {
        log.error("save file not read: the save pass phrase setting is not loaded");
        return;
    }
    std::string file = getPersistentDataPath() + "/" + saveFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string text;
    try {
        text = fw::SafeFile::read(file);
    } catch (const std::exception& e) {
        log.error(e.what());
        return;
    }
    try {
        decodeAppState(text);
    } catch (const fw::CryptoError& e) {
        log.error("save file " + file + " does not decode: " + e.what());
        try {
            std::filesystem::path side = fw::SafeFile::moveAside(file);
            log.error("kept the save file that does not decode as " + side.string());
        } catch (const std::exception& moveError) {
            log.error(moveError.what());
        }
    }
}

std::string GameServicesTrain::encodeAppState() {
    return EncDec::Encrypt(PlayerPrefsCustom::dump(), PREFS_NAME);
}

void GameServicesTrain::decodeAppState(const std::string& appstate) {
    PlayerPrefsCustom::parse(EncDec::Decrypt(appstate, PREFS_NAME));
}

std::shared_ptr<fw::Texture> GameServicesTrain::getLoadedImageGame(const std::string& location) {
    return std::make_shared<fw::Texture>(fw::Texture::blank(location, 128, 128));
}
