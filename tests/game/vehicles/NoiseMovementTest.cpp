// The crash shake on the main camera, through the frame loop: one second of shaking around the rest
// position within the amplitude, then exactly back at rest; a second crash during a shake starts the
// second over around the same rest position; each shaken position is the rest position plus the
// amplitude times Perlin noise sampled as the shake is tuned (computed here with stb_perlin itself).

#include "VehicleFixture.hpp"

#include "game/track/NoiseMovement.hpp"

#include <stb/stb_perlin.h>

namespace {

class NoiseMovementTest : public VehicleTest {
protected:
    NoiseMovement& shake() {
        load("camera");
        frame();
        return *object("Main Camera").getComponent<NoiseMovement>();
    }
    fw::Vec3 camera() { return object("Main Camera").position(); }
};

const fw::Vec3 kRest(12.5f, 34, -14);

TEST_F(NoiseMovementTest, ShakesForOneSecondWithinTheAmplitudeThenReturnsToRest) {
    NoiseMovement& noise = shake();
    EXPECT_EQ(camera(), kRest);
    noise.StartNoise(true);
    double moved = 0;
    for (int i = 0; i < 49; ++i) {
        frame();
        const fw::Vec3 offset = camera() - kRest;
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(offset[axis]), 2.0f) << i;
        moved = std::max(moved, static_cast<double>(glm::length(offset)));
    }
    EXPECT_GT(moved, 0.1) << "it shook";
    EXPECT_TRUE(noise.useNoiseInPosition);
    // Fifty frames of 0.02 s take one second off to within a float's rounding, which may leave the
    // shake one more frame.
    frames(2);
    EXPECT_FALSE(noise.useNoiseInPosition);
    EXPECT_EQ(camera(), kRest);
    run(2);
    EXPECT_EQ(camera(), kRest);
}

TEST_F(NoiseMovementTest, ASecondCrashRestartsTheSecondAroundTheSameRestPosition) {
    NoiseMovement& noise = shake();
    noise.StartNoise(true);
    run(0.5);
    ASSERT_NE(camera(), kRest);
    noise.StartNoise(true);  // the next crash, while the camera is off its rest position
    run(0.98);
    EXPECT_TRUE(noise.useNoiseInPosition) << "1.48 s after the first crash, 0.98 s after the second";
    EXPECT_EQ(noise.initPosition, kRest);
    run(0.04);
    EXPECT_FALSE(noise.useNoiseInPosition);
    EXPECT_EQ(camera(), kRest);
}

TEST_F(NoiseMovementTest, EachAxisFollowsTheNoiseAtItsOwnRate) {
    NoiseMovement& noise = shake();
    noise.StartNoise(true);
    frame();
    for (int i = 0; i < 20; ++i) {
        const fw::Vec3 here = camera();
        frame();
        const float t = static_cast<float>(engine.time().time());
        fw::Vec3 expected;
        const float rates[] = {0.1365143f, 1.21688f, 2.5564f};
        for (int axis = 0; axis < 3; ++axis) {
            const float along = t * rates[axis];
            expected[axis] =
                kRest[axis] + 2 * stb_perlin_noise3(along + here.x, along + here.y, along + here.y, 0, 0, 0);
        }
        EXPECT_NEAR(camera().x, expected.x, 1e-4) << i;
        EXPECT_NEAR(camera().y, expected.y, 1e-4) << i;
        EXPECT_NEAR(camera().z, expected.z, 1e-4) << i;
    }
}

}  // namespace
