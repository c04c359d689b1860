#pragma once
// Levels written in the level format, compiled into an asset folder of their own (the game's
// prefabs, locales and pictures beside them) and played by the game's program.

#include "engine/core/Json.hpp"
#include "game/levelfile/LevelCompiler.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

inline std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An asset folder of the game's own prefabs and locales whose scenes are the given levels, compiled.
class CompiledLevels {
public:
    CompiledLevels(const std::filesystem::path& root,
                   const std::vector<std::pair<std::string, std::string>>& levels)
        : root_(root) {
        const std::filesystem::path assets(FERROWICK_ASSET_DIR);
        std::filesystem::create_directories(root_ / "assets" / "scenes");
        for (const char* entry : {"prefabs", "locales", "pictures", "settings.json"})
            std::filesystem::create_symlink(assets / entry, root_ / "assets" / entry);
        std::string list = "{\"scenes\": [";
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const LevelCompiler c = LevelCompiler::compile(levels[i].second, levels[i].first + ".level");
            EXPECT_TRUE(c.ok) << levels[i].first << ": " << (c.errors.empty() ? "" : c.errors.front());
            std::ofstream(root_ / "assets" / "scenes" / (levels[i].first + ".scene")) << c.scene;
            list += (i ? ", \"" : "\"") + levels[i].first + "\"";
        }
        std::ofstream(root_ / "assets" / "build.json") << list << "]}\n";
    }

    // The level's end (1 lost, 2 won) after a script, with the number of taps counted.
    std::pair<int, int> play(const std::string& scene, const std::string& script) {
        const std::filesystem::path file = root_ / (scene + "." + std::to_string(runs_++) + ".script");
        std::ofstream(file) << script;
        const std::filesystem::path errors = file.string() + ".err";
        const std::string report =
            run(std::string(FERROWICK_BINARY) + " sim " + scene + " --assets " + (root_ / "assets").string() +
                " --seconds 30 --script " + file.string() + " --data-dir " + (root_ / "data").string() +
                " 2>" + errors.string() + "; echo \"exit $?\" >>" + errors.string());
        try {
            const fw::Json r = fw::Json::parse(report, scene);
            return {r.at("level").at("end").asInt(), r.at("level").at("num_clicks").asInt()};
        } catch (const std::exception& e) {
            ADD_FAILURE() << scene << ": " << e.what() << "\n" << report << "\n" << readFile(errors);
            return {0, 0};
        }
    }

    std::filesystem::path assets() const { return root_ / "assets"; }

private:
    std::filesystem::path root_;
    int runs_ = 0;
};

}  // namespace
