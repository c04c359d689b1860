// The sim's virtual clock with a script: the plain clock of 1 / target frame rate, and the clock
// told its frames, which ends a frame exactly at each of the script's moments, gives the frame
// after a press 1 ms, and keeps a scene's first frame at 1 / target frame rate.

#include "app/FrameClock.hpp"
#include "app/SimScript.hpp"
#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one frame of a run brought: when it ended, how long it was, and what the input saw.
struct Frame {
    double end = 0, length = 0;
    bool pressed = false, released = false;
    std::string keyDown, keyUp;
};

std::vector<Frame> play(const std::string& script, double seconds, std::optional<int> fps,
                        std::optional<std::uint64_t> uneven = std::nullopt) {
    SimScript s = SimScript::parse(script, "s");
    fw::Engine engine;
    engine.time().setTargetFrameRate(30);  // as a level asks, from its first frame on
    FrameClock clock(seconds, fps, uneven);
    std::vector<Frame> frames;
    bool first = true;
    while (clock.running()) {
        // A level's first frame is measured against the engine's own target before the level set it.
        const int target = first ? 60 : engine.time().targetFrameRate();
        first = false;
        Frame f;
        f.length = clock.beginFrame(s.nextDue(), target);
        f.end = clock.now();
        s.feed(engine, f.end);
        engine.frame(f.length);
        const fw::Input& input = engine.input();
        f.pressed = input.pointerDown();
        f.released = input.pointerUp();
        for (const char* k : {"a", "b"}) {
            if (input.keyDown(k)) f.keyDown = k;
            if (input.keyUp(k)) f.keyUp = k;
        }
        frames.push_back(f);
    }
    return frames;
}

const Frame* frameWhere(const std::vector<Frame>& frames, bool (*what)(const Frame&)) {
    for (const Frame& f : frames)
        if (what(f)) return &f;
    return nullptr;
}

TEST(FrameClock, ThePlainClockSumsFramesOfOneOverTheTargetFrameRate) {
    FrameClock clock(1);
    int n = 0;
    double sum = 0;
    while (clock.running()) {
        const double step = clock.beginFrame(0.25, 30);  // the script's moments do not cut it
        EXPECT_EQ(step, 1.0 / 30);
        sum += 1.0 / 30;
        EXPECT_EQ(clock.now(), sum);
        ++n;
    }
    EXPECT_EQ(n, 30);
}

TEST(FrameClock, ToldItsFramesItEndsOneAtEachMomentOfTheScriptAndGivesTheNextOneMillisecond) {
    const std::string script = "0.5 hold 0.3\n1.25 key a\n1.25 key b\n2.0 down 1 1\n";
    for (const auto& [fps, uneven] : std::vector<std::pair<std::optional<int>, std::optional<std::uint64_t>>>{
             {7, std::nullopt}, {15, std::nullopt}, {60, std::nullopt}, {std::nullopt, 1}, {12, 99}}) {
        SCOPED_TRACE(std::to_string(fps.value_or(0)) + " fps, uneven " + std::to_string(uneven.value_or(0)));
        const std::vector<Frame> frames = play(script, 3, fps, uneven);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().length, 1.0 / 60) << "a scene's first frame, as on the plain clock";

        const Frame* hold = frameWhere(frames, [](const Frame& f) { return f.pressed; });
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->end, 0.5);
        const Frame* release = frameWhere(frames, [](const Frame& f) { return f.released; });
        ASSERT_NE(release, nullptr);
        EXPECT_EQ(release->end, 0.8) << "the hold's end is a moment of the script too";

        // Two keys due together: a, its release 1 ms later, b 1 ms after that, its release 1 ms on.
        std::vector<const Frame*> keys;
        for (const Frame& f : frames)
            if (!f.keyDown.empty() || !f.keyUp.empty()) keys.push_back(&f);
        ASSERT_EQ(keys.size(), 4u);
        const char* expected[][2] = {{"a", ""}, {"", "a"}, {"b", ""}, {"", "b"}};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(keys[i]->keyDown, expected[i][0]) << i;
            EXPECT_EQ(keys[i]->keyUp, expected[i][1]) << i;
            EXPECT_NEAR(keys[i]->end, 1.25 + 0.001 * static_cast<double>(i), 1e-12) << i;
        }

        const Frame* down = frameWhere(frames, [](const Frame& f) { return f.pressed && f.end > 1; });
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->end, 2.0);
        EXPECT_EQ(frames.back().end, 3.0) << "the run ends on the second asked for";
    }
}

TEST(FrameClock, UnevenFramesLieBetweenThreeAndSeventeenTenthsOfTheFrameAndRepeatWithTheirSeed) {
    const auto lengths = [](std::optional<int> fps, std::uint64_t seed) {
        FrameClock clock(20, fps, seed);
        std::vector<double> out;
        clock.beginFrame(1e9, 30);  // the scene's first frame
        while (clock.running()) out.push_back(clock.beginFrame(1e9, 30));
        out.pop_back();  // the last one is cut at the end of the run
        return out;
    };
    const std::vector<double> a = lengths(std::nullopt, 1);
    ASSERT_GT(a.size(), 400u);
    double shortest = 1, longest = 0;
    for (double l : a) {
        shortest = std::min(shortest, l);
        longest = std::max(longest, l);
    }
    EXPECT_GE(shortest, 0.3 / 30 - 1e-6);
    EXPECT_LE(longest, 1.7 / 30 + 1e-6);
    EXPECT_LT(shortest, 0.4 / 30) << "they do spread over the range";
    EXPECT_GT(longest, 1.6 / 30);
    EXPECT_EQ(lengths(std::nullopt, 1), a);
    EXPECT_NE(lengths(std::nullopt, 2), a);

    // Around frames of 1/4 s, none longer than the 1/3 s the engine takes at face value.
    for (double l : lengths(4, 3)) EXPECT_LE(l, 1.0 / 3 + 1e-12);
}

}  // namespace
