// A moving object's own sounds: one child source per effect name, in 3D, following the object, with
// the volumes and the effects switch of the sound service.

#include "SoundFixture.hpp"

#include "game/services/PlayerSoundManager.hpp"

#include <set>

namespace {

class PlayerSoundManagerTest : public SoundTest {
protected:
    // Builds an object at (5, 0, 5) carrying the component with its effects table. The object owns
    // the component, so the returned reference is good only while that object lives.
    PlayerSoundManager& player(std::vector<NamedAudio> effects, const std::string& name = "train") {
        fw::GameObject& object = engine.createObject(name);
        object.setPosition(fw::Vec3(5, 0, 5));
        // Tables are in place before it wakes, as a template gives them.
        auto component = std::make_unique<PlayerSoundManager>();
        component->soundEffects = std::move(effects);
        // The cast holds because the component handed over was created as this very type just
        // above.
        return static_cast<PlayerSoundManager&>(object.addComponent(std::move(component)));
    }
};

TEST_F(PlayerSoundManagerTest, EachNameGetsOneChildSourceThatFollowsTheObjectIn3D) {
    manager({});
    PlayerSoundManager& train = player({entry("tren_freno", 1), entry("cow", 1)});
    train.playSound("tren_freno");
    run(kFrame);

    // The child is found by name: "AudioSource_" followed by the effect's name.
    fw::GameObject* child = train.gameObject().findChild("AudioSource_tren_freno");
    ASSERT_NE(child, nullptr);
    // This pointer is used again after later plays, which works because a repeated effect keeps
    // its child and source.
    const auto* source = child->getComponent<fw::AudioSourceComponent>();
    EXPECT_TRUE(source->source().spatial());
    EXPECT_EQ(source->source().position(), fw::Vec3(5, 0, 5));
    ASSERT_EQ(started("tren_freno"), 1);
    EXPECT_TRUE(audio.soundsStarted().back().spatial);
    EXPECT_EQ(audio.soundsStarted().back().owner, "train/AudioSource_tren_freno");

    // Only the train is moved; x goes from 5 to 25 for the source through its parent.
    train.gameObject().translate(fw::Vec3(20, 0, 0));
    run(kFrame);
    EXPECT_EQ(source->source().position(), fw::Vec3(25, 0, 5)) << "the sound moves with the train";

    // Asking again restarts the same source; another name plays beside it.
    const std::size_t sources = audio.sourceCount();
    train.playSound("tren_freno");
    train.playSound("cow");
    run(kFrame);
    EXPECT_EQ(train.gameObject().childCount(), 2u);
    // The repeated effect adds no source, so the count rises by one, for "cow" alone.
    EXPECT_EQ(audio.sourceCount(), sources + 1);
    EXPECT_EQ(started("tren_freno"), 2);
    EXPECT_EQ(started("cow"), 1);

    train.gameObject().destroy();
    run(kFrame);
    // Both of the train's sources are gone; the one still counted does not belong to the train.
    EXPECT_EQ(audio.sourceCount(), 1u) << "the sources end with their object";
}

TEST_F(PlayerSoundManagerTest, VolumeIsTheCappedEffectsVolumeTimesVolTimesTheExtraFactor) {
    // The two settings differ so that the cap shows: the effects volume 0.8 is limited to the
    // general 0.6, and 0.6 times the entry's 0.5 gives 0.3. Multiplying all three would give 0.24.
    prefs.setFloat("soundVolume", 0.8f);
    prefs.setFloat("generalVolume", 0.6f);
    manager({});
    PlayerSoundManager& train = player({entry("teleport", 1, 0.5f)});
    train.playSound("teleport");
    const auto* source =
        train.gameObject().findChild("AudioSource_teleport")->getComponent<fw::AudioSourceComponent>();
    EXPECT_NEAR(source->source().volume(), 0.3, 1e-6);
    // The extra factor is applied at the next play, which sets the same source again: 0.3 times
    // 0.5 is 0.15.
    train.effectsVolumen = 0.5f;
    train.playSound("teleport");
    EXPECT_NEAR(source->source().volume(), 0.15, 1e-6);
}

TEST_F(PlayerSoundManagerTest, TheEffectsSwitchSilencesItTheMasterSwitchDoesNot) {
    SoundManager& sound = manager({});
    PlayerSoundManager& train = player({entry("cow", 1)});
    SoundManager::disableSound(engine);
    train.playSound("cow");
    run(kFrame);
    EXPECT_EQ(started("cow"), 0);
    // The switch is checked before a child is made, so a silenced effect leaves no object behind.
    EXPECT_EQ(train.gameObject().childCount(), 0u);

    SoundManager::enableSound(engine);
    // With effects on again, the master switch alone is off, and "cow" still has to start.
    sound.generalEnabled = false;
    train.playSound("cow");
    // A name missing from the table makes neither a sound nor a child, so the child count below
    // stays at one.
    train.playSound("unknown");
    run(kFrame);
    EXPECT_EQ(started("cow"), 1);
    EXPECT_EQ(train.gameObject().childCount(), 1u);
}

TEST_F(PlayerSoundManagerTest, DelayedAnd2DPlaysAndStopping) {
    manager({});
    PlayerSoundManager& portal = player({entry("teleport", 3), entry("explosion", 3)}, "portal");
    // The last argument asks for 2D. The delay of 0.5 s falls between the two runs: nothing at 0.4
    // s, started by 0.6 s.
    portal.playSoundDelay("teleport", 0.5f, true);
    portal.playSound("explosion");
    run(0.4);
    EXPECT_EQ(started("teleport"), 0);
    run(0.2);
    ASSERT_EQ(started("teleport"), 1);
    // One rule covers both clips: "explosion" must be spatial and the delayed "teleport" must not.
    for (const fw::SoundStart& s : audio.soundsStarted())
        EXPECT_EQ(s.spatial, s.clip == "explosion") << s.clip;

    auto* teleport =
        portal.gameObject().findChild("AudioSource_teleport")->getComponent<fw::AudioSourceComponent>();
    auto* explosion =
        portal.gameObject().findChild("AudioSource_explosion")->getComponent<fw::AudioSourceComponent>();
    portal.stopSound("teleport");
    // Stopping a name that was never played must leave the other sources alone, so "explosion" is
    // still playing below.
    portal.stopSound("nothing");
    EXPECT_FALSE(teleport->isPlaying());
    EXPECT_TRUE(explosion->isPlaying());
    portal.StopAllSounds();
    EXPECT_FALSE(explosion->isPlaying());
}

TEST_F(PlayerSoundManagerTest, Random3PlaysOneOfTheThreeNumberedEffects) {
    manager({});
    // "moo4" and plain "moo" are decoys: they are in the table but must never be picked.
    PlayerSoundManager& cow = player(
        {entry("moo1", 0.1), entry("moo2", 0.1), entry("moo3", 0.1), entry("moo4", 0.1), entry("moo", 0.1)});
    std::set<std::string> heard;
    // Enough rounds to hear all three: if each is equally likely, the chance of missing one is
    // about 3 times (2/3) to the power 60, below one in a billion.
    for (int i = 0; i < 60; ++i) {
        cow.playSoundRandom3("moo");
        run(kFrame);
    }
    for (const fw::SoundStart& s : audio.soundsStarted()) {
        heard.insert(s.clip);
        EXPECT_TRUE(s.spatial);
    }
    // Equality of the sets checks both ways: each of the three was heard, and nothing else was.
    EXPECT_EQ(heard, (std::set<std::string>{"moo1", "moo2", "moo3"}));
}

TEST_F(PlayerSoundManagerTest, ACopiedSourceTemplateWithoutASourceIsReported) {
    manager({});
    fw::GameObject& object = engine.createObject("train");
    auto component = std::make_unique<PlayerSoundManager>();
    // The table and the template name are set before the object takes the component, as in the
    // helper above.
    component->soundEffects = {entry("cow", 1)};
    component->audioSourcePrefab = "TrainSoundManager";  // a template, but no AudioSource on it
    auto& train = static_cast<PlayerSoundManager&>(object.addComponent(std::move(component)));
    train.playSound("cow");
    // The message names both the object and the template, and the effect is dropped instead of
    // being played from some other source.
    EXPECT_TRUE(logged("PlayerSoundManager of 'train': the template 'TrainSoundManager' has no AudioSource"));
    EXPECT_EQ(started("cow"), 0);
}

}  // namespace
