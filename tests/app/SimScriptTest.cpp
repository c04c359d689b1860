// The sim script's pointer moves, secondary button and wheel, fed to the engine's input at their
// times, and its errors for them.

#include "app/SimScript.hpp"
#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

// Each `at(t)` call plays one frame: the script feeds the engine what is due by `t`, then
// `beginFrame` makes it visible to the queries that follow.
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
    // `rdown` carries its own position, so the pointer goes from 5,6 to 10,20 with no `move` in
    // between.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 20));
    // Two actions are due at 3, and this frame takes only the wheel; the scroll delta lasts one
    // frame, so the repeated call must read zero.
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

// The number after `s:` counts lines of text, blank ones included, and is not the leading time: `3
// wheel` fails as `s:1`, while `rdown` after an empty line fails as `s:2`.
TEST(SimScript, BadMovesAndWheelsNameTheirLine) {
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
            // Reached only when `parse` accepts the bad text; the failure is non-fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
}

// `1e999` is written like a number but overflows a double. Key names are case-sensitive: `Escape`
// is rejected, `escape` accepted.
TEST(SimScript, NumbersMustBeFiniteAndKeysOnesTheWindowSends) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"inf hold 1\n", "s:1: expected a time in seconds, not 'inf'"},
        {"nan key escape\n", "s:1: expected a time in seconds, not 'nan'"},
        {"1 hold infinity\n", "s:1: expected 'T hold SECONDS'"},
        {"1 down inf 3\n", "s:1: expected 'T down X Y' in pixels"},
        {"1 move 1e999 3\n", "s:1: expected 'T move X Y' in pixels"},
        {"1 key esc\n", "s:1: unknown key 'esc'"},
        {"1 key Escape\n", "s:1: unknown key 'Escape'"},
    };
    for (const auto& c : cases) {
        try {
            SimScript::parse(c.text, "s");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            // Only the start of the message is compared, so it may go on after the expected words;
            // `substr` shortens to fit, so a shorter message fails the comparison without
            // throwing.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.says).size()), c.says);
        }
    }
    // What the window sends, and a byte-order mark before the first line.
    const SimScript script = SimScript::parse(
        "\xEF\xBB\xBF"
        "0.5 key escape\n1 key return\n2 key t\n",
        "s");
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(script.actions().size(), 3u);
    EXPECT_EQ(script.actions()[0].time, 0.5);
    EXPECT_EQ(script.actions()[0].text, "escape");
}
