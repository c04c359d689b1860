// The engine's input as the platforms feed it: the secondary button beside the pointer, the
// modifier keys either side, and the wheel summed over a frame.

#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

// Drives fw::Input directly, with no engine behind it: events are reported first, and beginFrame
// then makes them readable. The down and up answers last for the one frame after their event,
// while the held answers and the pointer position stay until another event changes them. Wheel
// amounts are summed for one frame and read zero in the next, so checks follow a beginFrame.
TEST(Input, TheSecondaryButtonIsApartFromThePointer) {
    fw::Input input;
    input.pointerMoved({40, 30});
    input.secondaryPressed({40, 30});
    input.beginFrame();
    EXPECT_TRUE(input.secondaryDown() && input.secondaryHeld());
    EXPECT_FALSE(input.pointerDown() || input.pointerHeld()) << "a right press presses nothing";
    input.pointerMoved({90, 70});
    input.beginFrame();
    EXPECT_FALSE(input.secondaryDown());
    EXPECT_TRUE(input.secondaryHeld()) << "held while the pointer moves";
    EXPECT_EQ(input.pointerPosition(), glm::vec2(90, 70));
    input.pointerPressed({90, 70});
    // Released away from the pointer's (90, 70), so the position check below can tell whether a
    // secondary event moves it.
    input.secondaryReleased({95, 75});
    input.beginFrame();
    EXPECT_TRUE(input.secondaryUp() && !input.secondaryHeld());
    EXPECT_TRUE(input.pointerDown() && input.pointerHeld()) << "the two buttons are independent";
    EXPECT_EQ(input.pointerPosition(), glm::vec2(90, 70)) << "only the pointer moves the position";
    input.beginFrame();
    EXPECT_FALSE(input.secondaryUp());
}

TEST(Input, ModifiersAndTheWheel) {
    const struct {
        const char* key;
        bool shift, control;
    } cases[] = {{"left shift", true, false},
                 {"right shift", true, false},
                 {"left ctrl", false, true},
                 {"right ctrl", false, true},
                 {"left alt", false, false}};
    for (const auto& c : cases) {
        fw::Input input;
        input.keyPressed(c.key);
        input.beginFrame();
        EXPECT_EQ(input.shiftHeld(), c.shift) << c.key;
        EXPECT_EQ(input.controlHeld(), c.control) << c.key;
        input.keyReleased(c.key);
        input.beginFrame();
        EXPECT_FALSE(input.shiftHeld() || input.controlHeld()) << c.key;
    }
    fw::Input input;
    input.scrolled(1.5f);
    // Opposite signs: 1.5 - 0.25 = 1.25, so the frame reports the net turn and not the last event.
    input.scrolled(-0.25f);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.scrollDelta(), 1.25f);
    input.beginFrame();
    EXPECT_EQ(input.scrollDelta(), 0.0f);
}
