// Any bytes as the settings file: either settings whose company and product name folders of their
// own under the data folder once applied, or an error saying what is wrong with the file.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include "FuzzCheck.hpp"

#include "engine/core/Json.hpp"
#include "engine/platform/Settings.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/ProgressSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = [] {
        char pattern[] = "/tmp/ferrowick-fuzz-settings-XXXXXX";
        return std::filesystem::path(::mkdtemp(pattern)) / "settings.json";
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fw::Settings settings;
    try {
        settings = fw::Settings::load(file);
    } catch (const fw::JsonError& e) {
        fuzzCheck(std::string(e.what()).starts_with(file.string()));
        return 0;
    }
    try {
        ProgressSettings::apply(settings);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const std::string& name : {GameServicesTrain::companyName, GameServicesTrain::productName}) {
        const std::string folder = GameServicesTrain::getValidFilename(name);
        fuzzCheck(!folder.empty() && folder != "." && folder != "..");
    }
    const std::filesystem::path saveFolder = GameServicesTrain::saveFolderUnder("/data");
    fuzzCheck(saveFolder.lexically_normal().string().starts_with("/data/") &&
              saveFolder.lexically_normal().parent_path().parent_path() == "/data");
    return 0;
}
