// Easings against their formulas, and tweens stepped by the frame on game time and real time.

#include "engine/core/Engine.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/tween/Easing.hpp"
#include "engine/tween/TweenPlayer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using fw::Easing;

// The quarter points are what tell the curves apart: linear, both in-out curves and smooth step
// all pass through 0.5 at the middle.
TEST(EasingTest, StartMiddleAndEndFollowTheFormulas) {
    const double pi = 3.14159265358979323846;
    // A sine of period 0.3 that dies away around 1. At t = 0 the sine is -1, so the curve starts
    // at 0; at t = 0.25 it is -0.5, giving about 0.912.
    const auto elastic = [&](double t) {
        return std::pow(2, -10 * t) * std::sin((t - 0.075) * 2 * pi / 0.3) + 1;
    };
    struct Case {
        Easing easing;
        const char* name;
        double quarter, half, threeQuarters;
    };
    const Case cases[] = {
        {Easing::Linear, "linear", 0.25, 0.5, 0.75},
        {Easing::QuadIn, "quadratic in", 0.0625, 0.25, 0.5625},
        {Easing::QuadOut, "quadratic out", 0.4375, 0.75, 0.9375},
        {Easing::QuadInOut, "quadratic in-out", 0.125, 0.5, 0.875},
        {Easing::CubicIn, "cubic in", 0.015625, 0.125, 0.421875},
        {Easing::CubicOut, "cubic out", 0.578125, 0.875, 0.984375},
        {Easing::CubicInOut, "cubic in-out", 0.0625, 0.5, 0.9375},
        // 2^-5 sin(5 pi / 6) + 1 = 1 + 1/64 at the middle: past the end, on its way back.
        {Easing::ElasticOut, "elastic out", elastic(0.25), 1.015625, elastic(0.75)},
        {Easing::SmoothStep, "smooth step", 0.15625, 0.5, 0.84375},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(fw::ease(c.easing, 0), 0) << c.name;
        EXPECT_NEAR(fw::ease(c.easing, 0.25f), c.quarter, 1e-6) << c.name;
        EXPECT_NEAR(fw::ease(c.easing, 0.5f), c.half, 1e-6) << c.name;
        EXPECT_NEAR(fw::ease(c.easing, 0.75f), c.threeQuarters, 1e-6) << c.name;
        // The elastic formula alone would miss this: at t = 1 it gives 1 + 2^-10 * 0.5, about
        // 1.0005, so the end has to be pinned to 1.
        EXPECT_FLOAT_EQ(fw::ease(c.easing, 1), 1) << c.name;
        EXPECT_FLOAT_EQ(fw::ease(c.easing, 2), 1) << c.name << " clamps past the end";
    }
}

class TweenTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine must stay above the
    // object it creates. Each test gets a fresh fixture, and with it a fresh engine.
    fw::Engine engine;
    fw::GameObject& object = engine.createObject("menu");
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.125);  // exact in binary: no drift in the sums
    }
};

TEST_F(TweenTest, CallbacksComeInOrderOnTheClockAsked) {
    // Both rounds use the same engine and object, so the first tween has to be over before the
    // second starts.
    for (fw::TweenClock clock : {fw::TweenClock::GameTime, fw::TweenClock::RealTime}) {
        const bool real = clock == fw::TweenClock::RealTime;
        std::vector<std::string> calls;
        std::vector<float> values;
        fw::Tween t;
        t.from = 10;
        t.to = 20;
        t.duration = 1;
        t.delay = 0.5;
        t.clock = clock;
        // The callbacks hold references to this round's vectors, so the tween must not run on
        // after the round ends.
        t.onStart = [&] { calls.push_back("start"); };
        t.onUpdate = [&](float v) {
            calls.push_back("update");
            values.push_back(v);
        };
        t.onComplete = [&] { calls.push_back("complete"); };
        // Set again in each round, since the round before leaves the scale at 1.
        engine.time().setTimeScale(0);  // the game is paused: only real time runs
        fw::TweenPlayer::of(object).value(t);
        frames(8);  // one second of real time, none of game time
        if (real) {
            // Stops the test here if nothing was called, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front(), "start");
        } else {
            EXPECT_TRUE(calls.empty()) << "a game-time tween stands still while the game is paused";
        }
        engine.time().setTimeScale(1);
        // 30 frames make 3.75 s, well past the 1.5 s of delay and duration even for the game-time
        // tween, which only starts counting now.
        frames(30);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "start");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
        EXPECT_EQ(calls.back(), "complete");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
        EXPECT_EQ(values.back(), 20) << "the last step gives exactly the end";
        for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
        // Delay 0.5 s and 1 s at 1/8 s a frame: the steps at 0.5, 0.625 ... 1.5 s after the start.
        EXPECT_EQ(values.size(), 9u);
        // The step on which the delay runs out already reports the start value; four steps later,
        // 0.5 s on, the value is 10 + 10 * 0.5 = 15.
        EXPECT_FLOAT_EQ(values[0], 10);
        EXPECT_FLOAT_EQ(values[4], 15) << "linear: half way at 0.5 s of its second";
        EXPECT_EQ(fw::TweenPlayer::of(object).runningCount(), 0u);
    }
}

TEST_F(TweenTest, ACompleteCallbackCanStartTheNextTween) {
    // The credits roll: each tween starts the next one when it ends, with a delay.
    int rounds = 0;
    // Declared before it is assigned so that the lambda can refer to itself. Copies stored in a
    // tween still point to this variable and to the counter, so both must outlive the tweens.
    std::function<void()> again;
    again = [&] {
        // The third completion starts nothing, which ends the chain: one tween without a delay,
        // then two with one, about 1.3 s in all against the 3.75 s stepped below.
        if (++rounds == 3) return;
        fw::Tween t;
        t.duration = 0.3;
        t.delay = 0.2;
        t.onComplete = again;
        // This runs inside the callback of a tween that is just ending, so the player has to
        // accept a new tween while it is still stepping the old one.
        fw::TweenPlayer::of(object).value(t);
    };
    fw::Tween first;
    first.duration = 0.3;
    first.onComplete = again;
    fw::TweenPlayer::of(object).value(first);
    frames(30);
    EXPECT_EQ(rounds, 3);
}

TEST_F(TweenTest, MoveAndFadeDriveTheObject) {
    object.setPosition({0, 0, 0});
    auto& image = engine.createObject("icon").addComponent<fw::UiImage>();
    // The image sits on a child, not on the object that is faded, so the fade must reach down the
    // hierarchy to change it.
    image.gameObject().setParent(&object);
    fw::Tween move;
    move.duration = 1;
    move.easing = Easing::QuadOut;
    fw::Tween fade;
    fade.duration = 1;
    // The delay equals the length of the move, so the fade begins as the move ends and each can be
    // checked by itself.
    fade.delay = 1;
    auto& player = fw::TweenPlayer::of(object);
    player.moveTo({100, 50, 0}, move);
    player.fadeTo(0, fade);
    frames(4);  // 0.5 s
    EXPECT_NEAR(object.position().x, 75, 1e-3) << "quadratic out is three quarters there at half time";
    EXPECT_NEAR(object.position().y, 37.5, 1e-3);
    EXPECT_FLOAT_EQ(image.alpha(), 1) << "the fade waits for its delay";
    // Twelve frames in all: the move ended at 1 s and the fade is 0.5 s into its second, so alpha
    // has gone from 1 to 0.5.
    frames(8);  // 1.5 s
    EXPECT_EQ(object.position(), fw::Vec3(100, 50, 0));
    EXPECT_NEAR(image.alpha(), 0.5, 1e-4) << "the child's image fades with its parent";
    // This brings the total to 2.75 s, past the fade's end at 2 s.
    frames(10);
    EXPECT_FLOAT_EQ(image.alpha(), 0);
}

TEST_F(TweenTest, AStoppedTweenCallsNothingMore) {
    int updates = 0;
    fw::Tween t;
    t.duration = 1;
    t.onUpdate = [&](float) { ++updates; };
    auto& player = fw::TweenPlayer::of(object);
    const int id = player.value(t);
    // Three frames are 0.375 s of a one-second tween, so it is stopped in mid-run.
    frames(3);
    EXPECT_TRUE(player.running(id));
    player.stop(id);
    // Read after the stop, so that only calls from later frames would count against it.
    const int seen = updates;
    // 2.5 s more would have carried the tween past its end had it still been running.
    frames(20);
    EXPECT_EQ(updates, seen);
    // Asking about a stopped tween by its old id is allowed and answers false.
    EXPECT_FALSE(player.running(id));
}

}  // namespace
