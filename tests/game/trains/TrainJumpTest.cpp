// The sideways shift by swipe: a mostly horizontal swipe moves the object 3 units across its
// heading, which way depending on the swipe's direction and the heading.

#include "TrainFixture.hpp"

#include "game/track/TrainJump.hpp"

namespace {

using TrainJumpTest = TrainTest;

TEST_F(TrainJumpTest, AHorizontalSwipeShiftsTheObjectThreeUnitsAcrossItsHeading) {
    const struct {
        float heading;
        fw::Vec2 from, to;
        fw::Vec3 shift;
    } cases[] = {
        {0, {600, 300}, {500, 320}, {-3, 0, 0}},  // leftwards
        {0, {500, 300}, {600, 280}, {3, 0, 0}},   // rightwards
        {180, {600, 300}, {500, 300}, {3, 0, 0}},  {180, {500, 300}, {600, 300}, {-3, 0, 0}},
        {90, {600, 300}, {500, 300}, {0, 0, 3}},   {90, {500, 300}, {600, 300}, {0, 0, -3}},
        {270, {600, 300}, {500, 300}, {0, 0, -3}}, {270, {500, 300}, {600, 300}, {0, 0, 3}},
        {0, {500, 300}, {500, 300}, {0, 0, 0}},   // no movement at all
        {0, {500, 300}, {540, 260}, {0, 0, 0}},   // as much up as across: nothing
        {0, {500, 300}, {510, 500}, {0, 0, 0}},   // a vertical swipe
        {45, {600, 300}, {500, 300}, {0, 0, 0}},  // off the grid axes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "heading " << c.heading << " from " << c.from.x << " to " << c.to.x);
        restart();
        fw::GameObject& object = engine.createObject("mover");
        object.setPosition({10, 4.4f, 20});
        object.setEulerAngles({0, c.heading, 0});
        TrainJump& jump = object.addComponent<TrainJump>();
        frame();
        engine.input().pointerPressed(c.from);
        frame();
        engine.input().pointerReleased(c.to);
        frame();
        EXPECT_EQ(jump.inc_x, static_cast<int>(c.to.x - c.from.x));
        EXPECT_EQ(jump.inc_y, static_cast<int>(c.to.y - c.from.y));
        const fw::Vec3 moved = object.position() - fw::Vec3(10, 4.4f, 20);
        EXPECT_NEAR(glm::distance(moved, c.shift), 0, 1e-4);
    }
}

}  // namespace
