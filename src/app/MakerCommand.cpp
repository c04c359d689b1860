/*
 * Turns the map text saved by the level maker into a scene or level file. The command line picks
 * the assets, settings and data folder, which lead to the preference store; its text goes through
 * MakerExport, and the result is written to the target in one step. Each failure, returned or
 * thrown, goes through `fail`, so it ends as one line on the error stream and exit code 2.
 */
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
        // Errors are read back from the log below and passed to `fail`; with echo on they could
        // show up a second time.
        log.setEcho(false);
        const std::filesystem::path folder =
            fw::DataFolder::locate(settings.text("company", "Korvane Games"),
                                   settings.text("product", "Ferrowick"), line.dataDir, log);
        const std::filesystem::path storeFile = fw::DataFolder::preferencesFile(folder);
        if (!std::filesystem::exists(storeFile))
            return fail("no stored map: " + storeFile.string() +
                        " does not exist (save the map in the maker first)");
        // An export only looks: a damaged store is the game's to move aside at its next start, and
        // a running game may be using it.
        std::string text;
        {
            fw::PreferenceStore store(storeFile, log, fw::PreferenceStore::Access::ReadOnly);
            // The same log served the folder lookup, so an error logged there stops the export
            // here as well.
            for (const fw::LogLine& l : log.lines())
                if (l.level == fw::LogLevel::Error) return fail(l.text);
            text = store.getString(Map::kKey);
        }
        // The level is named after the target without folder or extension: "out/bridge.scene"
        // gives "bridge".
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
