// Every end of the track where a train of a colour is meant to stop wears the destination (its
// buffer stop at the open end, in the colour, with the colour's mark), in the compiled levels and in
// the hand-written ones; and the looks change nothing in play.
#include "CompiledLevels.hpp"

#include "app/GameRuntime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/scenery/PieceLook.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::vector<std::string> buildList() {
    std::vector<std::string> names;
    const fw::Json list = fw::Json::parseFile(std::string(FERROWICK_ASSET_DIR) + "/build.json");
    for (const fw::Json& name : list.at("scenes").asArray()) names.push_back(name.asString());
    return names;
}

TEST(DestinationLookTest, EveryTerminusOfAColourWearsTheDestinationAtItsOpenEnd) {
    const std::filesystem::path data = scratchFolder("looks");
    int levels = 0, termini = 0;
    for (const std::string& scene : buildList()) {
        ViasIndex::clearInstance();
        RuntimeOptions options;
        options.assets = FERROWICK_ASSET_DIR;
        options.dataDir = data;
        auto runtime = std::make_unique<GameRuntime>(options);
        runtime->engine().log().setEcho(false);
        ASSERT_TRUE(runtime->engine().loadSceneNow(scene));
        for (int i = 0; i < 2; ++i) runtime->frame(1.0 / 30);
        fw::Engine& engine = runtime->engine();
        if (engine.findObjectsOfType<WorldUpdater>().empty()) continue;
        ++levels;
        ViasIndex& index = ViasIndex::getInstance();
        // The registry answers an asker that is no bogie without telling the piece anything.
        fw::GameObject asker(engine, "asker");
        const auto has = [&](int x, int y, int z) {
            return index.checkViaIndex(x, y, z, asker, nullptr) != nullptr;
        };
        for (Railway_1x1* piece : engine.findObjectsOfType<Railway_1x1>()) {
            if (!piece->frenando || piece->color <= 0) continue;
            const fw::GameObject& self = piece->gameObject();
            const fw::Vec3 at = self.position();
            const int x = TrackGrid::cellOf(at.x), z = TrackGrid::cellOf(at.z), y = TrackGrid::levelOf(at.y);
            // Along the straight: the registry has a piece on one side and none on the other.
            const fw::Vec3 along = self.right();
            const int ax = static_cast<int>(std::lround(along.x)),
                      az = static_cast<int>(std::lround(along.z));
            const bool ahead = has(x + ax, y, z + az), behind = has(x - ax, y, z - az);
            if (ahead == behind) continue;  // not an end of the track
            ++termini;
            SCOPED_TRACE(scene + ": " + self.name());
            const PieceLook* look = piece->getComponent<PieceLook>();
            if (!look)
                if (const fw::GameObject* child = self.findChild("destination_look"))
                    look = child->getComponent<PieceLook>();
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->kind, "destination");
            const fw::MeshRenderer* renderer = look->getComponent<fw::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_TRUE(renderer->meshData && !renderer->meshData->positions.empty());
            EXPECT_NE(look->gameObject().findChild("shape_mark"), nullptr);  // the colour's shape
            // The buffer stop stands at the look's +x end: on the open side.
            const fw::Vec3 buffer = look->gameObject().right();
            const fw::Vec3 open = ahead ? -along : along;
            EXPECT_GT(buffer.x * open.x + buffer.z * open.z, 0.99f);
        }
    }
    EXPECT_GE(levels, 13);
    EXPECT_GE(termini, 24);  // two to four in each level
}

// The hand-written levels without their destination looks.
std::string withoutLooks(const std::string& text) {
    const std::string look = ", \"children\": [{\"name\": \"destination_look\"";
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        if (const std::size_t at = line.find(look); at != std::string::npos) {
            const std::size_t end = line.find("}]}]", at);
            line.erase(at, end + 4 - at);
        }
        out += line + "\n";
    }
    return out;
}

TEST(DestinationLookTest, ALevelPlaysTheSameWithAndWithoutItsDestinationLooks) {
    const std::filesystem::path assets(FERROWICK_ASSET_DIR), data = scratchFolder("looks"),
                                                             bare = data / "bare";
    std::filesystem::create_directories(bare / "scenes");
    for (const char* entry : {"prefabs", "locales", "pictures", "settings.json", "build.json"})
        std::filesystem::create_symlink(assets / entry, bare / entry);
    std::vector<std::string> dressed;
    for (const std::filesystem::directory_entry& file :
         std::filesystem::directory_iterator(assets / "scenes")) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string plain = withoutLooks(text.str());
        if (plain != text.str()) dressed.push_back(file.path().stem().string());
        std::ofstream(bare / "scenes" / file.path().filename()) << plain;
    }
    ASSERT_GE(dressed.size(), 10u);  // world 0's two hand-written stand-ins are level files now
    const std::filesystem::path pieces = std::filesystem::path(FERROWICK_TEST_DIR) / "../pieces/fixtures";
    const std::filesystem::path hold = data / "hold.script";
    std::ofstream(hold) << "0.5 hold 0.3\n";
    int runs = 0;
    for (const std::string& scene : dressed) {
        for (const std::filesystem::path& script :
             {hold, pieces / (scene + "_win.script"), pieces / (scene + "_lose.script")}) {
            if (!std::filesystem::exists(script)) continue;
            SCOPED_TRACE(scene + " " + script.filename().string());
            // Each run from a data folder of its own: stored achievements would differ otherwise.
            const auto tail = [&](const std::string& folder) {
                const std::string err = (data / (folder + std::to_string(runs) + ".err")).string();
                return " --seconds 30 --script " + script.string() + " --data-dir " +
                       (data / (folder + std::to_string(runs))).string() + " 2>" + err +
                       "; echo \"exit $?\" >>" + err;
            };
            const std::string withLooks =
                run(std::string(FERROWICK_BINARY) + " sim " + scene + tail("dressed"));
            const std::string without = run(std::string(FERROWICK_BINARY) + " sim " + scene + " --assets " +
                                            bare.string() + tail("bare"));
            ASSERT_NE(withLooks.find("\"trains\""), std::string::npos)
                << withLooks << run("cat " + (data / ("dressed" + std::to_string(runs) + ".err")).string());
            EXPECT_EQ(withLooks, without);
            ++runs;
        }
    }
    EXPECT_GE(runs, 24);
}

}  // namespace
