// The export of a maker map to a level scene: every connection code laid on the play grid so that
// its track leaves the tile's block exactly where the code says (worked out again here from the
// pieces' own geometry rules), bad maps refused, and an exported level played by `ferrowick sim`
// with a train running round it without derailing.

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/Camera.hpp"
#include "game/levelfile/LevelCompiler.hpp"
#include "game/maker/MakerExport.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979;

struct Point {
    double x, z;
};

bool near(Point a, Point b) {
    return std::hypot(a.x - b.x, a.z - b.z) < 0.6;
}

// Where a piece's track ends, from the placement rules of the play grid: a heading a turns the
// piece's +x to (cos a, -sin a); a straight is 5 long; a curve's arc of radius 7.85 runs round its
// centre between the angles pi - a and 3pi/2 - a; a type-1 switch at heading 0 on its corner
// (0, 0) has its straight branch from (-5, -2.5) to (5, -2.5) and its curve from (-2.45, 5.35) to
// (5.4, -2.5).
std::vector<Point> ends(const std::string& prefab, Point p, double degrees) {
    const double a = degrees * kPi / 180;
    const auto turn = [&](double u, double v) {
        return Point{p.x + u * std::cos(a) + v * std::sin(a), p.z - u * std::sin(a) + v * std::cos(a)};
    };
    if (prefab == "Railway_1x1") return {turn(-2.5, 0), turn(2.5, 0)};
    if (prefab == "Railway_1x1_cross")
        return {{p.x - 2.5, p.z}, {p.x + 2.5, p.z}, {p.x, p.z - 2.5}, {p.x, p.z + 2.5}};
    if (prefab == "Railway_2x2_curve") {
        const double cx = p.x + std::cos(kPi / 4 - a + kPi) * -7.5,
                     cz = p.z + std::sin(kPi / 4 - a + kPi) * -7.5;
        return {{cx + 7.85 * std::cos(kPi - a), cz + 7.85 * std::sin(kPi - a)},
                {cx + 7.85 * std::cos(1.5 * kPi - a), cz + 7.85 * std::sin(1.5 * kPi - a)}};
    }
    if (prefab == "Railway_2x2_bifurc_1") return {turn(-5, -2.5), turn(5, -2.5), turn(-2.45, 5.35)};
    ADD_FAILURE() << "unexpected piece " << prefab;
    return {};
}

fw::Json exported(const std::string& mapText) {
    const MakerExport level = MakerExport::fromMapText(mapText, "test");
    EXPECT_TRUE(level.ok) << level.error;
    return fw::Json::parse(level.scene, "exported");
}

std::string temporary(const std::string& name) {
    return ::testing::TempDir() + "ferrowick-maker-export-" + std::to_string(getpid()) + "-" + name;
}

int run(const std::string& args, const std::string& out, const std::string& err) {
    const int status =
        std::system((std::string(FERROWICK_BINARY) + " " + args + " >" + out + " 2>" + err).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void storeMap(const std::filesystem::path& dataDir, const std::string& text) {
    std::filesystem::create_directories(dataDir);
    fw::Log log;
    fw::PreferenceStore store(fw::DataFolder::preferencesFile(dataDir), log);
    store.setString("map", text);
    store.flush();
}

}  // namespace

TEST(MakerExport, EveryCodeLeavesItsBlockWhereItsConnectionsAre) {
    static constexpr int dx[4] = {0, 1, 0, -1}, dz[4] = {1, 0, -1, 0};
    for (int bits = 0; bits < 16; ++bits) {
        std::string code;
        for (int i = 0; i < 4; ++i) code += (bits >> (3 - i)) & 1 ? '1' : '0';
        // Tile (4, 7): play cells 12 to 14 by 21 to 23, middle cell (13, 22).
        const fw::Json scene = exported("4,7,Track,0,trackObject,0=" + code + "\n");
        std::vector<Point> open;
        for (const fw::Json& object : scene.at("objects").asArray()) {
            if (!object.find("prefab") || object.at("prefab").asString().rfind("locomotive", 0) == 0)
                continue;
            const auto& at = object.at("position").asArray();
            EXPECT_EQ(at[1].asNumber(), 0) << code;
            for (Point end :
                 ends(object.at("prefab").asString(), {at[0].asNumber(), at[2].asNumber()},
                      object.find("rotation") ? object.at("rotation").asArray()[1].asNumber() : 0)) {
                // Two ends that meet join; what is left leaves the block (or stops).
                const auto joined =
                    std::find_if(open.begin(), open.end(), [&](Point o) { return near(o, end); });
                if (joined != open.end())
                    open.erase(joined);
                else
                    open.push_back(end);
            }
        }
        const Point middle{65, 110};
        const std::string shown =
            code == "0000" ? "1010" : code;  // a lone tile is a straight, as in the maker
        std::vector<Point> sides;
        for (int i = 0; i < 4; ++i)
            if (shown[i] == '1') sides.push_back({middle.x + 7.5 * dx[i], middle.z + 7.5 * dz[i]});
        if (std::count(code.begin(), code.end(), '1') == 1) {
            // A dead end stops at the far edge of the block's middle cell.
            const int i = static_cast<int>(code.find('1'));
            sides.push_back({middle.x - 2.5 * dx[i], middle.z - 2.5 * dz[i]});
        }
        ASSERT_EQ(open.size(), sides.size()) << code;
        for (Point side : sides)
            EXPECT_TRUE(std::any_of(open.begin(), open.end(), [&](Point o) { return near(o, side); }))
                << code << ": nothing leaves at " << side.x << "," << side.z;
    }
}

// The export as a level file (`maker export OUT.level`) says the same level in the level format:
// compiled, it lays every piece and the train where the exported scene does (the scene is made from
// it, with a comment of its own at the top).
TEST(MakerExport, TheLevelFileLaysWhatTheSceneLays) {
    const auto pieces = [](const std::string& text) {
        std::multiset<std::string> out;
        const fw::Json scene = fw::Json::parse(text, "scene");
        for (const fw::Json& object : scene.at("objects").asArray()) {
            if (!object.find("prefab")) continue;
            const std::string prefab = object.at("prefab").asString();
            const auto& at = object.at("position").asArray();
            int turn =
                object.find("rotation") ? static_cast<int>(object.at("rotation").asArray()[1].asNumber()) : 0;
            if (prefab == "Railway_1x1" || prefab == "Railway_1x1_cross") turn %= 180;  // the same either way
            if (prefab == "Railway_1x1_cross") turn = 0;
            std::ostringstream line;
            line << prefab << " " << at[0].asNumber() << " " << at[1].asNumber() << " " << at[2].asNumber()
                 << " " << turn;
            out.insert(line.str());
        }
        return out;
    };
    std::vector<std::string> maps;
    for (int bits = 0; bits < 16; ++bits) {
        std::string code;
        for (int i = 0; i < 4; ++i) code += (bits >> (3 - i)) & 1 ? '1' : '0';
        maps.push_back("4,7,Track,0,trackObject,0=" + code + "\n");
    }
    maps.push_back("3,5,Track,0,t,0=0101\n2,5,Track,0,t,0=0100\n4,5,Track,0,t,0=0001\n");
    maps.push_back(
        "1,1,Track,0,t,0=1100\n2,1,Track,0,t,0=1001\n1,2,Track,0,t,0=0110\n2,2,Track,0,t,0=0011\n");
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        const MakerExport level = MakerExport::fromMapText(map, "test");
        ASSERT_TRUE(level.ok) << level.error;
        const LevelCompiler compiled = LevelCompiler::compile(level.levelFile, "test.level");
        ASSERT_TRUE(compiled.ok) << compiled.errors.front() << "\n" << level.levelFile;
        EXPECT_EQ(pieces(compiled.scene), pieces(level.scene)) << level.levelFile;
    }
}

TEST(MakerExport, TheTrainStartsAtTheFirstDeadEndFacingOut) {
    const fw::Json scene = exported("3,5,Track,0,t,0=0101\n2,5,Track,0,t,0=0100\n4,5,Track,0,t,0=0001\n");
    const fw::Json* train = nullptr;
    for (const fw::Json& object : scene.at("objects").asArray())
        if (object.find("prefab") && object.at("prefab").asString() == "locomotive") train = &object;
    ASSERT_TRUE(train);
    // The first end in map order is tile (2, 5): middle cell (7, 16), running out towards +x.
    EXPECT_EQ(train->at("position").asArray()[0].asNumber(), 35);
    EXPECT_EQ(train->at("position").asArray()[2].asNumber(), 80);
    // A locomotive whose body the train controller turns to 90 degrees less its direction of travel
    // (0 along +x), lying on its side as the model is built: [270, 90, 0].
    EXPECT_EQ(train->at("prefab").asString(), "locomotive");
    const auto& rotation = train->at("rotation").asArray();
    EXPECT_EQ(rotation[0].asNumber(), 270);
    EXPECT_EQ(rotation[1].asNumber(), 90);
    EXPECT_EQ(rotation[2].asNumber(), 0);
}

TEST(MakerExport, BadMapsAreRefusedWithWhatAndWhere) {
    const struct {
        const char* map;
        const char* says;
    } cases[] = {
        {"", "has no track"},
        {"4,4,Station,0,s,1=\n", "has no track"},
        {"27,3,Track,0,t,0=0101\n", "line 1: the track at tile 27,3 is off the map"},
        {"1,1,Track,0,t,0=0101\n0,-1,Track,0,t,0=1010\n", "line 2: the track at tile 0,-1 is off the map"},
        {"1,1,Track,0,t,0=01x1\n", "line 1: '01x1' is not a track code"},
        {"1,1,Track,0,t,0=0101\nnonsense\n", "line 2: no '='"},
        {"1,1,Track,0,t,0=0101\n1,1,Track,0,t,0=1010\n", "line 2: tile 1,1 holds a track already (line 1)"},
    };
    for (const auto& c : cases) {
        const MakerExport level = MakerExport::fromMapText(c.map, "bad");
        EXPECT_FALSE(level.ok) << c.map;
        EXPECT_NE(level.error.find(c.says), std::string::npos) << level.error;
        EXPECT_TRUE(level.scene.empty());
    }
}

TEST(MakerExport, NotesSayWhatTheLevelWillNotHave) {
    const MakerExport level =
        MakerExport::fromMapText("2,2,Track,0,t,0=0101\n3,2,Track,0,t,0=1010\n5,5,Station,0,s,1=\n", "x");
    ASSERT_TRUE(level.ok);
    const auto has = [&](const std::string& text) {
        return std::any_of(level.notes.begin(), level.notes.end(),
                           [&](const std::string& n) { return n.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("tile 2,2 joins towards 3,2, which does not join back"));
    EXPECT_TRUE(has("line 3: a Station is not exported"));
    // A level the game plays as it stands: its controller on the camera, a locomotive on the track.
    EXPECT_NE(level.scene.find("{\"type\": \"WorldUpdater\""), std::string::npos);
    EXPECT_NE(level.scene.find("\"prefab\": \"locomotive\""), std::string::npos);
}

// Through the program: a stored map exported with `ferrowick maker export` and played by
// `ferrowick sim`, which loads it without a complaint and runs its train round the track.
// `maker export OUT.level` writes the level file: the map's pieces, in the level format.
TEST(MakerExport, TheCommandWritesALevelFileForALevelPath) {
    const std::filesystem::path dataDir = temporary("level-data"), target = temporary("exported.level");
    const std::string map = "3,5,Track,0,t,0=0101\n2,5,Track,0,t,0=0100\n4,5,Track,0,t,0=0001\n";
    storeMap(dataDir, map);
    const std::string out = temporary("out"), err = temporary("err");
    ASSERT_EQ(run("maker export " + target.string() + " --data-dir " + dataDir.string(), out, err), 0)
        << slurp(err);
    const std::string written = slurp(target);
    EXPECT_EQ(written, MakerExport::fromMapText(map, target.stem().string()).levelFile);
    EXPECT_NE(written.find("\ntrain red "), std::string::npos);
    EXPECT_NE(written.find("\ndestination "), std::string::npos);
    EXPECT_TRUE(LevelCompiler::compile(written, target.string()).ok);
}

TEST(MakerExport, AnExportedLevelPlaysInTheSim) {
    // A figure of eight through a crossing, and a loop with a bar across it (two three-way tiles).
    const struct {
        const char* name;
        const char* map;
        std::size_t visited;  // maker tiles the front bogie runs over in the time
    } levels[] = {
        {"eight",
         "3,3,Track,0,t,0=1111\n4,3,Track,0,t,0=0101\n5,3,Track,0,t,0=1001\n5,4,Track,0,t,0=1010\n"
         "5,5,Track,0,t,0=0011\n4,5,Track,0,t,0=0101\n3,5,Track,0,t,0=0110\n3,4,Track,0,t,0=1010\n"
         "2,3,Track,0,t,0=0101\n1,3,Track,0,t,0=0110\n1,2,Track,0,t,0=1010\n1,1,Track,0,t,0=1100\n"
         "2,1,Track,0,t,0=0101\n3,1,Track,0,t,0=1001\n3,2,Track,0,t,0=1010\n",
         15},
        {"theta",
         "2,2,Track,0,t,0=1100\n3,2,Track,0,t,0=0101\n4,2,Track,0,t,0=1101\n5,2,Track,0,t,0=0101\n"
         "6,2,Track,0,t,0=1001\n2,3,Track,0,t,0=1010\n4,3,Track,0,t,0=1010\n6,3,Track,0,t,0=1010\n"
         "2,4,Track,0,t,0=0110\n3,4,Track,0,t,0=0101\n4,4,Track,0,t,0=0111\n5,4,Track,0,t,0=0101\n"
         "6,4,Track,0,t,0=0011\n",
         12},  // straight on at both three-way tiles: round the outside, not over the bar
    };
    for (const auto& level : levels) {
        const std::filesystem::path dataDir = temporary(std::string(level.name) + "-data");
        const std::filesystem::path assets = temporary(std::string(level.name) + "-assets");
        std::filesystem::remove_all(assets);
        std::filesystem::copy(FERROWICK_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
        storeMap(dataDir, level.map);

        const std::string out = temporary("out"), err = temporary("err");
        const std::filesystem::path scene = assets / "scenes" / "exported.scene";
        ASSERT_EQ(run("maker export " + scene.string() + " --data-dir " + dataDir.string(), out, err), 0)
            << slurp(err);
        EXPECT_NE(slurp(out).find("wrote "), std::string::npos);
        // The designer adds the level to the build list; so does the test.
        std::string build = slurp(assets / "build.json");
        build.insert(build.find('[') + 1, "\"exported\", ");
        std::ofstream(assets / "build.json") << build;

        // The player holds the screen to start the level, as in the game.
        const std::string trace = temporary("trace"), script = temporary("start.script");
        std::ofstream(script) << "0 hold 0.5\n";
        ASSERT_EQ(run("sim exported --seconds 24.5 --script " + script + " --assets " + assets.string() +
                          " --trace " + trace,
                      out, err),
                  0)
            << slurp(err);
        const fw::Json report = fw::Json::parse(slurp(out), "report");
        for (const fw::Json& line : report.at("log").asArray())
            EXPECT_EQ(line.at("level").asString(), "info")
                << level.name << ": " << line.at("text").asString();
        // Round and round: no bogie ever ran off the track.
        std::istringstream steps(slurp(trace));
        int lines = 0, bogies = 0;
        std::set<std::pair<int, int>> visited;
        for (std::string step; std::getline(steps, step); ++lines) {
            const fw::Json record = fw::Json::parse(step, "trace");
            for (const fw::Json& bogie : record.at("bogies").asArray()) {
                ++bogies;
                visited.emplace(static_cast<int>(std::floor(bogie.at("nextx").asNumber() / 15)),
                                static_cast<int>(std::floor(bogie.at("nextz").asNumber() / 15)));
                ASSERT_FALSE(bogie.at("descarrilar").asBool()) << level.name << " at step " << lines;
            }
        }
        EXPECT_GE(lines, 1200) << "24 s of fixed steps after the start";
        EXPECT_EQ(bogies, 2 * lines);
        EXPECT_EQ(visited.size(), level.visited) << level.name;
        std::filesystem::remove_all(assets);
        std::filesystem::remove_all(dataDir);
    }
}

// Each piece of an exported level (each corner of its cell at rail height) and its train, seen through its
// camera as the level controller sets it at 16:9 (14 degrees), lies on the screen below the band the HUD and
// the ready panel take.
void expectFramed(const fw::Json& scene, const std::string& what) {
    fw::Engine engine;
    fw::GameObject& eye = engine.createObject("Main Camera");
    int pieces = 0;
    for (const fw::Json& object : scene.at("objects").asArray()) {
        if (object.at("name").asString() != "Main Camera") continue;
        const auto& p = object.at("position").asArray();
        const auto& r = object.at("rotation").asArray();
        eye.setPosition({p[0].asFloat(), p[1].asFloat(), p[2].asFloat()});
        eye.setEulerAngles({r[0].asFloat(), r[1].asFloat(), r[2].asFloat()});
    }
    fw::Camera& camera = eye.addComponent<fw::Camera>();
    camera.fieldOfView = 14;
    for (const fw::Json& object : scene.at("objects").asArray()) {
        if (!object.find("prefab")) continue;
        ++pieces;
        const auto& at = object.at("position").asArray();
        // A piece by the corners of its cell at rail height; a train by the middle of its body.
        const bool train = object.at("prefab").asString().rfind("locomotive", 0) == 0;
        const float lift = train ? 0 : 4.4f, reach = train ? 0 : 2.5f;
        for (const auto& [dx, dz] :
             {std::pair{-reach, -reach}, {reach, -reach}, {-reach, reach}, {reach, reach}}) {
            const fw::Vec3 s = camera.worldToScreen(
                {at[0].asFloat() + dx, at[1].asFloat() + lift, at[2].asFloat() + dz}, 1280, 720);
            EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= 1280 && s.y >= 0.17f * 720 && s.y <= 720)
                << what << ": " << object.at("name").asString() << " corner at " << s.x << "," << s.y;
        }
    }
    EXPECT_GT(pieces, 3) << what;
}

// An exported level is not won when the player holds the screen to start it: its red train runs
// along the track as it lies (switches on their straight branch) to the end it comes to, which is
// its red destination, and the level is won when it stops there.
TEST(MakerExport, AnExportedLevelIsWonWhenItsTrainReachesItsDestination) {
    const struct {
        const char* name;
        const char* map;
        const char* destination;  // the level file's line
    } levels[] = {
        {"line", "2,5,Track,0,t,0=0100\n3,5,Track,0,t,0=0101\n4,5,Track,0,t,0=0101\n5,5,Track,0,t,0=0001\n",
         "destination 15,16 0 red x2"},
        // In at the switch's shared end, straight on to 4,5; the curve's end 3,4 comes first in map
        // order but the train does not go there.
        {"facing switch",
         "2,5,Track,0,t,0=0100\n3,4,Track,0,t,0=1000\n3,5,Track,0,t,0=0111\n4,5,Track,0,t,0=0001\n",
         "destination 12,16 0 red x2"},
        // In by the switch's straight branch, out at its shared end.
        {"trailing switch",
         "2,5,Track,0,t,0=0100\n3,5,Track,0,t,0=1101\n3,6,Track,0,t,0=0010\n4,5,Track,0,t,0=0001\n",
         "destination 12,16 0 red x2"},
        // Round a curve and up the map.
        {"curve", "1,1,Track,0,t,0=0100\n2,1,Track,0,t,0=1001\n2,2,Track,0,t,0=1010\n2,3,Track,0,t,0=0010\n",
         "destination 7,9 90 red x2"},
    };
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        const MakerExport exported = MakerExport::fromMapText(level.map, "exported");
        ASSERT_TRUE(exported.ok) << exported.error;
        EXPECT_NE(exported.levelFile.find(std::string("\n") + level.destination + "\n"), std::string::npos)
            << exported.levelFile;
        EXPECT_NE(exported.levelFile.find("\ncamera auto\n"), std::string::npos);
        expectFramed(fw::Json::parse(exported.scene, "scene"), level.name);

        const std::filesystem::path dataDir = temporary("won-data"), assets = temporary("won-assets");
        std::filesystem::remove_all(assets);
        std::filesystem::remove_all(dataDir);
        std::filesystem::copy(FERROWICK_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
        storeMap(dataDir, level.map);
        const std::string out = temporary("out"), err = temporary("err");
        ASSERT_EQ(run("maker export " + (assets / "scenes" / "exported.scene").string() + " --data-dir " +
                          dataDir.string(),
                      out, err),
                  0)
            << slurp(err);
        std::string build = slurp(assets / "build.json");
        build.insert(build.find('[') + 1, "\"exported\", ");
        std::ofstream(assets / "build.json") << build;
        // The press that starts the level lands in a corner, off every piece (on a switch it would
        // throw it).
        const std::string script = temporary("hold.script");
        std::ofstream(script) << "0 down 1275 715\n0.5 up 1275 715\n";
        const auto play = [&](double seconds) {
            const std::filesystem::path runData = temporary("won-run");
            std::filesystem::remove_all(runData);
            EXPECT_EQ(
                run("sim exported --seconds " + std::to_string(seconds) + " --script " + script +
                        " --screen 1280x720 --assets " + assets.string() + " --data-dir " + runData.string(),
                    out, err),
                0)
                << slurp(err);
            std::filesystem::remove_all(runData);
            return fw::Json::parse(slurp(out), "report");
        };
        // Held and started: the train is on its way, the level not yet over.
        const fw::Json started = play(1.5);
        EXPECT_EQ(started.at("level").at("state").asInt(), 1) << slurp(out);
        EXPECT_EQ(started.at("level").at("end").asInt(), 0) << "won or lost at the start";
        const fw::Json later = play(20);
        EXPECT_EQ(later.at("level").at("end").asInt(), 2) << slurp(out);
        ASSERT_EQ(later.at("trains").asArray().size(), 1u);
        EXPECT_EQ(later.at("trains").asArray()[0].at("color").asInt(), 1);
        EXPECT_TRUE(later.at("trains").asArray()[0].at("finalizado_ok").asBool());
        std::filesystem::remove_all(assets);
        std::filesystem::remove_all(dataDir);
    }
}

// When the train comes to no end (here it runs off where a tile joins nothing), its destination is
// the first other end; a map with no end free for one keeps a colourless train and says why.
TEST(MakerExport, WithoutAnEndOnItsWayTheTrainGoesToTheNextEndOrStaysColourless) {
    const MakerExport offTheEdge =
        MakerExport::fromMapText("2,5,Track,0,t,0=0100\n3,5,Track,0,t,0=0101\n6,8,Track,0,t,0=1000\n", "x");
    ASSERT_TRUE(offTheEdge.ok) << offTheEdge.error;
    EXPECT_NE(offTheEdge.levelFile.find("\ndestination 19,26 270 red x2\n"), std::string::npos)
        << offTheEdge.levelFile;
    EXPECT_NE(offTheEdge.levelFile.find("\ntrain red 7,16 0\n"), std::string::npos) << offTheEdge.levelFile;

    for (const char* map : {"1,1,Track,0,t,0=1100\n2,1,Track,0,t,0=1001\n1,2,Track,0,t,0=1010\n"
                            "2,2,Track,0,t,0=1010\n1,3,Track,0,t,0=0110\n2,3,Track,0,t,0=0011\n",
                            "4,4,Track,0,t,0=0100\n4,3,Track,0,t,0=0101\n"}) {
        const MakerExport level = MakerExport::fromMapText(map, "x");
        ASSERT_TRUE(level.ok) << level.error;
        EXPECT_NE(level.levelFile.find("\ntrain none "), std::string::npos) << map;
        EXPECT_EQ(level.levelFile.find("\ndestination "), std::string::npos) << map;
        EXPECT_TRUE(std::any_of(level.notes.begin(), level.notes.end(), [](const std::string& n) {
            return n.find("no second dead end for the train's destination") != std::string::npos;
        })) << map;
    }
}

TEST(MakerExport, TheCommandRefusesBadMapsAndMissingStoresWithExitTwo) {
    const std::string out = temporary("out"), err = temporary("err");
    const std::filesystem::path dataDir = temporary("bad-data"), target = temporary("never.scene");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    EXPECT_EQ(run("maker export " + target.string() + " --data-dir " + dataDir.string(), out, err), 2);
    EXPECT_NE(slurp(err).find("no stored map"), std::string::npos) << slurp(err);
    EXPECT_FALSE(std::filesystem::exists(fw::DataFolder::preferencesFile(dataDir))) << "no store was made";

    storeMap(dataDir, "3,30,Track,0,t,0=1010\n");
    EXPECT_EQ(run("maker export " + target.string() + " --data-dir " + dataDir.string(), out, err), 2);
    EXPECT_EQ(slurp(err),
              "ferrowick maker: line 1: the track at tile 3,30 is off the map (tiles run from 0 to 26)\n");
    EXPECT_FALSE(std::filesystem::exists(target));

    EXPECT_EQ(run("maker import x", out, err), 2);
    EXPECT_NE(slurp(err).find("expected 'maker export OUT.scene'"), std::string::npos);
    std::filesystem::remove_all(dataDir);
}
