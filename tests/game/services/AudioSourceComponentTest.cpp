// The engine's object-borne source: designer values from a file, the clip by resource path, the
// owner label, a 3D source that follows its object, and the source freed with the object.

#include "SoundFixture.hpp"

namespace {

using AudioSourceComponentTest = SoundTest;

// The moves are made on the parent and read on the source of its child, so the test covers the
// child's world position as well as the source.
TEST_F(AudioSourceComponentTest, AComponentFromAFilePlaysOnAwakeWhereItsObjectIs) {
    fw::SceneFiles fixtures(std::string(FERROWICK_TEST_DIR) + "/fixtures", soundRegistry());
    engine.setSceneSource(&fixtures);
    fw::GameObject& crossing = engine.createObject("crossing");
    crossing.setPosition(fw::Vec3(3, 0, 4));
    fw::GameObject* bell = engine.instantiate("Bell", &crossing);
    ASSERT_NE(bell, nullptr);
    auto& source = *bell->getComponent<fw::AudioSourceComponent>();
    EXPECT_FALSE(source.loop);
    EXPECT_EQ(source.minDistance, 5);
    EXPECT_EQ(source.maxDistance, 50);
    // The clip and the start are checked only after a frame has run; nothing in the test calls
    // play.
    run(kFrame);
    ASSERT_NE(source.clip(), nullptr);
    EXPECT_EQ(source.clip()->name(), "pito");
    // Stops the test if nothing started, since back() on an empty list is undefined.
    ASSERT_EQ(started("pito"), 1);
    EXPECT_TRUE(audio.soundsStarted().back().spatial);
    EXPECT_EQ(audio.soundsStarted().back().owner, "crossing/bell");
    EXPECT_EQ(source.source().position(), fw::Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(source.source().volume(), 0.5f);

    // Only the parent moves, from z 4 to 14, and the source is read after the next frame.
    crossing.translate(fw::Vec3(0, 0, 10));
    run(kFrame);
    EXPECT_EQ(source.source().position(), fw::Vec3(3, 0, 14));

    EXPECT_EQ(audio.sourceCount(), 1u);
    // Destroying the parent takes the bell with it, and the source count is read once a frame has
    // passed.
    crossing.destroy();
    run(kFrame);
    EXPECT_EQ(audio.sourceCount(), 0u);
}

TEST_F(AudioSourceComponentTest, WithoutAnAudioEngineItKeepsItsValuesAndIsSilent) {
    // The audio engine is taken away before the component is added, so the component never has one
    // to get a source from.
    engine.setAudio(nullptr);
    fw::GameObject& object = engine.createObject("quiet");
    auto& source = object.addComponent<fw::AudioSourceComponent>();
    source.setClip(silence("x", 1));
    // The value 3 is clamped to 1 and kept in the component's field even though there is no source
    // to pass it to.
    source.setVolume(3);
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.volume, 1) << "clamped";
    EXPECT_FALSE(source.source().valid());
}

TEST_F(AudioSourceComponentTest, TheListenerFollowsTheObjectItIsOn) {
    fw::GameObject& camera = engine.createObject("Main Camera");
    camera.setPosition(fw::Vec3(1, 2, 3));
    camera.addComponent<fw::AudioListenerComponent>();
    // The listener takes its position during a frame, so each move is followed by one before the
    // check: x goes from 1 to 11.
    run(kFrame);
    EXPECT_EQ(audio.listener().position(), fw::Vec3(1, 2, 3));
    camera.translate(fw::Vec3(10, 0, 0));
    run(kFrame);
    EXPECT_EQ(audio.listener().position(), fw::Vec3(11, 2, 3)) << "it moves with the camera after the frame";
}

}  // namespace
