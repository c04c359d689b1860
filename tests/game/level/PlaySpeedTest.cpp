// The player's speeds as frames: two simulation frames a shown frame at fast-forward, one every
// second shown frame at slow motion, and each button toggling back to normal speed.

#include <gtest/gtest.h>

#include "game/level/PlaySpeed.hpp"

#include <vector>

// Each case replays its button presses on a new PlaySpeed, then checks the resulting mode and adds
// up the simulation frames over twelve shown frames.
TEST(PlaySpeed, EachSpeedRunsItsShareOfFramesAndEachToggleReturnsToNormal) {
    struct Case {
        const char* name;
        std::vector<PlaySpeed::Mode> presses;
        PlaySpeed::Mode mode;
        int framesIn12Shown;
    };
    const Case cases[] = {
        {"normal speed", {}, PlaySpeed::Normal, 12},
        {"fast-forward", {PlaySpeed::Fast}, PlaySpeed::Fast, 24},
        {"slow motion", {PlaySpeed::Slow}, PlaySpeed::Slow, 6},
        {"fast-forward pressed again", {PlaySpeed::Fast, PlaySpeed::Fast}, PlaySpeed::Normal, 12},
        {"slow motion pressed again", {PlaySpeed::Slow, PlaySpeed::Slow}, PlaySpeed::Normal, 12},
        {"from fast-forward to slow motion", {PlaySpeed::Fast, PlaySpeed::Slow}, PlaySpeed::Slow, 6},
        {"from slow motion to fast-forward", {PlaySpeed::Slow, PlaySpeed::Fast}, PlaySpeed::Fast, 24},
    };
    for (const Case& c : cases) {
        // A new object for each case, because toggle depends on the mode that earlier presses left
        // behind.
        PlaySpeed speed;
        for (const PlaySpeed::Mode m : c.presses) speed.toggle(m);
        EXPECT_EQ(speed.mode, c.mode) << c.name;
        int frames = 0;
        // Twelve is even, so slow motion gives 6 whether its alternation begins with a run or a
        // skip.
        for (int shown = 0; shown < 12; ++shown) frames += speed.framesForShownFrame();
        EXPECT_EQ(frames, c.framesIn12Shown) << c.name;
    }
}

TEST(PlaySpeed, SlowMotionNeverSkipsTwoShownFramesInARow) {
    PlaySpeed speed;
    speed.toggle(PlaySpeed::Slow);
    // This first call only seeds the comparison, so either starting phase is accepted.
    int previous = speed.framesForShownFrame();
    for (int shown = 0; shown < 20; ++shown) {
        const int n = speed.framesForShownFrame();
        // Neighbouring counts must be 0 and 1 in some order; a pattern such as 0, 0, 1, 1 has the
        // right total but fails here.
        EXPECT_EQ(n + previous, 1) << "shown frame " << shown << ": one frame in every two";
        previous = n;
    }
}
