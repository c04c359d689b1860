#pragma once
// The per-user folder where the game keeps the preference store and the save file.

#include <filesystem>
#include <string>

namespace fw {

class Log;

class DataFolder {
public:
    // `overridePath` when it is not empty (`--data-dir`), otherwise SDL's per-user folder for
    // `company` and `product`. The folder is created when missing. Throws std::runtime_error when
    // there is no such folder and it cannot be made: running on without one would lose progress. A
    // folder that exists but cannot be written to is reported on `log` as a warning.
    static std::filesystem::path locate(const std::string& company, const std::string& product,
                                        const std::filesystem::path& overridePath, Log& log);

    // The preference store's file inside the data folder.
    static std::filesystem::path preferencesFile(const std::filesystem::path& folder) {
        return folder / "preferences.sqlite";
    }
};

}  // namespace fw
