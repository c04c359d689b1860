// What trains do to cars and what they set off as they pass, through the frame loop with the
// game's locomotive, wagon, car and road templates: a car standing on a level crossing is wrecked
// by the train (and the train with it), granting blow_car; a bell by the line rings for the
// locomotive and not for its wagon; two locomotives head on whistle before they meet; textures
// scroll at their speeds and a wrong set-up says what is wrong.

#include "VehicleFixture.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/TrainMovement.hpp"

namespace {

class TrainEffectsTest : public VehicleTest {
protected:
    TrainMovement& train(const std::string& name) { return *object(name).getComponent<TrainMovement>(); }
    std::vector<double> startsOf(const std::string& clip) const {
        std::vector<double> times;
        for (const fw::SoundStart& s : audio.soundsStarted())
            if (s.clip == clip) times.push_back(s.time);
        return times;
    }
};

TEST_F(TrainEffectsTest, ATrainWrecksTheCarStandingOnTheCrossing) {
    load("crossing");
    CarMovement& car = *object("car").getComponent<CarMovement>();
    TrainMovement& locomotive = train("locomotive");
    run(4);
    ASSERT_EQ(car.vel_act, 0) << "stopped on the crossing";
    ASSERT_EQ(car.descarrilado, 0);
    const fw::Vec3 stuck = car.gameObject().position();
    EXPECT_LT(std::fabs(stuck.z), 2 + 0.95f) << "across the rails";
    EXPECT_FALSE(granted(Logros::blow_car));
    while (car.descarrilado == 0 && engine.time().time() < 12) frame();
    ASSERT_EQ(car.descarrilado, 1) << "hit";
    EXPECT_EQ(locomotive.descarrilado, 1) << "and the train with it";
    EXPECT_NEAR(locomotive.gameObject().position().x, stuck.x - 3.6, 1.0) << "nose to the car's side";
    EXPECT_TRUE(granted(Logros::blow_car));
    EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, 1);
    run(1);
    EXPECT_LT(car.gameObject().position().y, stuck.y) << "the wreck falls";
}

TEST_F(TrainEffectsTest, ABellByTheLineRingsForTheLocomotiveAndNotItsWagon) {
    load("crossing");
    object("car").setActive(false);  // a clear crossing
    const TrainMovement& wagon = train("wagon");
    while (wagon.gameObject().position().x < 8 && engine.time().time() < 20) frame();
    ASSERT_GE(wagon.gameObject().position().x, 8) << "the whole train went past the bell";
    EXPECT_EQ(train("locomotive").descarrilado + wagon.descarrilado, 0);
    EXPECT_EQ(played("click_barrier", "bell"), 1);
}

TEST_F(TrainEffectsTest, LocomotivesHeadOnWhistleBeforeTheyMeet) {
    load("head_on");
    TrainMovement& east = train("east");
    double gapAtWhistle = -1;
    while (east.descarrilado == 0 && engine.time().time() < 20) {
        frame();
        if (gapAtWhistle < 0 && played("pito") > 0)
            gapAtWhistle = object("west").position().x - east.gameObject().position().x;
    }
    ASSERT_EQ(east.descarrilado, 1) << "they did meet";
    // Each warning reaches 14.6 ahead of its locomotive's origin; the other's volume 2.6 behind
    // its own: heard from 17.2 apart.
    EXPECT_NEAR(gapAtWhistle, 17.2, 0.5);
    EXPECT_EQ(played("pito"), 2) << "one whistle each, once";
    for (const fw::SoundStart& s : audio.soundsStarted())
        if (s.clip == "pito") {
            EXPECT_TRUE(s.spatial);
        }
}

TEST_F(TrainEffectsTest, TexturesScrollAtTheirSpeedsAndMistakesAreReportedOnce) {
    load("uv");
    run(1);
    const fw::MeshRenderer& river = *object("river").getComponent<fw::MeshRenderer>();
    EXPECT_NEAR(river.material.textureOffset().x, 0.1 + 0.5, 1e-4) << "from where the scene put it";
    EXPECT_NEAR(river.material.textureOffset().y, -0.25, 1e-4);
    const fw::MeshRenderer& conveyor = *object("conveyor").getComponent<fw::MeshRenderer>();
    EXPECT_EQ(conveyor.material.textureOffset(), fw::Vec2(0, 0)) << "the first material stays";
    EXPECT_NEAR(conveyor.materials[0].textureOffset("_MainTex").y, 2, 1e-4);
    EXPECT_NEAR(conveyor.materials[0].textureOffset("_BumpMap").y, 2, 1e-4);
    EXPECT_EQ(conveyor.materials[0].textureOffset("_MainTex").x, 0);
    EXPECT_EQ(conveyor.materials[0].textureOffset("_BumpMap").x, 0.5f) << "as the scene put it";

    std::vector<std::string> errors;
    for (const fw::LogLine& line : engine.log().lines())
        if (line.level == fw::LogLevel::Error) errors.push_back(line.text);
    EXPECT_EQ(errors, (std::vector<std::string>{"Error in UVAnimation, texture _Foam not found",
                                                "Error in UVAnimation, numMaterial out of range",
                                                "Error in UVAnimation, numMaterial out of range"}));
    engine.time().setTimeScale(0);
    run(1);
    EXPECT_NEAR(river.material.textureOffset().x, 0.6, 1e-4) << "stands while the game is paused";
}

}  // namespace
