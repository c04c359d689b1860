// The sim script's pointer moves, secondary button and wheel, fed to the engine's input at their
// times, and its errors for them.

#include "app/SimScript.hpp"
#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

// Feeds parsed scripts to an engine's input and checks the pointer, secondary button and wheel one
// frame at a time, then checks the exact error text for malformed lines. Each call of at() stands
// for one frame: feed() passes on what is due, and beginFrame() follows it before the state is
// read.
TEST(SimScript, MovesTheSecondaryButtonAndTheWheelReachTheInput) {
    SimScript script =
        SimScript::parse("1 move 5 6\n2 rdown 10 20\n3 wheel -2\n3 move 30 40\n4 rup 30 40\n", "s");
    fw::Engine engine;
    fw::Input& input = engine.input();
    const auto at = [&](double t) {
        script.feed(engine, t);
        input.beginFrame();
    };
    at(1);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(5, 6));
    EXPECT_FALSE(input.pointerDown());
    at(2);
    EXPECT_TRUE(input.secondaryDown());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 20));
    at(3);
    EXPECT_TRUE(input.secondaryHeld());
    EXPECT_EQ(input.scrollDelta(), -2.0f);
    at(3);  // the next frame: the move due at the same moment
    EXPECT_EQ(input.scrollDelta(), 0.0f);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 40));
    at(4);
    EXPECT_TRUE(input.secondaryUp());
    EXPECT_FALSE(input.pointerHeld() || input.pointerUp()) << "the primary button never moved";
}

TEST(SimScript, BadMovesAndWheelsNameTheirLine) {
    // The number after "s:" is the place of the line, not its time: "3 wheel" is reported at 1.
    // Blank lines count, so the fault after one is reported at 2.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"1 move 5\n", "s:1: expected 'T move X Y' in pixels"},
        {"\n2 rdown a b\n", "s:2: expected 'T rdown X Y' in pixels"},
        {"3 wheel\n", "s:1: expected 'T wheel NOTCHES'"},
        {"3 wheel --1\n", "s:1: expected 'T wheel NOTCHES'"},
        {"3 spin 2\n", "s:1: unknown action 'spin' (hold, tap, key, down, up, move, rdown, rup, wheel)"},
    };
    for (const auto& c : cases) {
        try {
            SimScript::parse(c.text, "s");
            // Reached only when parse() accepts the bad text without throwing.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
}
