// The grid's rounding: half-way values go to the even neighbour, on single-precision quotients.

#include "TrackFixture.hpp"

#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_2x2_curve.hpp"
#include "game/track/TrackGrid.hpp"

namespace {

TEST(TrackGrid, RoundingTable) {
    struct Case {
        const char* what;
        int got;
        int expected;
    } cases[] = {
        {"2.5", TrackGrid::roundToInt(2.5f), 2},       {"3.5", TrackGrid::roundToInt(3.5f), 4},
        {"-2.5", TrackGrid::roundToInt(-2.5f), -2},    {"-3.5", TrackGrid::roundToInt(-3.5f), -4},
        {"2.4999", TrackGrid::roundToInt(2.4999f), 2}, {"2.5001", TrackGrid::roundToInt(2.5001f), 3},
        {"x 12.5", TrackGrid::cellOf(12.5f), 2},       {"x 17.5", TrackGrid::cellOf(17.5f), 4},
        {"x -12.5", TrackGrid::cellOf(-12.5f), -2},    {"x -17.5", TrackGrid::cellOf(-17.5f), -4},
        {"x 7.6", TrackGrid::cellOf(7.6f), 2},         {"x -2.5", TrackGrid::cellOf(-2.5f), 0},
        {"height 4.4", TrackGrid::levelOf(4.4f), 0},   {"height -5.6", TrackGrid::levelOf(-5.6f), -1},
        {"height 5.5", TrackGrid::levelOf(5.5f), 0},   {"height 16.5", TrackGrid::levelOf(16.5f), 2},
        {"height 15.4", TrackGrid::levelOf(15.4f), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    // A level's rails lie 4.4 above its base, below zero too: level -1 gives -11 + 4.4 = -6.6.
    EXPECT_FLOAT_EQ(TrackGrid::railHeight(0), 4.4f);
    EXPECT_FLOAT_EQ(TrackGrid::railHeight(-1), -6.6f);
}

class TrackGridTest : public TrackTest {};

TEST_F(TrackGridTest, HeightsRoundToWholeLevels) {
    TrainWheelsMove& wheels = bogie("bogie", {0, 0, 0});
    // The result is a height, not a level number: 16.5 / 11 = 1.5 goes to the even level 2, hence
    // 22.
    EXPECT_FLOAT_EQ(wheels.roundHeight(5.5f), 0.0f);
    EXPECT_FLOAT_EQ(wheels.roundHeight(16.5f), 22.0f);
    EXPECT_FLOAT_EQ(wheels.roundHeight(-6.0f), -11.0f);

    // A bogie starts at the rail height of the level its height rounds to.
    TrainWheelsMove& high = bogie("high", {3, 17.9f, -4});
    frame();
    // 15.4 is the rail height of level 1, 11 + 4.4. The bare 17.9 / 11, about 1.63, would round to
    // level 2.
    EXPECT_FLOAT_EQ(high.nexty, 15.4f);
    EXPECT_FLOAT_EQ(high.nextx, 3.0f);
    EXPECT_FLOAT_EQ(high.nextz, -4.0f);
    EXPECT_FLOAT_EQ(high.result.y, 17.9f) << "the start height is kept for the pieces that do not set one";
}

TEST_F(TrackGridTest, PiecesRegisterTheCellsTheyCover) {
    // The curve's origin is the corner shared by its four cells, whose centres lie at x 10 and 15,
    // z 0 and 5.
    Railway_2x2_curve& curve = lay<Railway_2x2_curve>("curve", {12.5f, 0, 2.5f});
    Railway_1x1& straight = lay<Railway_1x1>("straight", {17.5f, 11, -12.5f});
    // Pieces enter the index during a frame, so the lookups must come after it.
    frame();

    fw::GameObject& probe = engine.createObject("probe");  // untagged: the pieces ignore it
    ViasIndex& index = ViasIndex::getInstance();
    for (auto [x, z] : {std::pair{2, 0}, {3, 0}, {3, 1}, {2, 1}})
        EXPECT_EQ(index.checkViaIndex(x, 0, z, probe, nullptr), &curve) << x << "," << z;
    // One neighbour beyond each side of the two-by-two block; an empty cell yields null.
    for (auto [x, z] : {std::pair{1, 0}, {4, 0}, {2, 2}, {2, -1}})
        EXPECT_EQ(index.checkViaIndex(x, 0, z, probe, nullptr), nullptr) << x << "," << z;
    // Both plan coordinates are half-way: 17.5 / 5 = 3.5 goes to 4 and -12.5 / 5 = -2.5 to -2.
    EXPECT_EQ(index.checkViaIndex(4, 1, -2, probe, nullptr), &straight);
}

}  // namespace
