// The level-wide state every piece shares: its reset, the first-cause-wins loss reason, the tap guard.

#include "engine/core/Time.hpp"
#include "game/level/WorldUpdater.hpp"

#include <gtest/gtest.h>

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
    WorldUpdater::state = 1;
    WorldUpdater::finished = true;
    WorldUpdater::num_clicks = 9;
    WorldUpdater::num_tnt_restantes = 0;
    WorldUpdater::gold_earned = 120;
    WorldUpdater::passengers_earned[2] = 4;
    WorldUpdater::num_trenes_descarrilados = 1;
    WorldUpdater::setErrorCause("CRASHED_TRAINS");

    WorldUpdater::resetSharedState(2, false, 7.5f);
    EXPECT_EQ(WorldUpdater::state, 0);
    EXPECT_FALSE(WorldUpdater::finished);
    EXPECT_EQ(WorldUpdater::num_clicks, 0);
    EXPECT_EQ(WorldUpdater::num_tnt_restantes, 2);
    EXPECT_EQ(WorldUpdater::gold_earned, 0);
    EXPECT_EQ(WorldUpdater::passengers_earned, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, 0);
    EXPECT_TRUE(WorldUpdater::error_cause.empty());
    EXPECT_FALSE(WorldUpdater::is_tutorial);
    EXPECT_EQ(WorldUpdater::start_time, 7.5f);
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

TEST(ColourIndex, ColoursOneToFourIndexTheArrays) {
    EXPECT_EQ(WorldUpdater::colorIndex(0), -1);
    EXPECT_EQ(WorldUpdater::colorIndex(1), 0);
    EXPECT_EQ(WorldUpdater::colorIndex(4), 3);
    EXPECT_EQ(WorldUpdater::colorIndex(5), -1);
}

}  // namespace
