// Cows through the frame loop, from the game's template: each starts its loop at its own point and
// drops its editor shadow, moos every 10 to 50 s of game time (a quiet one never), wanders in +x
// steps of 10 at 1 unit per second when a scene asks, and a train's blow throws it with the
// velocity given and grants blow_cow once.

#include "VehicleFixture.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animation.hpp"
#include "game/level/Cow.hpp"

#include <set>
#include <vector>

namespace {

class CowTest : public VehicleTest {};

TEST_F(CowTest, EachCowStartsItsLoopAtItsOwnPointAndDropsItsShadow) {
    load("cows");
    EXPECT_NE(object("daisy").findChild("cowshadow"), nullptr);
    frame();
    frame();  // the shadow goes at the end of the first frame
    std::set<float> times;
    for (const char* name : {"daisy", "bella", "clara", "quiet"}) {
        SCOPED_TRACE(name);
        fw::GameObject& cow = object(name);
        EXPECT_EQ(cow.tag(), "cow");
        EXPECT_EQ(cow.findChild("cowshadow"), nullptr);
        const fw::Animation* animation = cow.getComponent<fw::Animation>();
        ASSERT_NE(animation, nullptr);
        ASSERT_TRUE(animation->isPlaying("pace"));
        EXPECT_GE(animation->time(), 0.0f);
        EXPECT_LT(animation->time(), animation->length("pace"));
        times.insert(animation->time());
    }
    // Four draws from [0, 1) that coincide would be a cow herd marching in step.
    EXPECT_EQ(times.size(), 4u);
}

TEST_F(CowTest, MoosEveryTenToFiftySecondsOfGameTimeAndTheQuietOneNever) {
    load("cows");
    std::vector<double> moos;
    std::size_t seen = 0;
    for (int i = 0; i < 200 * 50; ++i) {
        frame();
        const auto& started = audio.soundsStarted();
        for (; seen < started.size(); ++seen)
            if (started[seen].owner == "daisy") {
                EXPECT_EQ(started[seen].clip, "cow");
                EXPECT_TRUE(started[seen].spatial);
                moos.push_back(engine.time().time());
            }
    }
    EXPECT_EQ(played("cow", "quiet"), 0);
    // At most 50 s apart, so 200 s hold at least three moos.
    ASSERT_GE(moos.size(), 3u);
    EXPECT_GE(moos[0], 10.0);
    EXPECT_LE(moos[0], 50.0 + kStep);
    for (std::size_t i = 1; i < moos.size(); ++i) {
        EXPECT_GE(moos[i] - moos[i - 1], 10.0 - kStep) << i;
        EXPECT_LE(moos[i] - moos[i - 1], 50.0 + kStep) << i;
    }
    EXPECT_GE(played("cow", "bella"), 3);
}

TEST_F(CowTest, StandsStillWhileGameTimeIsStopped) {
    load("cows");
    engine.time().setTimeScale(0);
    frames(60 * 50);
    EXPECT_EQ(played("cow"), 0);
}

TEST_F(CowTest, WandersInStepsOfTenAlongXAtOneUnitASecondFacingTheWayItGoes) {
    load("cows");
    frame();
    Cow& cow = *object("daisy").getComponent<Cow>();
    const fw::Vec3 from = cow.gameObject().position();
    cow.moverseunpoquito();
    run(0.9);
    EXPECT_EQ(cow.gameObject().position(), from) << "waits a second first";
    run(5.1);  // 1 s of waiting, then 5 s of walking
    EXPECT_NEAR(cow.gameObject().position().x, from.x + 5, 0.05);
    EXPECT_FLOAT_EQ(cow.gameObject().position().z, from.z);
    EXPECT_FLOAT_EQ(cow.gameObject().position().y, from.y);
    EXPECT_NEAR(cow.gameObject().heading(), 90, 0.01);  // its +z now points along +x
    run(5.2);
    EXPECT_NEAR(cow.gameObject().position().x, from.x + 10, 1e-4);
    run(0.7);  // the next step's second of waiting
    EXPECT_NEAR(cow.gameObject().position().x, from.x + 10, 1e-4);
    run(3.1);
    EXPECT_NEAR(cow.gameObject().position().x, from.x + 13, 0.05);
}

TEST_F(CowTest, ABlowThrowsTheCowAtTheTrainsSpeedAndGrantsTheAchievementOnce) {
    load("cows");
    frame();
    fw::GameObject& daisy = object("daisy");
    // A train derailing 10 units away (6 across, 8 along): 5000 / 10^2 = 50 units per second, away
    // from the train.
    const fw::Vec3 train = daisy.position() + fw::Vec3(-6, 0, -8);
    const fw::Vec3 away = glm::normalize(daisy.position() - train);
    const fw::Vec3 v = away * (5000.0f / 100.0f);
    const fw::Vec3 before = daisy.position();
    daisy.getComponent<Cow>()->blow(v);
    EXPECT_TRUE(granted(Logros::blow_cow));
    frame();
    const fw::Rigidbody& body = *daisy.getComponent<fw::Rigidbody>();
    EXPECT_TRUE(body.useGravity);
    const fw::Vec3 flying = body.velocity();
    EXPECT_NEAR(glm::length(fw::Vec2(flying.x, flying.z)), 50, 1e-3);
    EXPECT_NEAR(flying.x, 30, 1e-3);
    EXPECT_NEAR(flying.z, 40, 1e-3);
    EXPECT_NEAR(flying.y, -9.81 * kStep, 1e-3) << "falls from the first step";
    const fw::Vec3 moved = daisy.position() - before;
    EXPECT_NEAR(moved.x, 30 * kStep, 1e-3);
    EXPECT_NEAR(moved.z, 40 * kStep, 1e-3);
    run(1);
    EXPECT_LT(daisy.position().y, before.y - 3) << "falls freely";

    object("bella").getComponent<Cow>()->blow(-v);
    EXPECT_EQ(std::count(Logros::granted.begin(), Logros::granted.end(), Logros::blow_cow), 1);
}

TEST_F(CowTest, ACowWithoutSoundOrBodyStillStandsAndIsBlown) {
    fw::GameObject& bare = engine.createObject("bare");
    bare.setTag("cow");
    Cow& cow = bare.addComponent<Cow>();
    run(120);
    cow.blow({1, 0, 0});
    EXPECT_TRUE(granted(Logros::blow_cow));
    EXPECT_EQ(audio.soundsStarted().size(), 0u);
}

}  // namespace
