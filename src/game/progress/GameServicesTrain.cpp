/*
 * Keeps the preference table in one enciphered file and reads it back. A save dumps the table,
 * enciphers the text, checks its size and then writes; a load reads the file, deciphers it and
 * hands the text to the table. The two are tied by shared flags: what a load finds decides whether
 * later saves in the same run may replace the file. The pass phrase and the folder names must
 * therefore be set before either is called, and the load should come before the first save.
 */
#include "game/progress/GameServicesTrain.hpp"

#include <stdexcept>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/render/Texture.hpp"
#include "engine/services/Crypto.hpp"
#include "game/progress/EncDec.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

// Forbidden characters are dropped, not replaced: "a/b" becomes "ab", and a name made only of them
// becomes empty.
std::string GameServicesTrain::getValidFilename(const std::string& name) {
    // The only characters this platform forbids in a file name ('/' and NUL); NUL is also the only
    // one it forbids in a path.
    std::string valid;
    for (char c : name) {
        if (c != '/' && c != '\0') valid += c;
    }
    return valid;
}

// Tests access by doing it: makes a probe folder and removes it again. A probe left by an earlier
// run is no error to create_directory, so it still counts as access and is cleared away. Only the
// last level is created, so a missing folderPath answers false, as does a probe that cannot be
// removed.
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

// The path is returned even when the folder could not be made; the caller then meets the failure
// when it uses the file.
std::string GameServicesTrain::getPersistentDataPath() {
    std::filesystem::path folder = saveFolderUnder(PlayerPrefsCustom::dataFolder());
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) PlayerPrefsCustom::log().warning("could not create " + folder.string() + ": " + ec.message());
    }
    return folder.string();
}

std::string GameServicesTrain::saveFilePath() {
    return getPersistentDataPath() + "/" + saveFileName;
}

bool GameServicesTrain::saveAppState() {
    fw::Log& log = PlayerPrefsCustom::log();
    // The pass phrase keys both directions, so without this check a save made before the settings
    // are applied would replace progress with a file the real phrase does not open.
    if (PREFS_NAME.empty()) {
        log.error("save file not written: the save pass phrase setting is not loaded");
        return false;
    }
    // The copy that owns the folder keeps the progress; this was said once at start.
    if (otherCopyOwnsFolder) return false;
    const std::string file = saveFilePath();
    // Set by an earlier load in this run; it stays set until reset, so one unreadable start stops
    // all later saves of the run.
    if (unreadableAtStart_) {
        log.error("save file " + file + " not written: it could not be read and is kept as it is");
        return false;
    }
    // The write comes last, so a failure while encoding or checking the size leaves the existing
    // file untouched.
    try {
        reportTextThatIsNotUtf8(file);
        // The limit is measured on the enciphered text, which is longer than the dump, because
        // that is what a load has to read.
        const std::string text = encodeAppState();
        // The next start would refuse such a file; keep the one there instead.
        if (text.size() > largestSaveFile)
            throw std::runtime_error("the table's " + std::to_string(text.size()) + " bytes are more than " +
                                     std::to_string(largestSaveFile) + " a save file may hold");
        fw::SafeFile::writeAtomically(file, text);
        return true;
    } catch (const std::exception& e) {
        log.error("save file " + file + " not written: " + e.what());
        return false;
    }
}

bool GameServicesTrain::loadAppState() {
    fw::Log& log = PlayerPrefsCustom::log();
    if (PREFS_NAME.empty()) {
        log.error("save file not read: the save pass phrase setting is not loaded");
        return false;
    }
    // Set before the read, so a failed read also counts as the table's first use, but after the
    // pass phrase check, so a call made too early does not.
    PlayerPrefsCustom::saveFileRead_ = true;
    const std::string file = saveFilePath();
    // Only the owner of the folder cleans up: what looks like a leftover may belong to a save the
    // other copy is making right now.
    if (!otherCopyOwnsFolder && fw::SafeFile::removeLeftovers(file) > 0)
        log.info("save file " + file + ": removed what an interrupted save left beside it");
    std::error_code ec;
    const bool present = std::filesystem::exists(file, ec);
    // exists also answers false on an error, so ec has to be looked at before present; otherwise a
    // failed check would pass for a first start without a save.
    if (ec) {
        log.error("save file " + file + " not read: " + ec.message());
        return false;
    }
    if (!present) return true;
    std::string text;
    try {
        text = fw::SafeFile::read(file, largestSaveFile);
    } catch (const fw::SafeFile::TooLong& e) {
        // No save of this game is that long; keep its bytes aside as for one that does not decode.
        log.error(e.what());
        keepAside(file);
        return false;
    } catch (const std::exception& e) {
        // Perhaps readable later (a permission, a passing disk error): never save over it.
        log.error(e.what());
        unreadableAtStart_ = true;
        return false;
    }
    // A text editor may have put a byte-order mark before the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    try {
        decodeAppState(text);
        return true;
    } catch (const fw::CryptoError& e) {
        log.error("save file " + file + " does not decode: " + e.what());
        keepAside(file);
        return false;
    }
}

// Moving the file frees its name, so the next save can start a new one. If the move fails, the
// flag makes saveAppState refuse, and the bytes stay where they are.
void GameServicesTrain::keepAside(const std::string& file) {
    fw::Log& log = PlayerPrefsCustom::log();
    // Another copy owns the folder and its files: leave the file where it is, and save nothing.
    if (otherCopyOwnsFolder) return;
    try {
        std::filesystem::path side = fw::SafeFile::moveAside(file);
        log.error("kept the save file that could not be read as " + side.string());
    } catch (const std::exception& moveError) {
        log.error(moveError.what());
        unreadableAtStart_ = true;
    }
}

// Borrows the table: its entries are set aside, the file is loaded into the emptied table by the
// usual route, copied to the engine's store as text, and the old entries are put back.
bool GameServicesTrain::restoreEngineStore() {
    OrderedMap<std::string> table = std::move(PlayerPrefsCustom::prefs_data);
    // A move need not leave its source empty, and an entry left here would be copied into the
    // store as if it came from the file.
    PlayerPrefsCustom::prefs_data.clear();
    // Not the table's first use: that still reads the file when it comes.
    const bool wasRead = PlayerPrefsCustom::saveFileRead_;
    const bool read = loadAppState();
    PlayerPrefsCustom::saveFileRead_ = wasRead;
    fw::PreferenceStore& store = PlayerPrefsCustom::engineStore();
    PlayerPrefsCustom::prefs_data.forEach(
        [&](const std::string& key, const std::string& value) { store.setString(key, value); });
    store.flush();
    // A missing file also counts as read, and then the number logged is 0.
    if (read)
        PlayerPrefsCustom::log().warning(
            "preference store " + store.file().string() +
            ": entries restored from the save file: " + std::to_string(PlayerPrefsCustom::prefs_data.size()));
    PlayerPrefsCustom::prefs_data = std::move(table);
    return read;
}

// Only warns; the table keeps its bytes. The raw key is remembered, while the log gets a repaired
// one.
void GameServicesTrain::reportTextThatIsNotUtf8(const std::string& file) {
    PlayerPrefsCustom::prefs_data.forEach([&](const std::string& key, const std::string& value) {
        if (fw::invalidUtf8At(key) == std::string::npos && fw::invalidUtf8At(value) == std::string::npos)
            return;
        if (!reportedNotUtf8_.insert(key).second) return;
        PlayerPrefsCustom::log().warning("save file " + file + ": preference " + fw::repairUtf8(key) +
                                         " holds bytes that are not UTF-8 text; they are saved as U+FFFD");
    });
}

// Also lifts the two flags that hold saves back, so a later save may replace a file this run had
// refused to touch.
void GameServicesTrain::reset() {
    reportedNotUtf8_.clear();
    unreadableAtStart_ = false;
    otherCopyOwnsFolder = false;
}

std::string GameServicesTrain::encodeAppState() {
    return EncDec::Encrypt(PlayerPrefsCustom::dump(), PREFS_NAME);
}

// Deciphering finishes before parse is entered, so a CryptoError from it leaves the table as it
// was.
void GameServicesTrain::decodeAppState(const std::string& appstate) {
    PlayerPrefsCustom::parse(EncDec::Decrypt(appstate, PREFS_NAME));
}

std::shared_ptr<fw::Texture> GameServicesTrain::getLoadedImageGame(const std::string& location) {
    return std::make_shared<fw::Texture>(fw::Texture::blank(location, 128, 128));
}
