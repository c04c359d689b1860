#include "../ScratchFolder.hpp"
#include "engine/core/Json.hpp"
#include "game/levelfile/LevelCamera.hpp"
#include "game/levelfile/LevelCompiler.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct Placed {
    std::string prefab;
    double x, y, z;
    int rotation;
};

std::map<std::string, Placed> placed(const std::string& scene) {
    std::map<std::string, Placed> out;
    const fw::Json doc = fw::Json::parse(scene, "compiled.scene");
    for (const fw::Json& o : doc.at("objects").asArray()) {
        if (!o.find("prefab")) continue;
        const auto& p = o.at("position").asArray();
        int rotation = 0;
        if (o.find("rotation")) rotation = static_cast<int>(o.at("rotation").asArray()[1].asNumber());
        out[o.at("name").asString()] = {o.at("prefab").asString(), p[0].asNumber(), p[1].asNumber(),
                                        p[2].asNumber(), rotation};
    }
    return out;
}

std::string compileOk(const std::string& text) {
    const LevelCompiler c = LevelCompiler::compile(text, "t.level");
    EXPECT_TRUE(c.ok) << (c.errors.empty() ? "" : c.errors.front());
    return c.scene;
}

TEST(LevelCompilerTest, BadLevelsNameTheLineAndWhatIsWrong) {
    // Lines 2 to 4: a red train on two straights that lead to its destination.
    const std::string train = "\ntrain red 0,0 0\nstraight 0,0 0 x2\ndestination 2,0 0 red\n";
    const std::pair<std::string, std::string> cases[] = {
        {"straigth 0,0 0" + train, "t.level:1: unknown word 'straigth'"},
        {"straight 0,0 45" + train, "t.level:1: heading '45': 0, 90, 180 or 270"},
        {"straight 0;0 0" + train, "t.level:1: '0;0' is not a cell X,Z"},
        {"straight 0,0" + train, "t.level:1: 'straight' needs a heading"},
        {"straight -1,0 0 x0" + train, "t.level:1: 'x 0': a whole number of at least 1"},
        {"straight -1,0 0 wagons 2" + train, "t.level:1: 'straight' takes no 'wagons'"},
        {"curve 0,0 0 up" + train, "t.level:1: 'up': a curve turns left or right"},
        {"minClicks two" + train, "t.level:1: 'two' is not a whole number (a count)"},
        {"minClicks 1\nminClicks 2" + train, "t.level:2: 'minClicks' is given twice"},
        {"destination 4,0 0 purple" + train,
         "t.level:1: 'purple' is not a train colour (red, blue, yellow, green)"},
        // Two pieces on one cell: a straight under the destination, a curve over a straight.
        {"straight 2,0 0" + train,
         "t.level:4: destination 'destination_2_0': cell 2,0 is taken by 'straight_2_0' (line 1)"},
        {"curve 1,0 90 left" + train,
         "t.level:3: straight 'straight_0_0': cell 0,0 is taken by 'curve_1_0' (line 1)"},
        {"destination 5,0 0 blue" + train, "t.level:1: destination colour blue: no train has it"},
        {"train blue 1,0 0" + train, "t.level:1: the blue train has no destination of its colour"},
        {"train red 9,9 0 wagons 1" + train, "t.level:1: train red stands on no track: nothing at 9,9"},
        {"straight -1,0 0\ntrain red 0,0 0 wagons 2\nstraight 0,0 0 x2\ndestination 2,0 0 red\n",
         "t.level:2: train red's wagon 2 stands on no track: nothing at -2,0"},
        {"tutorial TUTORIAL_SWITCH arrow sw" + train,
         "t.level:1: the tutorial arrow points at 'sw', and no piece has that name"},
        {"straight -3,0 0 x3 name a\nstraight -6,0 0 x3 name a" + train,
         "t.level:2: the name 'a_1' is already used (line 1)"},
        {"lever l 0,2 nothere" + train, "t.level:1: lever 'l': no piece is named 'nothere'"},
        {"curve -2,-1 0 left name c\nlever l 0,2 c" + train,
         "t.level:2: lever 'l': 'c' is a curve, not a switch"},
        {"light l 1,0 0" + train, "t.level:3: straight 'straight_1_0': cell 1,0 is taken by 'l_1' (line 1)"},
        {"light l -1,0 0\nstraight -1,-1 0" + train,
         "t.level:1: 'l' would stand on 'straight_-1_-1' at -1,-1; write 'left' to put it on the other side"},
        {"camera 1,2 55" + train,
         "t.level:1: 'camera' takes 'auto', or a world position X,Y,Z and a downward tilt in degrees"},
        {"# nothing but a comment\n", "t.level: a level needs at least one piece"},
        {"portal p 1,0 0 to q" + train, "t.level:1: portal 'p': no piece is named 'q'"},
        {"curve -2,-1 0 left name c\nportal p 1,0 0 to c" + train,
         "t.level:2: portal 'p': 'c' is a curve, not a portal"},
        {"barrier b 4,4 holds r" + train,
         "t.level:1: barrier 'b': no straight road has its first cell at 4,4"},
        {"road 4,4 0 name r\nbarrier b 4,4 holds c" + train, "t.level:2: barrier 'b': 'c' is not a road"},
        {"car 9,9 0" + train, "t.level:1: car 'car_9_9' stands on no road"},
        {"bank k 3,2 0 green\nstraight 6,2 0" + train, "t.level:1: bank colour green: no train has it"},
        {"tutorial TUTORIAL_SWITCH arrow c\ncurve -2,-1 0 left name c" + train,
         "t.level:1: the tutorial arrow cannot point at a curve (a switch, light, rocks, station, bank or "
         "portal)"},
        {"station s 3,3 0 passengers red 4" + train, "t.level:1: passengers red: a count from 0 to 3"},
        {"road 0,4 0\nroad 1,4 90" + train,
         "t.level:2: road 'road_1_4': road cell 1,4 is taken by 'road_0_4' (line 1)"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const LevelCompiler c = LevelCompiler::compile(text, "t.level");
        EXPECT_FALSE(c.ok);
        EXPECT_TRUE(c.scene.empty());
        ASSERT_FALSE(c.errors.empty());
        EXPECT_EQ(c.errors.front(), expected);
    }
}

// The stand-in of world 0's first position, written by hand as a scene before the level format and
// then as this level file (world 0's own first level has replaced it since): the compiled level
// lays every piece where that scene did.
const char* const kStandIn =
    R"(# World 0, position 1, until the level content arrives: level_demo1 in the level format.
# A red train with its wagon comes east to a type-2 switch. Its straight branch ends at a buffer
# stop, its curved branch (north) at a red one: one tap on the switch before the train
# reaches it sends the train home. Three stars for that one tap.
minClicks 1
straight -6,0 0 x6 name in      # in_1 .. in_6, from x = -30 eastwards
switch2 switch 0,0 0            # the train enters at cell 0,0 heading east; the curve turns left
straight 2,0 0 x2 name straight
deadend 4,0 0 x2                # the wrong way: a buffer stop of no colour
straight 1,2 90 x2 name curve   # the curved branch leaves northwards from cell 1,1
destination 1,4 90 red x2
train red -4,0 0 wagons 1
)";

TEST(LevelCompilerTest, TheFirstLevelLaysItsPiecesWhereTheHandWrittenSceneDid) {
    const std::map<std::string, Placed> got = placed(compileOk(kStandIn));
    // name in the old scene -> (prefab, x, z, rotation about y), the stops now wearing the buffer
    // stop on their last cell; the old blue stop is an uncoloured one (a dead end) now.
    const std::map<std::string, Placed> expected{{"in_1", {"Railway_1x1", -30, 0, 0, 0}},
                                                 {"in_6", {"Railway_1x1", -5, 0, 0, 0}},
                                                 {"switch", {"Railway_2x2_bifurc_2", 2.5, 0, 2.5, 0}},
                                                 {"straight_1", {"Railway_1x1", 10, 0, 0, 0}},
                                                 {"straight_2", {"Railway_1x1", 15, 0, 0, 0}},
                                                 {"deadend_4_0", {"Railway_1x1", 20, 0, 0, 0}},
                                                 {"deadend_5_0", {"Destination", 25, 0, 0, 0}},
                                                 {"curve_1", {"Railway_1x1", 5, 0, 10, 270}},
                                                 {"curve_2", {"Railway_1x1", 5, 0, 15, 270}},
                                                 {"destination_1_4", {"Railway_1x1", 5, 0, 20, 270}},
                                                 {"destination_1_5", {"Destination", 5, 0, 25, 270}},
                                                 {"locomotive_red", {"locomotive", -20, 4.4, 0, 90}},
                                                 {"locomotive_red_wagon_1", {"wagon", -25.5, 4.4, 0, 90}}};
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(got.count(name));
        const Placed& p = got.at(name);
        EXPECT_EQ(p.prefab, want.prefab);
        EXPECT_DOUBLE_EQ(p.x, want.x);
        EXPECT_DOUBLE_EQ(p.y, want.y);
        EXPECT_DOUBLE_EQ(p.z, want.z);
        EXPECT_EQ(p.rotation, want.rotation);
    }
    EXPECT_EQ(got.size(), 17u);  // in_1 .. in_6, the switch, 8 straights and stops, engine, wagon
}

// A 2x2 piece is given by the cell a train enters it from and its heading there; the corner it is
// placed on and its turn follow from the prefabs' own frames (a curve joins the +z edge of the
// block's -x column to the +x edge of its -z row; a type-2 switch's shared end is the -x end of the
// -z row).
TEST(LevelCompilerTest, BlocksArePlacedOnTheCornerOfTheirFourCells) {
    const std::string train = "\ntrain none 0,0 0\nstraight 0,0 0\n";
    const std::tuple<std::string, double, double, int> cases[] = {
        {"curve 4,0 180 right", 17.5, 2.5, 0},  // in westwards at cell 4,0 (x 20), out north
        {"curve 4,0 270 left", 22.5, -2.5, 0},  // in southwards at 4,0, out east
        {"curve 4,0 0 left", 22.5, 2.5, 270},   // in eastwards, out north
        {"switch2 s 4,0 0", 22.5, 2.5, 0},      // as the hand-written levels lay it
        {"switch2 s 4,0 180", 17.5, -2.5, 180}, {"switch1 s 4,0 180", 17.5, 2.5, 0},
        {"switch1 s 4,0 0", 22.5, -2.5, 180},   {"switch3 s 4,0 180", 17.5, 2.5, 0},
        {"switch3 s 4,0 90", 22.5, 2.5, 90},  // its second curve through 3,0 and 3,1
    };
    for (const auto& [line, x, z, rotation] : cases) {
        SCOPED_TRACE(line);
        const auto got = placed(compileOk(line + train));
        const std::string name = got.count("s") ? "s" : "curve_4_0";
        ASSERT_TRUE(got.count(name));
        EXPECT_DOUBLE_EQ(got.at(name).x, x);
        EXPECT_DOUBLE_EQ(got.at(name).z, z);
        EXPECT_EQ(got.at(name).rotation, rotation);
    }
}

}  // namespace

namespace {

// Buildings, pads, portals, roads, cars and cows stand where the hand-written demo levels put them.
TEST(LevelCompilerTest, OtherPiecesStandWhereTheDemoLevelsPutThem) {
    const std::string train = "\ntrain red -6,0 0\nstraight -8,0 0 x7\ndestination 8,0 0 red\n";
    const std::tuple<std::string, std::string, std::string, double, double, double, int> cases[] = {
        // level_station, level_bank, level_rocks: three straights centred on the object.
        {"station station -1,0 0 passengers red 2\nstraight 2,0 0 x6", "station", "TrainstationPickup", 0, 0,
         0, 0},
        {"bank bank -1,0 0 red\nstraight 2,0 0 x6", "bank", "Bank", 0, 0, 0, 0},
        {"rocks rocks -1,0 0\nstraight 2,0 0 x6", "rocks", "Rocks", 0, 0, 0, 0},
        // level_speedup: a pad over two cells from -6,0, at x = -27.5 between them.
        {"straight -1,0 0 x9\nspeedup pad -12,0 0", "pad", "Speedup", -57.5, 0, 0, 0},
        // level_portals: a portal over cell 1,3, lifted so that trains come out at rail height.
        {"straight -1,0 0 x9\nportal portal_in 1,3 90", "portal_in", "Portal", 5, 0.34212, 15, 270},
        // level_barrier: the road west of the loop and the car on its right-hand lane going south.
        {"straight -1,0 0 x9\nroad 0,2 270 name road_w2", "road_w2", "Road_01", 2.5, 0, 12.5, 90},
        {"straight -1,0 0 x9\nroad 0,2 270 name road_w2\ncar 0,2 270 name car", "car", "Car", 0.3, 4.2439224,
         12.5, 180},
        {"straight -1,0 0 x9\nroadcurve 1,-2 90 name road_sw", "road_sw", "Road_curve", 7.5, 0, -7.5, 90},
        // A cow on the ground of its cell, looking along +z (its own forward) when it faces north.
        {"straight -1,0 0 x9\ncow 2,2 90 name daisy", "daisy", "Cow", 10, 3.7, 10, 0},
        {"straight -1,0 0 x9\ncow 2,2 0 name daisy", "daisy", "Cow", 10, 3.7, 10, 90},
    };
    for (const auto& [lines, name, prefab, x, y, z, rotation] : cases) {
        SCOPED_TRACE(lines);
        const auto got = placed(compileOk(lines + train));
        ASSERT_TRUE(got.count(name));
        EXPECT_EQ(got.at(name).prefab, prefab);
        EXPECT_NEAR(got.at(name).x, x, 1e-6);
        EXPECT_NEAR(got.at(name).y, y, 1e-6);
        EXPECT_NEAR(got.at(name).z, z, 1e-6);
        EXPECT_EQ(got.at(name).rotation, rotation);
    }
}

}  // namespace
