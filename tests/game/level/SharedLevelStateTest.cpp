// The level-wide state every piece shares: its reset, the first-cause-wins loss reason, the tap guard.

#include "engine/core/Time.hpp"
#include "game/level/WorldUpdater.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

class SharedLevelStateTest : public ::testing::Test {
protected:
    void SetUp() override { WorldUpdater::resetSharedState(3, true, 0); }
};

TEST_F(SharedLevelStateTest, TheFirstLossReasonWins) {
    WorldUpdater::setErrorCause("CRASHED_TRAINS");
    WorldUpdater::setErrorCause("CRASHED_TRAINS");
    WorldUpdater::setErrorCause("WRONG_DESTINATION");
    EXPECT_EQ(WorldUpdater::error_cause, "CRASHED_TRAINS");

    // The finish check assigns its own reasons directly; later reports change nothing.
    WorldUpdater::error_cause = "MISSING_PASSENGERS";
    WorldUpdater::setErrorCause("NOT_ENOUGH_DYNAMITE_TO_CONTINUE");
    EXPECT_EQ(WorldUpdater::error_cause, "MISSING_PASSENGERS");
}

TEST_F(SharedLevelStateTest, SetUpClearsWhatTheLastLevelLeft) {
    // Every shared field as a level may leave it, each away from its set-up value.
    WorldUpdater::state = 2;
    WorldUpdater::finished = true;
    WorldUpdater::start_time = 99;
    WorldUpdater::num_clicks = 9;
    WorldUpdater::num_clicks_final = 9;
    WorldUpdater::num_tnt_restantes = 0;
    WorldUpdater::time_last_bomb = 41.5f;
    WorldUpdater::gold_earned = 120;
    WorldUpdater::passengers_earned = {1, 2, 3, 4};
    WorldUpdater::num_trenes_equibocados = 2;
    WorldUpdater::num_trenes_descarrilados = 1;
    WorldUpdater::setErrorCause("CRASHED_TRAINS");
    WorldUpdater::is_tutorial = true;
    WorldUpdater::sizeFactor = 2;

    WorldUpdater::resetSharedState(2, false, 7.5f);
    // The set-up values of the shared level state's table.
    EXPECT_EQ(WorldUpdater::state, 0);
    EXPECT_FALSE(WorldUpdater::finished);
    EXPECT_EQ(WorldUpdater::start_time, 7.5f);
    EXPECT_EQ(WorldUpdater::num_clicks, 0);
    EXPECT_EQ(WorldUpdater::num_clicks_final, 0);
    EXPECT_EQ(WorldUpdater::num_tnt_restantes, 2);
    EXPECT_EQ(WorldUpdater::time_last_bomb, 0);
    EXPECT_EQ(WorldUpdater::gold_earned, 0);
    EXPECT_EQ(WorldUpdater::passengers_earned, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(WorldUpdater::num_trenes_equibocados, 0);
    EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, 0);
    EXPECT_EQ(WorldUpdater::error_cause, "");
    EXPECT_FALSE(WorldUpdater::is_tutorial);
    EXPECT_EQ(WorldUpdater::sizeFactor, 1);

    // A level with a tutorial text starts with it still to show.
    WorldUpdater::resetSharedState(0, true, 0);
    EXPECT_TRUE(WorldUpdater::is_tutorial);
    EXPECT_EQ(WorldUpdater::num_tnt_restantes, 0);
}

TEST_F(SharedLevelStateTest, TheTapGuardWantsARunningStartedLevelAfterATenthOfASecond) {
    struct Case {
        int state;
        double scale;
        double secondsSinceStart;
        bool allowed;
    } cases[] = {
        {1, 1, 0.5, true},   {0, 1, 0.5, false},  // not started
        {2, 0, 0.5, false},                       // paused: game time stopped
        {1, 0, 0.5, false},                       // frozen with Space
        {1, 1, 0.05, false},                      // within 0.1 s of the start
        {1, 1, 0.1, false},                       // exactly 0.1 s is not "more than"
    };
    for (const Case& c : cases) {
        fw::Time time;
        time.beginFrame(0.25);  // real time 0.25 s
        time.setTimeScale(c.scale);
        WorldUpdater::state = c.state;
        WorldUpdater::start_time = static_cast<float>(0.25 - c.secondsSinceStart);
        EXPECT_EQ(WorldUpdater::tapAllowed(time), c.allowed)
            << "state " << c.state << ", scale " << c.scale << ", " << c.secondsSinceStart << " s";
    }
}

TEST(ColourIndex, EachTrainColourHasItsOwnElementAndNoOtherColourHasOne) {
    // Colours 1 to 4 are the four train colours and take elements 0 to 3 of every per-colour
    // array, in that order; 0 (no colour) and anything else has no element.
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
    std::vector<std::pair<int, int>> found;
    for (int colour : {std::numeric_limits<int>::min(), -5, -1, 0, 1, 2, 3, 4, 5, 6, 100,
                       std::numeric_limits<int>::max()}) {
        const int index = WorldUpdater::colorIndex(colour);
        if (index == -1) continue;
        ASSERT_GE(index, 0) << "colour " << colour;
        ASSERT_LT(static_cast<std::size_t>(index), WorldUpdater::passengers_earned.size())
            << "colour " << colour;
        found.emplace_back(colour, index);
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
