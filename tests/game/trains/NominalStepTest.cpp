// Trains at a level's 30 frames a second, on frames of any length: inside each physics step a train
// advances by the nominal frame step, 1/30 s of game time, never by how long a frame took. So per
// physics step a locomotive at full acceleration gains walkingSnappyness / 30 of speed, one braking
// on a strength-1 piece loses walkingSnappyness * 5.5 / 30, and either moves its speed / 30; and a
// derailed locomotive is not shoved off the board by its own wagon on slow frames.

#include "TrainFixture.hpp"

#include "engine/physics/Rigidbody.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr double kNominal = 1.0 / 30;  // the level's frame step, seconds of game time

// What a locomotive was at the end of one physics step.
struct Step {
    float vel = 0;
    int state = 0;
    float x = 0;  // front bogie
};

class NominalStepTest : public TrainTest, public ::testing::WithParamInterface<double> {
protected:
    NominalStepTest() { engine.time().setTargetFrameRate(30); }
    void frameOf(double seconds) {
        engine.frame(seconds);
        audio.update(seconds);
    }
};

TEST_P(NominalStepTest, AcceleratingAndBrakingGoByTheNominalStepInEachPhysicsStep) {
    const double frame = GetParam();
    line(0, 25);
    for (int x = 20; x <= 23; ++x) straight({5.0f * x, 0, 0}).frenando = true;  // laid over cells 20-23
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    std::vector<Step> steps;
    engine.addFixedStepHook([&] {
        steps.push_back({train.vel_act, train.estado_tren, train.train_del->nextx});
    });
    const float x0 = train.gameObject().findChild("TrainPointDel")->position().x;
    while (engine.time().time() < 8) frameOf(frame);
    ASSERT_GT(steps.size(), 300u);

    // Accelerating: after k steps min(10, k * 2 / 30), and the bogie has moved the sum of the
    // speeds over 30.
    const double gain = 2 * kNominal;
    double expectedX = x0;
    std::size_t k = 0;
    for (; k < steps.size() && steps[k].state != TrainMovement::ESTADO_FRENANDO; ++k) {
        const double v = std::min(10.0, static_cast<double>(k + 1) * gain);
        ASSERT_NEAR(steps[k].vel, v, 1e-4) << "step " << k + 1;
        expectedX += v * kNominal;
        ASSERT_NEAR(steps[k].x, expectedX, 5e-3) << "step " << k + 1;
    }
    // Top speed at step ceil(10 / (2/30)) = 150, 3 s of game time, not the 5 s it takes when a
    // frame is as short as a physics step (the float sum may need one step more).
    std::size_t top = 0;
    while (top < steps.size() && steps[top].state != TrainMovement::ESTADO_CORRIENDO) ++top;
    EXPECT_TRUE(top + 1 == 150 || top + 1 == 151) << top + 1;

    // Braking from 10: 11 / 30 a step, standing at the step where the speed would go below 0,
    // after sum over j of (10 - j * 11/30) / 30 for the steps before.
    ASSERT_LT(k, steps.size());
    const double loss = 2 * 5.5 * kNominal;
    const int stopAfter = static_cast<int>(std::ceil(10 / loss));  // 28
    double braked = 0;
    for (int j = 1; j < stopAfter; ++j) braked += (10 - j * loss) * kNominal;
    const float before = steps[k - 1].x;
    for (int j = 1; j < stopAfter; ++j) {
        ASSERT_LT(k + static_cast<std::size_t>(j), steps.size());
        EXPECT_NEAR(steps[k + j - 1].vel, 10 - j * loss, 1e-4) << "braking step " << j;
        EXPECT_EQ(steps[k + j - 1].state, TrainMovement::ESTADO_FRENANDO);
    }
    const Step& stop = steps[k + stopAfter - 1];
    EXPECT_EQ(stop.vel, 0);
    EXPECT_EQ(stop.state, TrainMovement::ESTADO_PARADO);
    EXPECT_NEAR(stop.x - before, braked, 2e-3) << "about 4.38 units";
    EXPECT_EQ(steps.back().x, stop.x) << "and it stays there";
}

// Frames of one physics step, of the level's nominal frame, of two, of five, and of ten.
INSTANTIATE_TEST_SUITE_P(FrameLengths, NominalStepTest, ::testing::Values(0.02, 1.0 / 30, 1.0 / 15, 0.1, 0.2),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(std::lround(info.param * 1000))) + "ms";
                         });

using NominalStepWreckTest = NominalStepTest;

TEST_F(NominalStepWreckTest, ADerailedLocomotiveIsNotShovedOffTheBoardByItsWagonOnSlowFrames) {
    // Off the end of the track at top speed with its wagon 5.5 behind. The wreck is thrown forward
    // at its speed and falls; its wagon, still carried along the track at the locomotive's speed,
    // runs into it, pushes it as it moves (a kinematic body pushes with its displacement over the
    // 0.02 s physics step: 10 / 30 a step, 16.7 units a second) and derails as well, thrown at 10.
    // Nothing pushes the wreck harder after that, so in the T seconds since it derailed it cannot
    // have gone further than 16.7 T from where it left the track. A wagon advanced by a 0.1 s
    // frame's worth in each physics step pushed it at 50 units a second, and it left the board.
    const float push = 10 * (1.0f / 30) / 0.02f;
    std::vector<fw::Vec3> rests;
    for (const double frame : {1.0 / 30, 0.1, 0.2}) {
        SCOPED_TRACE(frame);
        restart();
        ground();
        line(0, 8);  // the track ends at x = 42.5
        TrainMovement& locomotive = vehicle("locomotive", "locomotive", {7.5f, 0, 0}, 0, 1);
        TrainMovement& wagon = vehicle("wagon", "wagon", {2.0f, 0, 0}, 0, 1);
        // 7 s of game time, whole frames of each length: the same physics steps at each.
        const double end = engine.time().time() + 7;
        while (engine.time().time() < end - 1e-9) frameOf(frame);
        ASSERT_EQ(locomotive.descarrilado, 1);
        EXPECT_EQ(locomotive.vel_act, 10) << "it left the track at top speed";
        EXPECT_EQ(wagon.descarrilado, 1) << "the wagon ran into the wreck";
        const float t = locomotive.tiempo_descarrilado;
        EXPECT_GT(t, 3) << "the level is lost by now";
        const fw::Vec3 left = locomotive.position_explosion;  // where it derailed
        const fw::Vec3 at = locomotive.gameObject().position();
        EXPECT_LE(glm::length(fw::Vec2(at.x - left.x, at.z - left.z)), push * t)
            << "at " << at.x << ", derailed at " << left.x << ", " << t << " s ago";
        EXPECT_GT(at.y, 3.7f - 0.5f) << "on the board";
        rests.push_back(at);
    }
    EXPECT_EQ(rests[1], rests[0]) << "the same physics steps at 0.1 s frames as at 1/30";
    EXPECT_EQ(rests[2], rests[0]);
}

}  // namespace
