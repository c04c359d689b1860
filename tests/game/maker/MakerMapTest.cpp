// The maker's map and its track tiles: the model each connection code picks, tiles re-tiled from
// their neighbours, the edge of the map, and the map's text in the preference store.

#include "MakerFixture.hpp"

#include "engine/platform/PreferenceStore.hpp"
#include "game/maker/ElementEditorTrack.hpp"
#include "game/maker/God.hpp"
#include "game/maker/Track.hpp"
#include "game/maker/XMLWriter.hpp"
#include "engine/platform/SafeFile.hpp"

#include <cmath>

namespace {

// Folds a heading into 0 to 359 whole degrees so it can be compared with the tables. In C++ the
// remainder keeps the sign of the dividend, so 360 is added before the second remainder: -90 stays
// -90, becomes 270 and stays 270. Rounding comes first, so 359.6 becomes 360 and then 0.
int headingOf(const fw::GameObject& object) {
    return (static_cast<int>(std::lround(object.heading())) % 360 + 360) % 360;
}

}  // namespace

// Adds one helper to the shared maker fixture, so each test here starts from a freshly loaded
// maker scene with its own data folder and can set up tiles without going through the pointer.
class MakerMapTest : public MakerTest {
protected:
    // A track put on the map as loading does: made with a code, then placed.
    BuildingTrack& put(int x, int z, const std::string& code = "") {
        // Making a tile and placing it are two steps. The model table test below stops after the
        // first one, and the off-map test shows that the second can leave a tile unplaced.
        BuildingTrack* t = editor().trackEditor()->createSingleTrack(x, z, code);
        EXPECT_TRUE(t);
        map().setBuilding(*t);
        return *t;
    }
};

// The four digits of a code stand for the sides z + 1, x + 1, z - 1 and x - 1, in that order. One
// set digit gives an end, two opposite ones a straight, two adjacent ones a curve, three a fork
// and four a cross, and the cross counts as a bifurcation too. "0000" falls back to the straight.
TEST_F(MakerMapTest, EachCodePicksItsModelHeadingAndFlags) {
    // The code table of the design, written out again.
    const struct {
        const char* code;
        const char* model;
        int heading;  // degrees
        bool end, bifurc;
    } cases[] = {
        {"0000", "road_straight", 0, false, false},  {"1010", "road_straight", 0, false, false},
        {"0101", "road_straight", 90, false, false}, {"1000", "road_end", 180, true, false},
        {"0100", "road_end", 270, true, false},      {"0010", "road_end", 0, true, false},
        {"0001", "road_end", 90, true, false},       {"1100", "road_curve", 0, false, false},
        {"0110", "road_curve", 90, false, false},    {"0011", "road_curve", 180, false, false},
        {"1001", "road_curve", 270, false, false},   {"1110", "road_bifurc", 0, false, true},
        {"1101", "road_bifurc", 270, false, true},   {"1011", "road_bifurc", 180, false, true},
        {"0111", "road_bifurc", 90, false, true},    {"1111", "road_cross", 0, false, true},
    };
    for (const auto& c : cases) {
        // Tile (4, 4): an even sum picks the first straight.
        BuildingTrack* t = editor().trackEditor()->createSingleTrack(4, 4, c.code);
        // Stops the test here if there is no model, because the checks below read through `road`.
        ASSERT_TRUE(t && t->road) << c.code;
        EXPECT_EQ(t->road->name(), c.model) << c.code;
        EXPECT_EQ(headingOf(*t->road), c.heading) << c.code;
        EXPECT_EQ(t->is_end, c.end) << c.code;
        EXPECT_EQ(t->is_bifurc, c.bifurc) << c.code;
        EXPECT_TRUE(t->track) << c.code << ": the model's Track";
        // A tile is 15 units wide and its model stands in the middle: 4 * 15 + 7.5 = 67.5 on both
        // axes.
        const fw::Vec3 at = t->road->position();
        EXPECT_FLOAT_EQ(at.x, 67.5f);
        EXPECT_FLOAT_EQ(at.z, 67.5f);
        // This tile was never given to setBuilding, so its object is destroyed directly and not
        // through deleteBuild.
        t->gameObject().destroy();
    }
    // An odd tile takes the second straight; an unknown code makes no model.
    BuildingTrack* odd = editor().trackEditor()->createSingleTrack(4, 5, "1010");
    EXPECT_EQ(odd->road->name(), "road_straight_b");
    // The tile has a model from "1010" at this point, so the check proves that a code with a
    // character other than 0 or 1 takes the old model away.
    odd->setOrientation("10x0");
    EXPECT_FALSE(odd->road);
    EXPECT_FALSE(odd->is_bifurc || odd->is_end);
}

// Works from the neighbours to the code and on to the model: getRoadsAround reads the four sides,
// and fixPosition stores that result as the tile's code and changes the model to match. Offsets
// (0, 1) and (1, 0) set the first two digits, which gives "1100" and a curve.
TEST_F(MakerMapTest, ATrackTakesItsCodeFromTheTracksAroundIt) {
    const struct {
        std::vector<std::pair<int, int>> neighbours;  // offsets
        const char* code;
        const char* model;
        int heading;
    } cases[] = {
        {{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, "1111", "road_cross", 0},
        {{{0, 1}, {1, 0}}, "1100", "road_curve", 0},
        {{{1, 0}, {0, -1}, {-1, 0}}, "0111", "road_bifurc", 90},
        {{{0, -1}}, "0010", "road_end", 0},
        {{}, "0000", "road_straight", 0},
    };
    for (const auto& c : cases) {
        // Placed with an empty code, so that even the case without neighbours, "0000", counts as a
        // change and fixPosition returns true.
        BuildingTrack& centre = put(10, 10);
        std::vector<BuildingTrack*> around;
        // The neighbours have empty codes of their own and still count: getRoadsAround asks
        // whether a track is there, not where it points.
        for (const auto& [dx, dz] : c.neighbours) around.push_back(&put(10 + dx, 10 + dz));
        EXPECT_EQ(map().getRoadsAround(10, 10), c.code);
        EXPECT_TRUE(centre.fixPosition()) << "the code changed from the empty one";
        EXPECT_EQ(centre.current_orientation, c.code);
        EXPECT_EQ(centre.road->name(), c.model) << c.code;
        EXPECT_EQ(headingOf(*centre.road), c.heading) << c.code;
        // Both the neighbours and the centre go before the next case. A track left at (9, 10) by
        // the cross would turn the following "1100" into "1101".
        for (BuildingTrack* t : around) map().deleteBuild(*t);
        map().deleteBuild(centre);
        frame();
    }
}

// With tracks at z + 1 and x + 1 the neighbour code is "1100". While fix_straight is set, that
// code is masked with the tile's own "0101", digit by digit, which leaves "0100". The first fix
// clears the flag, so the second one takes the full "1100".
TEST_F(MakerMapTest, AFreshStraightKeepsOnlyItsOwnSidesOnItsFirstFix) {
    put(10, 11);  // a track beside the straight
    BuildingTrack& straight = put(10, 10, "0101");
    put(11, 10);
    straight.fix_straight = true;
    straight.fixPosition();
    EXPECT_EQ(straight.current_orientation, "0100") << "the side track at z + 1 is masked out";
    EXPECT_FALSE(straight.fix_straight);
    straight.fixPosition();
    EXPECT_EQ(straight.current_orientation, "1100") << "later fixes take every neighbour";
}

// Unlike fixPosition, checkNeighbours takes the wanted sides as its argument and keeps a side when
// the tile there points back. The x + 1 side of `a` is the second digit and must meet the fourth
// digit of `b`: "1010" has 0 there, "0001" has 1.
TEST_F(MakerMapTest, NeighboursJoinOnlyWhenBothPointAtEachOther) {
    BuildingTrack& a = put(3, 3, "0101");
    BuildingTrack& b = put(4, 3, "1010");
    a.checkNeighbours("0101");
    EXPECT_EQ(a.current_orientation, "0000") << "(4, 3) runs along z and (2, 3) is empty";
    b.setOrientation("0001");
    // The wanted code is passed again because the first call left `a` at "0000"; starting from
    // that, there would be no side to keep.
    a.checkNeighbours("0101");
    EXPECT_EQ(a.current_orientation, "0100") << "now both point at each other";
}

// The map is 27 tiles on each axis, with indices 0 to 26. Lookups beyond that answer with null or
// false, so code that inspects neighbours can ask about tiles past the edge.
TEST_F(MakerMapTest, TilesOffTheMapHoldNothing) {
    BuildingTrack& inside = put(26, 26, "1010");
    EXPECT_EQ(map().getCell(26, 26), &inside);
    // One step past each of the four edges, then a tile past two of them at once.
    for (const auto& [x, z] : {std::pair{27, 0}, {0, 27}, {-1, 0}, {0, -1}, {27, 27}}) {
        EXPECT_EQ(map().getCell(x, z), nullptr) << x << "," << z;
        EXPECT_FALSE(map().isRoad(x, z)) << x << "," << z;
        EXPECT_FALSE(map().existsBuilding(x, z)) << x << "," << z;
        EXPECT_FALSE(Map::isGoodCoordinates(x, z)) << x << "," << z;
    }
    // Making a track off the map works; it is setBuilding that leaves it out, and the list of
    // tracks below shows this.
    BuildingTrack& outside = *editor().trackEditor()->createSingleTrack(27, 3, "1010");
    EXPECT_FALSE(map().checkPosition(outside));
    map().setBuilding(outside);
    EXPECT_EQ(tracks(), std::vector<std::string>{"26,26=1010"}) << "the off-map track was not placed";
    EXPECT_EQ(map().getRoadsAround(26, 25), "1000") << "(26, 26) above; (27, 25) is off the map";
}

TEST_F(MakerMapTest, GridAndTileCoordinates) {
    // The middle of a tile is its index * 15 + 7.5, so 3 gives 52.5 and 5 gives 82.5. The height
    // for level 0 is 0.05.
    const fw::Vec3 centre = Map::getTiledCoordinates(3, 0, 5);
    EXPECT_EQ(centre, fw::Vec3(52.5f, 0.05f, 82.5f));
    const struct {
        fw::Vec3 world;
        Vector3i grid;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}},
                 {{14.99f, 0, 15}, {0, 0, 1}},
                 {{-0.01f, 0, 3}, {-1, 0, 0}},
                 {{405, 0, 404.9f}, {27, 0, 26}},
                 {{52.5f, 16, -15.1f}, {3, 1, -2}}};
    // World to grid divides by 15 and rounds down, not towards zero: -0.01 belongs to tile -1 and
    // -15.1 to tile -2. The result is not clamped to the map, so 405 gives 27, one past the last
    // tile.
    for (const auto& c : cases)
        EXPECT_EQ(Map::getGridCoordinatesFromWorld(c.world), c.grid) << c.grid.ToString();
    EXPECT_EQ(Vector3i(3, 0, -5).ToString(), "3,0,-5");
}

TEST_F(MakerMapTest, SaveWritesEveryTileByXThenZAndLoadBringsThemBack) {
    // Placed in a different order from the expected text, so the sorting by x and then z has to
    // come from save itself.
    put(3, 5, "0101");
    put(3, 2, "1100");
    put(1, 7, "1111");
    const std::string text = map().save();
    const std::string expected =
        "1,7,Track,0,trackObject,0=1111\n"
        "3,2,Track,0,trackObject,0=1100\n"
        "3,5,Track,0,trackObject,0=0101\n";
    // The text is both returned and stored under the key "map", which is where load reads it from.
    EXPECT_EQ(text, expected);
    EXPECT_EQ(engine().preferences()->getString("map"), expected);

    // The map is emptied without saving, so the stored text is still there and whatever comes back
    // has come from it.
    map().clearMap();
    frame();
    EXPECT_TRUE(tracks().empty());
    map().load();
    EXPECT_EQ(tracks(), (std::vector<std::string>{"1,7=1111", "3,2=1100", "3,5=0101"}));
    const auto* loaded = dynamic_cast<BuildingTrack*>(map().getCell(1, 7));
    EXPECT_EQ(loaded->state, BuildingState::FullyWorking);
    EXPECT_EQ(loaded->road->name(), "road_cross");
    EXPECT_EQ(map().save(), expected) << "a second round trip changes nothing";
}

// An empty map is still written: the key exists and holds empty text. Loading then replaces what
// is on the map with what is stored, here nothing.
TEST_F(MakerMapTest, AnEmptyMapStoresEmptyTextAndLoadingNothingClearsTheMap) {
    EXPECT_EQ(map().save(), "");
    EXPECT_TRUE(engine().preferences()->hasKey("map"));
    // Placed after the save, so the store knows nothing of this track and load has to remove it.
    put(4, 4, "1010");
    map().load();
    frame();
    EXPECT_TRUE(tracks().empty());
    EXPECT_EQ(engine().findObjectsOfType<BuildingTrack>().size(), 0u)
        << "the cleared track's object went too";
}

// The first line to claim a tile wins, so (2, 2) keeps "0101" and the later "1010" is refused. The
// last line shows that trailing carriage returns are stripped from the code and that the 90 in the
// fourth field does not affect it.
TEST_F(MakerMapTest, LoadingSkipsOtherBuildingsAndDamagedLinesButKeepsTheRest) {
    engine().preferences()->setString("map",
                                      "2,2,Track,0,trackObject,0=0101\n"
                                      "\n"
                                      "4,4,Station,0,station,1=\n"
                                      "not a building\n"
                                      "30,2,Track,0,trackObject,0=0101\n"
                                      "5,5,Track,0,trackObject,0=01\n"
                                      "2,2,Track,0,trackObject,0=1010\n"
                                      "3,2,Track,90,trackObject,0=0001\r\r\n");
    map().load();
    EXPECT_EQ(tracks(), (std::vector<std::string>{"2,2=0101", "3,2=0001"}));
    int errors = 0;
    // The search is pinned to position 0, so it is a starts-with test and other errors in the log
    // are not counted. The blank line and the Station line are skipped without an error.
    for (const auto& line : engine().log().lines())
        if (line.level == fw::LogLevel::Error && line.text.rfind("maker: stored map, line ", 0) == 0)
            ++errors;
    EXPECT_EQ(errors, 4) << "line 4 unreadable, 5 off the map, 6 no code, 7 a tile taken";
}

TEST_F(MakerMapTest, ResetGameWipesTheStoreWhenTheSceneWakes) {
    engine().preferences()->setString("LevelComplete_0_1", "3");
    fw::GameObject& other = engine().createObject("God2");
    // Switched off before the component is added, so God does not wake until reset_game has been
    // set; the wipe happens on waking.
    other.setActive(false);
    God& god = other.addComponent<God>();
    god.reset_game = true;
    EXPECT_TRUE(engine().preferences()->hasKey("LevelComplete_0_1")) << "not before it wakes";
    other.setActive(true);
    EXPECT_FALSE(engine().preferences()->hasKey("LevelComplete_0_1"));
    // Waking also makes this component the shared instance.
    EXPECT_EQ(God::Instance.get(), &god);
}

// Attributes go into the start tag of the element opened last. An element without content closes
// as " />", and one that holds text closes on the same line.
TEST_F(MakerMapTest, TheXmlWriterWritesUnderTheDataFolderOnly) {
    XMLWriter& writer = engine().createObject("writer").addComponent<XMLWriter>();
    ASSERT_TRUE(writer.StartDocument("level_1"));
    writer.WriteStartElement("level");
    writer.WriteAttributeString("name", "Fish & \"chips\"");
    writer.WriteStartElement("track");
    writer.WriteAttributeString("code", "0101");
    writer.WriteEndElement();
    writer.WriteStartElement("note");
    writer.WriteString("a < b");
    // Both "note" and "level" are still open here, and EndDocument closes them from the inside
    // out.
    ASSERT_TRUE(writer.EndDocument()) << "ends the open elements too";
    const std::filesystem::path file = dataDir_ / "Resources" / "level_1.xml";
    EXPECT_EQ(writer.file(), file);
    EXPECT_EQ(fw::SafeFile::read(file),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<level name=\"Fish &amp; &quot;chips&quot;\">\n"
              "  <track code=\"0101\" />\n"
              "  <note>a &lt; b</note>\n"
              "</level>\n");
    // A parent step, an absolute path, a subfolder and an empty name are all refused. The calls
    // after a refused start must do no harm, and EndDocument reports false.
    for (const char* name : {"../escape", "/tmp/abs", "a/b", ""}) {
        EXPECT_FALSE(writer.StartDocument(name)) << name;
        writer.WriteStartElement("x");
        EXPECT_FALSE(writer.EndDocument()) << name;
    }
    // Documents go into the Resources folder, so "../escape" would have ended up here, one level
    // above it.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "escape.xml"));
}
