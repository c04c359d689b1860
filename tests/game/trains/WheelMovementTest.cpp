// The running gear of a train side: wheels turned at the vehicle's speed, rods and piston following
// their anchors, sparks on a locomotive only, and the burnt look.

#include "TrainFixture.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/track/WheelMovement.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

using WheelMovementTest = TrainTest;

// The turn between two rotations, as the angle about the first one's own x axis (degrees), and how
// far the turn is from being about that axis at all.
struct Turn {
    float degrees;
    float offAxis;
};
Turn turnAboutOwnX(fw::Quat before, fw::Quat after) {
    const fw::Quat relative = glm::inverse(before) * after;
    const float angle = glm::degrees(glm::angle(relative));
    const fw::Vec3 axis = glm::axis(relative);
    return {axis.x >= 0 ? angle : -angle, std::fabs(std::fabs(axis.x) - 1)};
}

TEST_F(WheelMovementTest, WheelsTurnAtTheVehiclesSpeedTimesTheirRateAndRodsFollowTheirAnchors) {
    line(0, 20);
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    WheelMovement& side = *train.wheelsRight;
    fw::GameObject& wheel = *side.wheel_fr;
    frame();  // start-up: the lengths are measured
    EXPECT_NEAR(side.biela_rot_length, 1.0f, 1e-4) << "the swinging rod as laid out in the template";
    const float pistonHeight = side.piston_y;
    EXPECT_NEAR(pistonHeight, 4.4f + 0.714f, 1e-4);

    for (int step = 0; step < 200; ++step) {
        const fw::Quat before = wheel.localRotation();
        frame();
        // The speed the controller wrote in this frame's physics step, turned in this frame's update.
        const float expected = train.vel_act * side.wheel_radius * 0.02f;
        const Turn turn = turnAboutOwnX(before, wheel.localRotation());
        ASSERT_NEAR(std::remainder(turn.degrees - expected, 360.0f), 0, 1e-2) << "step " << step;
        if (expected > 1) {  // (the axis of a tiny turn is lost in rounding)
            ASSERT_LT(turn.offAxis, 1e-3) << "step " << step;
        }
        ASSERT_EQ(side.linear_speed, train.vel_act);

        ASSERT_NEAR(glm::distance(side.biela_br->position(), side.biela_br_anchor->position()), 0, 1e-4);
        ASSERT_NEAR(glm::distance(side.biela_br_rot->position(), side.biela_br_rot_anchor->position()), 0,
                    1e-4);
        const float q = -(side.biela_br_rot->position().y - pistonHeight) / side.biela_rot_length;
        const float tilt = std::asin(std::clamp(q, -1.0f, 1.0f)) * 57.29578f + 90;
        // (Compared as rotations: near 90 degrees the Euler angles read back poorly.)
        const fw::Quat tilted = fw::quatFromEuler({tilt, 0, 0});
        ASSERT_LT(glm::degrees(glm::angle(glm::inverse(tilted) * side.biela_br_rot->localRotation())), 1e-2)
            << step;
        const fw::Vec3 piston = side.piston->position(), anchor = side.piston_anchor->position();
        ASSERT_FLOAT_EQ(piston.y, pistonHeight) << "the piston keeps its height";
        ASSERT_FLOAT_EQ(piston.x, anchor.x);
        ASSERT_FLOAT_EQ(piston.z, anchor.z);
    }
    EXPECT_GT(train.vel_act, 7) << "it got going";
}

TEST_F(WheelMovementTest, AStandingSideKeepsStillAndOnlyALocomotiveSideThrowsSparks) {
    line(0, 4);
    TrainMovement& engineCar = vehicle("locomotive_mod", "diesel", {12.5f, 0, 0});
    TrainMovement& wagon = vehicle("wagon", "wagon", {7, 0, 0});
    engine.time().setTimeScale(0);  // a level not started yet: no physics steps, speed 0
    frame();
    for (TrainMovement* v : {&engineCar, &wagon}) {
        SCOPED_TRACE(v->gameObject().name());
        WheelMovement& side = *v->wheelsLeft;
        const fw::Quat before = side.wheel_br->localRotation();
        frames(10);
        EXPECT_EQ(side.linear_speed, 0);
        EXPECT_EQ(side.wheel_br->localRotation(), before);
        side.GoSparks();
        frame();
        if (v->is_wagon) {
            EXPECT_FALSE(side.sparks);
            EXPECT_EQ(side.gameObject().findChild("SparksParticles"), nullptr);
        } else {
            ASSERT_TRUE(side.sparks);
            EXPECT_NEAR(side.sparks->gameObject().localPosition().z, side.wheel_fr->localPosition().z - 1,
                        1e-5);
        }
    }
    engine.time().setTimeScale(1);
    frame();
    EXPECT_GT(engineCar.wheelsLeft->sparks->particleCount(), 0) << "the sparks fly once time runs";
}

TEST_F(WheelMovementTest, BurnGivesBothWheelsTheBurntTextureAndNoOtherPart) {
    line(0, 4);
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    frame();
    WheelMovement& side = *train.wheelsLeft;
    side.Burn();
    for (fw::GameObject* wheel : {side.wheel_fr.get(), side.wheel_br.get()})
        EXPECT_EQ(wheel->getComponent<fw::MeshRenderer>()->material.texture("_MainTex"), "train_df_burn");
    EXPECT_EQ(side.piston->getComponent<fw::MeshRenderer>()->material.texture("_MainTex"), "");
    EXPECT_EQ(train.wheelsRight->wheel_fr->getComponent<fw::MeshRenderer>()->material.texture("_MainTex"), "")
        << "the other side is burnt by its own call";
}

TEST_F(WheelMovementTest, AtThirtyFramesASecondTheWheelsRollByTheGroundCovered) {
    // A diesel's disc wheels have a radius of 0.35: rolling, they turn 57.29578 / 0.35 degrees for
    // every unit the side travels, whatever the frame rate and the physics step.
    line(0, 20);
    TrainMovement& train = vehicle("locomotive_mod", "diesel", {2.5f, 0, 0});
    WheelMovement& side = *train.wheelsRight;
    fw::GameObject& wheel = *side.wheel_fr;
    const float perUnit = 57.29578f / 0.35f;
    engine.frame(1.0 / 30);
    float rolled = 0, covered = 0;
    for (int i = 0; i < 120; ++i) {
        const fw::Quat before = wheel.localRotation();
        const fw::Vec3 from = side.gameObject().position();
        engine.frame(1.0 / 30);
        const float moved = glm::distance(side.gameObject().position(), from);
        const float turn = turnAboutOwnX(before, wheel.localRotation()).degrees;
        ASSERT_NEAR(std::remainder(turn - moved * perUnit, 360.0f), 0, 0.05f) << "frame " << i;
        rolled += moved * perUnit;
        covered += moved;
    }
    EXPECT_GT(covered, 10) << "it got going";
    EXPECT_GT(rolled, 1000);
}

}  // namespace
