// Every level stands on its era's toy board: the board covers the level, its era is its world's,
// scenery keeps off the track, raised track stands on earth banks, and the diorama changes nothing
// the game plays. The levels are the game's own scenes, run through the real frame loop.

#include "app/GameRuntime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/Barrier.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/maker/MakerExport.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/scenery/Diorama.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Road.hpp"
#include "game/track/ViasIndex.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float GROUND = 3.7f;  // the scenes' ground, and the board's top

struct Box {
    fw::Vec3 low{1e30f}, high{-1e30f};
    void add(fw::Vec3 p) { low = glm::min(low, p), high = glm::max(high, p); }
    bool empty() const { return low.x > high.x; }
};

// The world-space bounds of what a renderer draws.
Box boundsOf(const fw::MeshRenderer& r) {
    Box box;
    const fw::Mesh primitive = fw::Mesh::primitive(r.mesh);
    const fw::Mesh& mesh = r.meshData ? *r.meshData : primitive;
    const fw::Mat4 toWorld = r.gameObject().localToWorld();
    for (const fw::Vec3& v : mesh.positions) box.add(fw::Vec3(toWorld * fw::Vec4(v, 1)));
    return box;
}

bool under(const fw::GameObject& object, const fw::GameObject* ancestor) {
    for (const fw::GameObject* o = &object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The era of a level's world by the catalogue's world table: the scene's prefix names the world;
// scenes outside the catalogue are played as world 0, the one the game starts in.
std::string expectedEra(const std::string& scene) {
    const std::pair<const char*, const char*> worlds[] = {{"level_industrial_", "industrial"},
                                                          {"level_farwest_", "farwest"},
                                                          {"level_modern_", "modern"},
                                                          {"future_level_", "future"},
                                                          {"new_level_industrial_", "industrial"},
                                                          {"new_level_farwest_", "farwest"},
                                                          {"new_level_modern_", "modern"}};
    for (const auto& [prefix, era] : worlds) {
        const std::string p = prefix;
        if (scene.rfind(p, 0) == 0 && scene.size() == p.size() + 2 && std::isdigit(scene[p.size()]) &&
            std::isdigit(scene[p.size() + 1]))
            return era;
    }
    return "industrial";
}

class DioramaTest : public ::testing::Test {
protected:
    DioramaTest() {
        data = std::filesystem::temp_directory_path() / ("ferrowick-diorama-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
    }
    ~DioramaTest() override {
        runtime.reset();
        ViasIndex::clearInstance();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    void load(const std::string& scene) {
        runtime.reset();
        ViasIndex::clearInstance();
        RuntimeOptions options;
        options.assets = FERROWICK_ASSET_DIR;
        options.dataDir = data;
        runtime = std::make_unique<GameRuntime>(options);
        runtime->engine().log().setEcho(false);
        ASSERT_TRUE(runtime->engine().loadSceneNow(scene));
        for (int i = 0; i < 3; ++i) runtime->frame(1.0 / 30);
    }
    fw::Engine& engine() { return runtime->engine(); }

    // The scenes of the build list that are levels: those the level controller runs.
    std::vector<std::string> levels() {
        std::vector<std::string> found;
        const fw::Json list = fw::Json::parseFile(std::string(FERROWICK_ASSET_DIR) + "/build.json");
        for (const fw::Json& name : list.at("scenes").asArray()) {
            load(name.asString());
            if (!engine().findObjectsOfType<WorldUpdater>().empty()) found.push_back(name.asString());
        }
        return found;
    }

    // Every point of the track and the roads' lanes, as the vehicles follow them.
    std::vector<fw::Vec3> trackPoints() {
        std::vector<fw::Vec3> points;
        for (const Railway* piece : engine().findObjectsOfType<Railway>())
            for (const TrackMesh::Line& line : piece->centreLines())
                for (const TrackMesh::Point& p : line.points) points.push_back(p.position);
        for (const Road* road : engine().findObjectsOfType<Road>())
            for (const TrackMesh::Line& line : road->lanes())
                for (const TrackMesh::Point& p : line.points) points.push_back(p.position);
        return points;
    }

    std::filesystem::path data;
    std::unique_ptr<GameRuntime> runtime;
};

TEST_F(DioramaTest, EveryLevelStandsOnABoardOfItsWorldsEraThatCoversIt) {
    const std::vector<std::string> scenes = levels();
    ASSERT_GE(scenes.size(), 14u);  // the levels of the build list when the boards came
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        load(scene);
        const std::vector<Diorama*> dioramas = engine().findObjectsOfType<Diorama>();
        ASSERT_EQ(dioramas.size(), 1u);
        const Diorama& diorama = *dioramas.front();
        EXPECT_EQ(EraStyle::name(diorama.era()), expectedEra(scene));

        const fw::GameObject* board = diorama.gameObject().findChild("board");
        ASSERT_NE(board, nullptr);
        // The grass top: the board's highest face.
        const fw::MeshRenderer& boardLook = *board->getComponent<fw::MeshRenderer>();
        const float height = boundsOf(boardLook).high.y;
        EXPECT_NEAR(height, GROUND, 1e-4);
        Box top;
        for (const fw::Vec3& v : boardLook.meshData->positions) {
            const fw::Vec3 at(board->localToWorld() * fw::Vec4(v, 1));
            if (at.y > height - 1e-4f) top.add(at);
        }
        // Everything the level shows stands on the board, ten units in from its edge at least;
        // the hidden ground that catches derailed trains draws nothing.
        const fw::GameObject* camera = engine().find("Main Camera");
        int shown = 0;
        for (const fw::MeshRenderer* r : engine().findObjectsOfType<fw::MeshRenderer>()) {
            if (under(r->gameObject(), &diorama.gameObject()) || under(r->gameObject(), camera)) continue;
            if (r->gameObject().name() == "ground") {
                EXPECT_FALSE(r->visible);
                continue;
            }
            if (!r->visible) continue;
            const Box b = boundsOf(*r);
            if (b.empty()) continue;
            ++shown;
            EXPECT_GE(b.low.x, top.low.x + 10 - 1e-3) << r->gameObject().name();
            EXPECT_LE(b.high.x, top.high.x - 10 + 1e-3) << r->gameObject().name();
            EXPECT_GE(b.low.z, top.low.z + 10 - 1e-3) << r->gameObject().name();
            EXPECT_LE(b.high.z, top.high.z - 10 + 1e-3) << r->gameObject().name();
        }
        EXPECT_GT(shown, 10);
        for (const fw::Vec3& p : trackPoints()) {
            EXPECT_GE(p.x, top.low.x + 10 - 1e-3);
            EXPECT_LE(p.x, top.high.x - 10 + 1e-3);
            EXPECT_GE(p.z, top.low.z + 10 - 1e-3);
            EXPECT_LE(p.z, top.high.z - 10 + 1e-3);
        }
        // The board's edges run along the grid's lines, half a cell off the cells' centres.
        for (float edge : {top.low.x, top.high.x, top.low.z, top.high.z})
            EXPECT_NEAR(std::fmod(std::abs(edge) + 2.5f, 5.0f), 0, 1e-3) << edge;
        // Derailed trains still land on the ground at the board's height.
        const fw::GameObject* ground = engine().find("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_NE(ground->getComponent<fw::BoxCollider>(), nullptr);
        EXPECT_NEAR(ground->position().y, GROUND, 1e-4);
    }
}

TEST(DioramaEra, ABoardWithNoStyleTakesTheEraOfItsScenesWorldElseOfTheWorldBeingPlayed) {
    const int playing = LevelSelection::currentWorld;
    LevelSelection::currentWorld = 2;  // a modern world
    const std::pair<const char*, Era> cases[] = {
        {"level_industrial_26", Era::Industrial},  // world 0 uses scene numbers up to 26
        {"level_farwest_05", Era::FarWest},
        {"level_modern_24", Era::Modern},
        {"future_level_01", Era::Future},
        {"new_level_industrial_01", Era::Industrial},
        {"new_level_farwest_12", Era::FarWest},
        {"new_level_modern_24", Era::Modern},
        // Not levels of the catalogue: world 0 never uses scene 3 or 5; stories; test levels.
        {"level_industrial_03", Era::Modern},
        {"level_industrial_05", Era::Modern},
        {"level_farwest_intro", Era::Modern},
        {"new_level_modern_25", Era::Modern},
        {"level_bank", Era::Modern}};
    for (const auto& [scene, era] : cases) EXPECT_EQ(Diorama::eraOfScene(scene), era) << scene;
    LevelSelection::currentWorld = 3;
    EXPECT_EQ(Diorama::eraOfScene("level_bank"), Era::Future);
    LevelSelection::currentWorld = playing;
}

TEST_F(DioramaTest, ACrossingsPostsStandEitherSideOfItsRailwayWithABallastsWidthClear) {
    // Set about the middle of their road block, one post stood at the ballast's edge with its arm
    // over the rails.
    int crossings = 0;
    for (const std::string& scene : levels()) {
        load(scene);
        for (const Barrier* barrier : engine().findObjectsOfType<Barrier>()) {
            SCOPED_TRACE(scene + " " + barrier->gameObject().name());
            const fw::GameObject& crossing = barrier->gameObject();
            // The railway (not the road's lanes) through the crossing's road block, along the road
            // (the crossing's x).
            std::vector<fw::Vec3> rails, near;
            for (const Railway* piece : engine().findObjectsOfType<Railway>())
                for (const TrackMesh::Line& line : piece->centreLines())
                    for (const TrackMesh::Point& p : line.points) rails.push_back(p.position);
            for (const fw::Vec3& p : rails) {
                const fw::Vec3 local = crossing.inverseTransformPoint(p);
                if (std::abs(local.x) <= 5 && std::abs(local.z) <= 5) near.push_back(p);
            }
            // A barrier may hold a road a block before the crossing (level_modern_24): its posts
            // have no railway to stand about and stay where the template sets them.
            if (near.empty()) continue;
            ++crossings;
            float sides[2] = {0, 0};
            int k = 0;
            for (const char* name : {"dummy_01", "dummy_02"}) {
                const fw::GameObject* post = crossing.findChild(name);
                ASSERT_NE(post, nullptr);
                float along = 0;
                for (const fw::Vec3& p : near) along += crossing.inverseTransformPoint(p).x;
                along /= static_cast<float>(near.size());
                sides[k++] = crossing.inverseTransformPoint(post->position()).x - along;
                for (const fw::MeshRenderer* r : post->getComponentsInChildren<fw::MeshRenderer>()) {
                    const Box b = boundsOf(*r);
                    for (const fw::Vec3& p : rails) {
                        const float dx = std::max({b.low.x - p.x, 0.0f, p.x - b.high.x});
                        const float dz = std::max({b.low.z - p.z, 0.0f, p.z - b.high.z});
                        ASSERT_GT(std::hypot(dx, dz), 3.3f)
                            << r->gameObject().name() << " by the track at " << p.x << ", " << p.z;
                    }
                }
            }
            EXPECT_LT(sides[0] * sides[1], 0) << "both posts on one side of the railway";
        }
    }
    EXPECT_GE(crossings, 2);
}

// Points every half unit along each line of the railway, with the line's own heights.
std::vector<fw::Vec3> sampled(const std::vector<const Railway*>& pieces) {
    std::vector<fw::Vec3> out;
    for (const Railway* piece : pieces)
        for (const TrackMesh::Line& line : piece->centreLines())
            for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
                const fw::Vec3 a = line.points[i].position, b = line.points[i + 1].position;
                const int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.5f));
                for (int k = 0; k <= n; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / n));
            }
    return out;
}

// Whether a vertical segment at (x, z) from y0 to y1 meets a triangle of `mesh`.
bool meets(const fw::Mesh& mesh, float x, float z, float y0, float y1) {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const fw::Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                       c = mesh.positions[mesh.indices[t + 2]];
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(d) < 1e-6f) continue;  // upright: no column goes through it
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < 0 || v < 0 || u + v > 1) continue;
        const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
        if (y > y0 && y < y1) return true;
    }
    return false;
}

TEST_F(DioramaTest, ALowerLineRunsUnderARaisedOneThroughAnOpeningNotABank) {
    // Raised lines stood on solid earth: a train on the line below ran into it as into a tunnel.
    int crossings = 0;
    for (const std::string& scene : levels()) {
        load(scene);
        const Diorama& diorama = *engine().findObjectsOfType<Diorama>().at(0);
        const fw::GameObject* banks = diorama.gameObject().findChild("banks");
        if (!banks) continue;
        const fw::MeshRenderer* renderer = banks->getComponent<fw::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->meshData);
        fw::Mesh mesh = *renderer->meshData;
        const fw::Mat4 toWorld = banks->localToWorld();
        for (fw::Vec3& v : mesh.positions) v = fw::Vec3(toWorld * fw::Vec4(v, 1));
        std::vector<const Railway*> pieces;
        for (const Railway* piece : engine().findObjectsOfType<Railway>()) pieces.push_back(piece);
        const std::vector<fw::Vec3> track = sampled(pieces);
        for (const fw::Vec3& low : track) {
            // Under a line at least a level higher, within the foot of a bank that tall (its top
            // 2.2 either side, spreading 0.45 a unit of height), less a little.
            bool under = false;
            for (const fw::Vec3& high : track)
                under |= high.y - low.y > 8 &&
                         std::hypot(high.x - low.x, high.z - low.z) < 2.2f + 0.45f * (high.y - low.y) - 1;
            if (!under) continue;
            SCOPED_TRACE(scene + " at " + std::to_string(low.x) + ", " + std::to_string(low.z));
            ++crossings;
            // From just over the rails to the top of a train, and a train's half width either side.
            for (const float side : {-1.5f, 0.0f, 1.5f})
                for (const float ahead : {-1.5f, 0.0f, 1.5f})
                    ASSERT_FALSE(meets(mesh, low.x + side, low.z + ahead, low.y + 0.5f, low.y + 5))
                        << "earth where the train runs";
        }
    }
    EXPECT_GT(crossings, 0) << "no level has a line under another";
}

TEST_F(DioramaTest, NothingStandsAgainstALinesLooseEnd) {
    // A house or a tree just past a buffer or a destination looked like what the train would run
    // into: a cell's length beyond each end that no other line goes on from stays clear.
    int ends = 0;
    for (const std::string& scene : levels()) {
        load(scene);
        const Diorama& diorama = *engine().findObjectsOfType<Diorama>().at(0);
        const fw::GameObject* scenery = diorama.gameObject().findChild("scenery");
        ASSERT_NE(scenery, nullptr);
        std::vector<fw::Vec3> all;
        std::vector<std::pair<fw::Vec3, fw::Vec3>> lineEnds;  // the end, and a point before it
        for (const Railway* piece : engine().findObjectsOfType<Railway>())
            for (const TrackMesh::Line& line : piece->centreLines()) {
                for (const TrackMesh::Point& p : line.points) all.push_back(p.position);
                const std::size_t n = line.points.size();
                if (n < 2) continue;
                lineEnds.push_back({line.points[0].position, line.points[1].position});
                lineEnds.push_back({line.points[n - 1].position, line.points[n - 2].position});
            }
        for (const auto& [end, before] : lineEnds) {
            int meeting = 0;
            for (const fw::Vec3& q : all) meeting += glm::length(q - end) < 0.05f;
            if (meeting > 1) continue;
            ++ends;
            fw::Vec3 out = end - before;
            out.y = 0;
            out = glm::normalize(out);
            for (const fw::MeshRenderer* r : scenery->getComponentsInChildren<fw::MeshRenderer>()) {
                const Box b = boundsOf(*r);
                for (float k = 0.5f; k <= 5; k += 0.5f) {
                    const fw::Vec3 e = end + out * k;
                    const float dx = std::max({b.low.x - e.x, 0.0f, e.x - b.high.x});
                    const float dz = std::max({b.low.z - e.z, 0.0f, e.z - b.high.z});
                    ASSERT_GT(std::hypot(dx, dz), 1.65f)
                        << scene << ": " << r->gameObject().name() << " " << k << " past the end at " << end.x
                        << ", " << end.z;
                }
            }
        }
    }
    EXPECT_GT(ends, 20);
}

TEST_F(DioramaTest, SceneryStandsClearOfTheTrackRoadsAndPieces) {
    int trees = 0;
    for (const std::string& scene : levels()) {
        SCOPED_TRACE(scene);
        load(scene);
        const Diorama& diorama = *engine().findObjectsOfType<Diorama>().at(0);
        const fw::GameObject* scenery = diorama.gameObject().findChild("scenery");
        ASSERT_NE(scenery, nullptr);
        const std::vector<fw::Vec3> track = trackPoints();
        // The pieces' own models: stations, banks, signals, rocks, the vehicles on the track.
        std::vector<std::pair<std::string, Box>> pieces;
        const fw::GameObject* camera = engine().find("Main Camera");
        for (const fw::MeshRenderer* r : engine().findObjectsOfType<fw::MeshRenderer>())
            if (r->visible && !under(r->gameObject(), &diorama.gameObject()) &&
                !under(r->gameObject(), camera))
                pieces.emplace_back(r->gameObject().name(), boundsOf(*r));
        for (const fw::MeshRenderer* r : scenery->getComponentsInChildren<fw::MeshRenderer>()) {
            const Box b = boundsOf(*r);
            ++trees;
            // Not on the ballast of any track (3.3 wide) nor on a lane.
            for (const fw::Vec3& p : track) {
                const float dx = std::max({b.low.x - p.x, 0.0f, p.x - b.high.x});
                const float dz = std::max({b.low.z - p.z, 0.0f, p.z - b.high.z});
                ASSERT_GT(std::hypot(dx, dz), 1.65f)
                    << r->gameObject().name() << " on the track at " << p.x << ", " << p.z;
            }
            // Nor in a cell the track passes through.
            const fw::Vec3 at = r->gameObject().position();
            const auto cell = [](float v) { return std::lround(v / 5); };
            for (const fw::Vec3& p : track)
                ASSERT_FALSE(cell(p.x) == cell(at.x) && cell(p.z) == cell(at.z))
                    << r->gameObject().name() << " in the track's cell at " << p.x << ", " << p.z;
            for (const auto& [name, piece] : pieces) {
                const bool apart = b.high.x < piece.low.x || piece.high.x < b.low.x ||
                                   b.high.z < piece.low.z || piece.high.z < b.low.z;
                ASSERT_TRUE(apart) << r->gameObject().name() << " overlaps " << name;
            }
        }
    }
    EXPECT_GT(trees, 100);  // and there is scenery to see
}

TEST_F(DioramaTest, ALevelExportedFromTheMakerStandsOnItsBoardToo) {
    // Two straight tiles side by side, then a curve north: one maker tile is three by three cells.
    const MakerExport level = MakerExport::fromMapText(
        "2,2,Track,0,t,0=0101\n3,2,Track,0,t,0=0101\n4,2,Track,0,t,0=0001\n", "drawn");
    ASSERT_TRUE(level.ok) << level.error;
    const std::filesystem::path assets(FERROWICK_ASSET_DIR), folder = data / "exported";
    std::filesystem::create_directories(folder / "scenes");
    for (const char* entry : {"prefabs", "locales", "pictures", "settings.json"})
        std::filesystem::create_symlink(assets / entry, folder / entry);
    std::ofstream(folder / "build.json") << "{\"scenes\": [\"drawn\"]}\n";
    std::ofstream(folder / "scenes" / "drawn.scene") << level.scene;
    RuntimeOptions options;
    options.assets = folder;
    options.dataDir = data;
    runtime = std::make_unique<GameRuntime>(options);
    runtime->engine().log().setEcho(false);
    ASSERT_TRUE(engine().loadSceneNow("drawn"));
    for (int i = 0; i < 3; ++i) runtime->frame(1.0 / 30);

    const std::vector<Diorama*> dioramas = engine().findObjectsOfType<Diorama>();
    ASSERT_EQ(dioramas.size(), 1u);
    EXPECT_EQ(dioramas.front()->era(), Era::Industrial);  // not a scene of the catalogue: world 0's
    const fw::GameObject* board = dioramas.front()->gameObject().findChild("board");
    ASSERT_NE(board, nullptr);
    const Box top = boundsOf(*board->getComponent<fw::MeshRenderer>());
    const std::vector<fw::Vec3> track = trackPoints();
    ASSERT_GT(track.size(), 10u);
    for (const fw::Vec3& p : track) {
        EXPECT_GT(p.x, top.low.x + 10);
        EXPECT_LT(p.x, top.high.x - 10);
        EXPECT_GT(p.z, top.low.z + 10);
        EXPECT_LT(p.z, top.high.z - 10);
    }
    EXPECT_FALSE(engine().find("ground")->getComponent<fw::MeshRenderer>()->visible);
    EXPECT_NE(engine().find("ground")->getComponent<fw::BoxCollider>(), nullptr);
}

// The bank's top straight below (x, z): the highest point of its triangles there; nothing if none.
std::optional<float> topAt(const fw::Mesh& mesh, const fw::Mat4& toWorld, float x, float z) {
    std::optional<float> top;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const fw::Vec3 a(toWorld * fw::Vec4(mesh.positions[mesh.indices[t]], 1));
        const fw::Vec3 b(toWorld * fw::Vec4(mesh.positions[mesh.indices[t + 1]], 1));
        const fw::Vec3 c(toWorld * fw::Vec4(mesh.positions[mesh.indices[t + 2]], 1));
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(d) < 1e-9f) continue;  // seen edge on from above
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) continue;
        const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
        if (!top || y > *top) top = y;
    }
    return top;
}

TEST_F(DioramaTest, RaisedTrackStandsOnABankJustUnderItsSleepers) {
    load("track_ramp");
    const Diorama& diorama = *engine().findObjectsOfType<Diorama>().at(0);
    const fw::GameObject* banks = diorama.gameObject().findChild("banks");
    ASSERT_NE(banks, nullptr);
    const fw::Mesh& mesh = *banks->getComponent<fw::MeshRenderer>()->meshData;
    const fw::Mat4 toWorld = banks->localToWorld();
    float lowest = 1e9f;
    for (const fw::Vec3& v : mesh.positions) lowest = std::min(lowest, fw::Vec3(toWorld * fw::Vec4(v, 1)).y);
    EXPECT_NEAR(lowest, GROUND, 1e-3);  // it rises from the board
    // Every face turned out to be seen: counter-clockwise from outside, the way the engine's own box
    // winds its faces, and facing up or sideways, never down into the board.
    const fw::Mesh box = fw::Mesh::box();
    const float convention =
        glm::dot(glm::cross(box.positions[box.indices[1]] - box.positions[box.indices[0]],
                            box.positions[box.indices[2]] - box.positions[box.indices[0]]),
                 box.normals[box.indices[0]]);
    ASSERT_NE(convention, 0);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const fw::Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                       c = mesh.positions[mesh.indices[t + 2]];
        const fw::Vec3 n = mesh.normals[mesh.indices[t]], cross = glm::cross(b - a, c - a);
        if (glm::length(cross) < 1e-6f) continue;  // no area, nothing drawn either way
        ASSERT_GT(glm::dot(cross, n) * convention, 0) << "triangle " << t / 3;
        ASSERT_GE(n.y, -1e-4f) << "triangle " << t / 3;
    }

    // Where the rails run, from the ramp's own rule: both ramps of the scene start at level 1 and
    // run towards +x from their cell; 4.4 flat at the top, down 11 over 16.2, flat to the end.
    const auto rail = [](float m) {  // m along the heading from the centre of the first cell
        const float i = m + 2.5f;
        if (i <= 4) return 15.4f;
        if (i >= 21) return 4.4f;
        return 11 + (i - 4.4f) * -11.0f / 16.2f + 4.4f;
    };
    for (const char* name : {"ramp_south", "ramp_north"}) {
        const fw::Vec3 start = engine().find(name)->position();
        ASSERT_NEAR(start.y, 11, 1e-4);
        // At the control points the path passes through, and half way between them on the slope,
        // where the path is straight.
        for (float i = 0; i <= 24; i += 0.5f) {
            if (i != std::floor(i) && (i < 6 || i > 19)) continue;
            SCOPED_TRACE(std::string(name) + " at control point " + std::to_string(i));
            const float m = i - 2.5f, h = rail(m);
            const std::optional<float> top = topAt(mesh, toWorld, start.x + m, start.z);
            if (h - 0.7f <= GROUND + 1e-3f) {
                EXPECT_TRUE(!top || *top <= GROUND + 1e-3f);  // on the board: no bank
                continue;
            }
            ASSERT_TRUE(top.has_value());
            EXPECT_NEAR(*top, h - 0.7f, 0.01f);  // under the ballast, where the ground is at each level
            EXPECT_LT(*top, h - 0.45f);          // below the sleepers' underside
        }
    }
    // The straight of the upper level, at x = 0 from z = 7.5 to 12.5, and the curves' ends it meets.
    for (float z : {7.6f, 10.0f, 12.4f}) {
        const std::optional<float> top = topAt(mesh, toWorld, 0, z);
        ASSERT_TRUE(top.has_value());
        EXPECT_NEAR(*top, 15.4f - 0.7f, 0.01f);
    }
    // Nothing under the lower level's track.
    EXPECT_FALSE(topAt(mesh, toWorld, 40, 10).has_value());
}

// --- the game plays the same on the board ---

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// The scene with its diorama taken out and the green ground drawn again, as the levels were.
std::string withoutDiorama(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    bool comment = false;
    while (std::getline(in, line)) {
        if (line.find("\"Diorama\"") != std::string::npos) continue;
        if (line.find("// The level's toy board") != std::string::npos ||
            line.find("// The toy board") != std::string::npos) {
            comment = true;
            continue;
        }
        if (comment && line.find("//") != std::string::npos) continue;
        comment = false;
        const std::string hidden = "\"visible\": false, ";
        if (const std::size_t at = line.find(hidden); at != std::string::npos) line.erase(at, hidden.size());
        out += line + "\n";
    }
    return out;
}

TEST_F(DioramaTest, ASimReportIsTheSameWithAndWithoutTheDiorama) {
    const std::filesystem::path assets(FERROWICK_ASSET_DIR), bare = data / "bare";
    std::filesystem::create_directories(bare / "scenes");
    for (const char* entry : {"prefabs", "locales", "pictures", "settings.json", "build.json"})
        std::filesystem::create_symlink(assets / entry, bare / entry);
    const std::filesystem::path pieces = std::filesystem::path(FERROWICK_TEST_DIR) / "../pieces/fixtures";
    const std::filesystem::path hold = data / "hold.script";
    std::ofstream(hold) << "0.5 hold 0.3\n";
    // A level with two trains and a switch, one whose rocks and dynamite decide it, the ramp.
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"level_industrial_02", hold},
        {"level_industrial_01", hold},  // compiled from its level file
        {"level_rocks", pieces / "level_rocks_win.script"},
        {"level_bank", pieces / "level_bank_win.script"},
        {"track_ramp", hold}};
    // The hand-written scenes and those the build compiled from level files.
    for (const std::filesystem::path& folder :
         {assets / "scenes", std::filesystem::path(FERROWICK_GENERATED_DIR) / "scenes"})
        for (const std::filesystem::directory_entry& scene : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(scene.path());
            std::stringstream text;
            text << in.rdbuf();
            std::ofstream(bare / "scenes" / scene.path().filename()) << withoutDiorama(text.str());
        }
    for (const auto& [scene, script] : cases) {
        SCOPED_TRACE(scene);
        const std::string tail = std::string(" sim ") + scene + " --seconds 30 --script " + script.string() +
                                 " --data-dir " + (data / "d").string() + " 2>/dev/null";
        const std::string dressed = run(std::string(FERROWICK_BINARY) + tail);
        const std::string plain = run(std::string(FERROWICK_BINARY) + " sim " + scene + " --assets " +
                                      bare.string() + tail.substr(tail.find(" --seconds")));
        ASSERT_NE(dressed.find("\"trains\""), std::string::npos) << dressed;
        EXPECT_EQ(dressed, plain);
        // And the bare copy really is the level without its board.
        std::ifstream in(bare / "scenes" / (std::string(scene) + ".scene"));
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find("Diorama"), std::string::npos);
    }
    // The runs moved trains: the level was played, not left standing.
    const std::string report =
        run(std::string(FERROWICK_BINARY) + " sim level_industrial_02 --seconds 30 --script " +
            hold.string() + " --data-dir " + (data / "d").string() + " 2>/dev/null");
    EXPECT_NE(report.find("\"finished\":true"), std::string::npos) << report;
}

}  // namespace
