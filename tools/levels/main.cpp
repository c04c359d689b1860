// levelc: compiles one level file into the engine scene the build puts into the generated asset
// folder. The build runs it for every assets/levels/*.level.
//   levelc LEVEL OUT ASSETS
// It stops the build (exit 1) with "LEVEL:LINE: what is wrong" on standard error when the level has
// an error, when its scene is not in ASSETS/build.json (the scene list says where the level stands
// among the game's scenes), or when ASSETS/scenes holds a hand-written scene of the same name.

#include "engine/core/Json.hpp"
#include "game/levelfile/LevelCompiler.hpp"
#include "game/levelfile/LevelFile.hpp"
#include "game/progress/LevelSelection.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: levelc LEVEL OUT ASSETS\n";
        return 2;
    }
    const std::filesystem::path level = argv[1], out = argv[2], assets = argv[3];
    const std::string scene = level.stem().string();
    std::ifstream in(level, std::ios::binary);
    if (!in) {
        std::cerr << level.string() << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const LevelCompiler compiled = LevelCompiler::compile(text.str(), level.string());
    for (const std::string& error : compiled.errors) std::cerr << error << "\n";
    if (!compiled.ok) return 1;
    try {
        bool listed = false;
        const fw::Json list = fw::Json::parseFile((assets / "build.json").string());
        for (const fw::Json& name : list.at("scenes").asArray()) listed = listed || name.asString() == scene;
        if (!listed) {
            std::cerr << level.string() << ":1: the scene '" << scene << "' is not in "
                      << (assets / "build.json").string()
                      << ": add it there, where it stands among the scenes\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    // The level grid finds a level's name by its place in the catalogue.
    for (int world = 0; world < LevelSelection::worldCount; ++world)
        for (int position = 1; position <= LevelSelection::positionCount; ++position) {
            if (LevelSelection::sceneName(world, position) != scene) continue;
            const LevelFile file = LevelFile::parse(text.str());
            const std::string key = "LEVEL_NAME_" + std::to_string(world) + "_" + std::to_string(position);
            if (!file.name.empty() && file.name != key) {
                std::cerr << level.string() << ":" << file.nameLine << ": the level at world " << world
                          << ", position " << position << " is named by the key " << key
                          << " (the level grid looks its name up by it), not " << file.name << "\n";
                return 1;
            }
        }
    if (std::filesystem::exists(assets / "scenes" / (scene + ".scene"))) {
        std::cerr << level.string() << ":1: " << (assets / "scenes" / (scene + ".scene")).string()
                  << " is a hand-written scene of the same name: remove one of the two\n";
        return 1;
    }
    std::filesystem::create_directories(out.parent_path());
    const std::filesystem::path part = out.string() + ".part";
    {
        std::ofstream file(part, std::ios::binary);
        file << compiled.scene;
        if (!file) {
            std::cerr << part.string() << ": cannot be written\n";
            return 1;
        }
    }
    std::filesystem::rename(part, out);
    return 0;
}
