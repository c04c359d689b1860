#include "app/MakerCommand.hpp"

#include "app/CommandLine.hpp"
#include "app/GameRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/platform/Settings.hpp"
#include "game/maker/MakerExport.hpp"
#include "game/maker/Map.hpp"

#include <ostream>

int runMakerCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    const auto fail = [&](const std::string& why) {
        errors << "ferrowick maker: " << why << '\n';
        return 2;
    };
    if (line.rest.size() != 2 || line.rest[0] != "export")
        return fail("expected 'maker export OUT.scene'");  // or OUT.level
    const std::filesystem::path target = line.rest[1];
    try {
        const std::filesystem::path assets = line.assets.empty() ? GameRuntime::defaultAssets() : line.assets;
        const fw::Settings settings =
            fw::Settings::load(line.settings.empty() ? assets / "settings.json" : line.settings);
        fw::Log log;
        const std::filesystem::path folder =
            fw::DataFolder::locate(settings.text("company", "Korvane Games"),
                                   settings.text("product", "Ferrowick"), line.dataDir, log);
        const std::filesystem::path storeFile = fw::DataFolder::preferencesFile(folder);
        // Opening a store that is not there would make an empty one.
        if (!std::filesystem::exists(storeFile))
            return fail("no stored map: " + storeFile.string() +
                        " does not exist (save the map in the maker first)");
        std::string text;
        {
            fw::PreferenceStore store(storeFile, log);
            text = store.getString(Map::kKey);
        }
        const MakerExport level = MakerExport::fromMapText(text, target.stem().string());
        if (!level.ok) return fail(level.error);
        for (const std::string& note : level.notes) errors << "ferrowick maker: note: " << note << '\n';
        // A level file for assets/levels/, or else a scene.
        fw::SafeFile::writeAtomically(target, target.extension() == ".level" ? level.levelFile : level.scene);
        out << "wrote " << target.string() << '\n';
        return 0;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
