// The sound service: the volume rules, the music switch and its stored flag, the stored settings,
// the XP sound's rate limit and the lifetime of the temporary effect objects.

#include "SoundFixture.hpp"

namespace {

using SoundManagerTest = SoundTest;

// A piece that asks for a screen sound as it wakes, as the pieces of a level do.
class WakesWithASound : public fw::Component {
public:
    // Runs while the scene is still waking, so objects later in the scene may not be awake yet.
    void awake() override { SoundManager::playSound(engine(), "click"); }
};

// The expected levels follow two formulas. Music plays at min(0.3 * music, general) * vol and an
// effect at min(sound, general) * vol. In the third case that is min(0.3, 0.6) * 0.5 = 0.15 for
// the music and min(0.8, 0.6) * 0.5 = 0.3 for the effect.
TEST_F(SoundManagerTest, TheMasterVolumeCapsTheMusicAndTheEffectsItDoesNotMultiply) {
    struct Case {
        float music, sound, general, vol;
        float musicLevel, effectLevel;
    } cases[] = {
        {1, 1, 1, 1, 0.3f, 1},        // the music plays at 0.3 of the track's own vol
        {1, 1, 0.2f, 1, 0.2f, 0.2f},  // the master caps it: 0.2, not 0.06
        {1, 0.8f, 0.6f, 0.5f, 0.15f, 0.3f},
        {0.5f, 0.5f, 1, 0.5f, 0.075f, 0.25f},
        {1, 0.1f, 0.9f, 1, 0.3f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound << " general "
                                        << c.general << " vol " << c.vol);
        // The manager of the previous case must be gone, and the new volumes stored before the
        // next one is made, or it would go on with the old settings.
        SoundManager::reset();
        engine.clear();
        prefs.setFloat("musicVolume", c.music);
        prefs.setFloat("soundVolume", c.sound);
        prefs.setFloat("generalVolume", c.general);
        SoundManager& sound = manager({entry("click", 0.5, c.vol)}, {entry("theme", 4, c.vol, true)});
        sound.musicDefault = "theme";
        // One frame lets the set-up run, which starts the default track.
        run(kFrame);

        EXPECT_TRUE(sound.audioSource->isPlaying());
        EXPECT_NEAR(sound.audioSource->source().volume(), c.musicLevel, 1e-6);
        SoundManager::playSound(engine, "click");
        // The temporary object is named after the effect and exists as soon as playSound returns,
        // so no frame is needed before looking for it.
        fw::GameObject* temp = engine.find("TempAudio click");
        ASSERT_NE(temp, nullptr);
        EXPECT_NEAR(temp->getComponent<fw::AudioSourceComponent>()->source().volume(), c.effectLevel, 1e-6);
        EXPECT_FALSE(temp->getComponent<fw::AudioSourceComponent>()->source().spatial());
    }
}

TEST_F(SoundManagerTest, MusicVolumeZeroTurnsTheMusicOffAndStoresItRaisingItTurnsItOn) {
    SoundManager& sound = manager({}, {entry("theme", 4, 1, true)});
    sound.musicDefault = "theme";
    run(kFrame);
    ASSERT_TRUE(sound.audioSource->isPlaying());

    // Zero does more than silence the source: it pauses it and stores the switch as 0 beside the
    // volume, so the next run starts with the music off too.
    SoundManager::setMusicVolume(engine, 0);
    EXPECT_FALSE(SoundManager::getMusicEnabled(engine));
    EXPECT_TRUE(sound.audioSource->isPaused());
    EXPECT_EQ(prefs.getInt("musicEnabled-game", -1), 0);
    EXPECT_EQ(prefs.getFloat("musicVolume", -1), 0);

    SoundManager::setMusicVolume(engine, 0.5f);
    EXPECT_TRUE(SoundManager::getMusicEnabled(engine));
    EXPECT_TRUE(sound.audioSource->isPlaying());
    // 0.3 * 0.5, with the master volume at its default of 1 and so no cap.
    EXPECT_NEAR(sound.audioSource->source().volume(), 0.15, 1e-6);
    EXPECT_EQ(prefs.getInt("musicEnabled-game", -1), 1);
    EXPECT_FLOAT_EQ(prefs.getFloat("musicVolume", -1), 0.5f);

    SoundManager::setMusicVolume(engine, 7);  // clamped
    EXPECT_FLOAT_EQ(SoundManager::getMusicVolume(engine), 1);
}

TEST_F(SoundManagerTest, SwitchingToTheCurrentTrackDoesNotRestartIt) {
    SoundManager& sound = manager({}, {entry("menu", 10, 1, true), entry("level", 10, 0.5f, true)});
    run(kFrame);
    SoundManager::setCurrentMusic(engine, "menu");
    run(1);
    // No frame passes between this reading and the second request, so the position has to be the
    // same to the last digit; a restart would put it back to 0.
    const double playedFor = sound.audioSource->source().time();
    ASSERT_GT(playedFor, 0.9);

    SoundManager::setCurrentMusic(engine, "menu");
    EXPECT_NEAR(sound.audioSource->source().time(), playedFor, 1e-9);
    run(kFrame);
    // Counts starts as well, since a restart could show up only when the next frame is run.
    EXPECT_EQ(started("menu"), 1);

    SoundManager::setCurrentMusic(engine, "level");
    run(kFrame);
    EXPECT_EQ(SoundManager::currentMusic, "level");
    EXPECT_EQ(sound.audioSource->clip()->name(), "level");
    EXPECT_NEAR(sound.audioSource->source().volume(), 0.15, 1e-6) << "0.3 of the track's own 0.5";
    EXPECT_EQ(started("level"), 1);
}

TEST_F(SoundManagerTest, MusicOffLoadsTheNewTrackWithoutStartingItAndEnablingStartsIt) {
    // Stored before the manager exists, because the switch is read from the store and not passed
    // in.
    prefs.setInt("musicEnabled-game", 0);
    SoundManager& sound = manager({}, {entry("menu", 10, 1, true)});
    // No frame has been run yet: a switch of track works before the manager's set-up frame. The
    // clip and its volume are put on the source even though nothing starts, so enabling the music
    // has a track ready to play.
    SoundManager::setCurrentMusic(engine, "menu");
    EXPECT_FALSE(sound.audioSource->isPlaying());
    EXPECT_EQ(sound.audioSource->clip()->name(), "menu");
    EXPECT_NEAR(sound.audioSource->source().volume(), 0.3, 1e-6);

    SoundManager::enableMusic(engine);
    EXPECT_TRUE(sound.audioSource->isPlaying());
    EXPECT_EQ(prefs.getInt("musicEnabled-game", -1), 1);
    SoundManager::disableMusic(engine);
    EXPECT_TRUE(sound.audioSource->isPaused());
    EXPECT_EQ(prefs.getInt("musicEnabled-game", -1), 0);
}

TEST_F(SoundManagerTest, WithoutAMusicSourceOrAKnownTrackSwitchingStopsTheMusic) {
    SoundManager& sound = manager({}, {entry("menu", 10, 1, true)});
    SoundManager::setCurrentMusic(engine, "menu");
    ASSERT_TRUE(sound.audioSource->isPlaying());
    // The old track is stopped rather than left playing, yet currentMusic keeps the last name that
    // was found.
    SoundManager::setCurrentMusic(engine, "nowhere");
    EXPECT_FALSE(sound.audioSource->isPlaying());
    EXPECT_EQ(SoundManager::currentMusic, "menu") << "an unknown name is not made current";

    sound.audioSource.reset();
    SoundManager::setCurrentMusic(engine, "level");  // no source: nothing to stop, nothing breaks
    EXPECT_EQ(SoundManager::currentMusic, "menu");
}

// An absent key counts as on, so a first run has sound; of the stored numbers only 1 does, and
// neither 2 nor -3 is taken as true.
TEST_F(SoundManagerTest, StoredSwitchesReadAsOnOnlyWhenExactlyOne) {
    struct Case {
        int stored;  // -1: not stored
        bool on;
    } cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}, {-3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SoundManager::reset();
        engine.clear();
        // Takes away the keys of the previous case, without which "not stored" could not be told
        // from the last stored number.
        prefs.deleteAll();
        if (c.stored != -1) {
            prefs.setInt("soundEnabled-game", c.stored);
            prefs.setInt("musicEnabled-game", c.stored);
        }
        manager({entry("click", 0.5)});
        EXPECT_EQ(SoundManager::getSoundEnabled(engine), c.on);
        EXPECT_EQ(SoundManager::getMusicEnabled(engine), c.on);
        SoundManager::playSound(engine, "click");
        // The switch has to act as well as read right: when off, not even the temporary object is
        // made.
        EXPECT_EQ(engine.find("TempAudio click") != nullptr, c.on);
    }
}

TEST_F(SoundManagerTest, SettingsAreStoredAtOnceAndReadByTheNextInstance) {
    manager({entry("click", 0.5)});
    SoundManager::disableSound(engine);
    SoundManager::setSoundVolume(engine, 0.4f);
    SoundManager::setGeneralVolume(engine, -2);  // clamped to 0
    // Raising the music volume above zero also writes the music switch as 1, which is checked
    // below together with the volumes.
    SoundManager::setMusicVolume(engine, 0.7f);
    EXPECT_EQ(prefs.getInt("soundEnabled-game", -1), 0);
    EXPECT_EQ(prefs.getInt("musicEnabled-game", -1), 1);
    EXPECT_FLOAT_EQ(prefs.getFloat("soundVolume", -1), 0.4f);
    EXPECT_FLOAT_EQ(prefs.getFloat("generalVolume", -1), 0);
    EXPECT_FLOAT_EQ(prefs.getFloat("musicVolume", -1), 0.7f);

    // The next run of the game: the store is written out as the program ends and read back from
    // its file.
    SoundManager::reset();
    // The first manager goes before the stores are exchanged, so the next one made has to take its
    // settings from the reopened file.
    engine.clear();
    // Written out explicitly because the first store is still open; the second reads only what is
    // in the file.
    prefs.flush();
    fw::PreferenceStore reopened(prefsFile, engine.log());
    engine.setPreferences(&reopened);
    manager({entry("click", 0.5)});
    EXPECT_FALSE(SoundManager::getSoundEnabled(engine));
    EXPECT_FLOAT_EQ(SoundManager::getSoundVolume(engine), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::getGeneralVolume(engine), 0);
    EXPECT_FLOAT_EQ(SoundManager::getMusicVolume(engine), 0.7f);
    EXPECT_TRUE(SoundManager::getMusicEnabled(engine));
    SoundManager::enableSound(engine);
    EXPECT_EQ(reopened.getInt("soundEnabled-game", -1), 1);
    // The reopened store is local to this test. The objects that may use it are cleared and the
    // fixture's store is put back before it goes out of scope.
    engine.clear();
    engine.setPreferences(&prefs);
}

// An effect takes its level once, as it starts. The loop therefore stays at 1 although a new one
// would get min(0.5, 0.1) = 0.1, and the music stays at 0.3 until it is started again, when the
// cap makes it min(0.3, 0.1) = 0.1.
TEST_F(SoundManagerTest, ChangingTheEffectsOrMasterVolumeLeavesPlayingSoundsAsTheyAre) {
    SoundManager& sound = manager({entry("loop", 1, 1, true)}, {entry("theme", 4, 1, true)});
    sound.musicDefault = "theme";
    run(kFrame);
    // A looping effect is used so that its object is certainly still there when the volumes have
    // changed.
    SoundManager::playSound(engine, "loop");
    SoundManager::setSoundVolume(engine, 0.5f);
    SoundManager::setGeneralVolume(engine, 0.1f);
    const auto* effect = engine.find("TempAudio loop")->getComponent<fw::AudioSourceComponent>();
    EXPECT_FLOAT_EQ(effect->source().volume(), 1);
    EXPECT_NEAR(sound.audioSource->source().volume(), 0.3, 1e-6);
    SoundManager::playMusic(engine);  // the next start of the music takes the new cap
    EXPECT_NEAR(sound.audioSource->source().volume(), 0.1, 1e-6);
}

// The first request plays and closes a window of one second. The two at 0.5 s are dropped, not
// queued: at 0.9 s there is still one start. At 1.1 s the window is open again and the next
// request plays.
TEST_F(SoundManagerTest, TwoXpRequestsWithinTheWindowGiveOneSound) {
    SoundManager& sound = manager({entry("Collect_XP", 0.3)});
    run(kFrame);
    sound.PlaySoundXpWaitForSeconds(1);
    run(0.5);
    sound.PlaySoundXpWaitForSeconds(1);
    sound.PlaySoundXpWaitForSeconds(1);
    run(0.4);
    EXPECT_EQ(started("Collect_XP"), 1);
    // playXp is true when a request would be played and false while the window is closed.
    EXPECT_FALSE(sound.playXp);

    run(0.2);  // the window is over
    EXPECT_TRUE(sound.playXp);
    sound.PlaySoundXpWaitForSeconds(1);
    run(kFrame);
    EXPECT_EQ(started("Collect_XP"), 2);
}

TEST_F(SoundManagerTest, TheXpWindowRunsOnRealTimeWhileGameTimeIsStopped) {
    // A panel shown with game time stopped (a won level) asks for the XP sound on every reward.
    SoundManager& sound = manager({entry("Collect_XP", 0.3)});
    run(kFrame);
    // With the scale at 0 the frames of run() add nothing to game time but still advance real
    // time. A window counted in game time would never end here.
    engine.time().setTimeScale(0);
    sound.PlaySoundXpWaitForSeconds(1);
    run(0.9);
    sound.PlaySoundXpWaitForSeconds(1);
    // One frame past 0.9 s is about 0.93 s, still inside the window; the 0.2 s below carries it to
    // about 1.13 s.
    run(kFrame);
    EXPECT_EQ(started("Collect_XP"), 1) << "within the window";
    run(0.2);
    EXPECT_TRUE(sound.playXp) << "a second of real time has passed";
    sound.PlaySoundXpWaitForSeconds(1);
    run(kFrame);
    EXPECT_EQ(started("Collect_XP"), 2);
}

// The 2 s clip asked for with a 1.5 s delay gives 2 + 1.5 + 2 = 5.5 s of life, counted from the
// request and not from the start of the sound. The checks at 5.4 s and 5.6 s stand on either side
// of that.
TEST_F(SoundManagerTest, ADelayedEffectsObjectLivesClipLengthPlusDelayPlusTwoSeconds) {
    manager({entry("whistle", 2)});
    run(kFrame);
    const double asked = engine.time().time();
    SoundManager::playSound(engine, "whistle", 1.5f);
    run(1.4);
    EXPECT_EQ(started("whistle"), 0);
    run(0.2);
    ASSERT_EQ(started("whistle"), 1);
    EXPECT_NEAR(audio.soundsStarted().back().time - asked, 1.5, 1e-6);
    EXPECT_EQ(audio.soundsStarted().back().owner, "TempAudio whistle");

    // 1.4 s and 0.2 s have been run already, so this reaches 5.4 s after the request.
    run(5.4 - 1.6);
    EXPECT_NE(engine.find("TempAudio whistle"), nullptr) << "alive at 5.4 s";
    run(0.2);
    EXPECT_EQ(engine.find("TempAudio whistle"), nullptr) << "gone by 5.6 s";
    EXPECT_EQ(audio.sourceCount(), 1u) << "only the music source is left";
}

// By the rule for one-shot effects a 0.5 s clip would be gone after 2.5 s; ten seconds show that a
// looping one has no such end.
TEST_F(SoundManagerTest, ALoopingEffectLivesUntilStopSoundOrTheEndOfTheScene) {
    manager({entry("bell", 0.5, 1, true), entry("hum", 0.5, 1, true)});
    run(kFrame);
    SoundManager::playSound(engine, "bell");
    // This form takes a place in the world and a delay, here none.
    SoundManager::playSound(engine, "hum", fw::Vec3(10, 0, 0), 0);
    run(10);
    ASSERT_NE(engine.find("TempAudio bell"), nullptr);
    EXPECT_TRUE(engine.find("TempAudio bell")->getComponent<fw::AudioSourceComponent>()->isPlaying());
    EXPECT_EQ(engine.find("TempAudio hum")->position(), fw::Vec3(10, 0, 0));

    SoundManager::StopSound(engine, "bell");
    // Stopping a name that has no playing object is allowed and does nothing.
    SoundManager::StopSound(engine, "never played");
    // The stopped object is looked for only after a frame, when its destruction has been carried
    // out.
    run(kFrame);
    EXPECT_EQ(engine.find("TempAudio bell"), nullptr);

    // The service survives the load; the effects belong to the scene they started in.
    engine.replaceScene(std::make_unique<fw::Scene>("next", 1));
    EXPECT_EQ(engine.find("TempAudio hum"), nullptr);
    EXPECT_NE(SoundManager::_instance, nullptr);
    // The source that remains is the manager's own music source.
    EXPECT_EQ(audio.sourceCount(), 1u);
}

// Two ways to have nothing to play: a name that is in no table, and an entry with neither a clip
// nor a path to load one from. Neither leaves a temporary object behind.
TEST_F(SoundManagerTest, UnknownNamesAndAbsentClipsPlayNothing) {
    NamedAudio noClip;
    noClip.name = "mute";
    manager({entry("click", 0.5), noClip});
    SoundManager::playSound(engine, "nothing");
    SoundManager::playSound(engine, "mute");
    run(kFrame);
    EXPECT_EQ(engine.find("TempAudio nothing"), nullptr);
    EXPECT_EQ(engine.find("TempAudio mute"), nullptr);
    EXPECT_TRUE(audio.soundsStarted().empty());
}

TEST_F(SoundManagerTest, ASoundAskedForInTheFrameTheInstanceIsMadeIsPlayed) {
    // Nothing in the scene: the first call makes the instance from the "SoundManager" template.
    SoundManager::playSound(engine, "click");
    ASSERT_NE(SoundManager::_instance, nullptr);
    // The instance moves itself to the persistent scene, which is what lets it outlive a change of
    // scene.
    EXPECT_EQ(SoundManager::_instance->gameObject().scene(), &engine.persistentScene());
    // Checked before any frame: the new instance must be able to play at once, without waiting for
    // its set-up.
    EXPECT_NE(engine.find("TempAudio click"), nullptr);
    run(kFrame);
    EXPECT_EQ(started("click"), 1);
    // A later request returns the same object instead of making another from the template.
    EXPECT_EQ(SoundManager::instance(engine), SoundManager::_instance.get()) << "made once";
    EXPECT_EQ(engine.findObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundManagerTest, TheInstanceInTheSceneIsTakenAndASecondCopyDestroysItself) {
    SoundManager& first = manager({entry("click", 0.5)});
    run(kFrame);
    // The first manager lives in the persistent scene, so it is still there when the copy wakes in
    // the next one.
    engine.replaceScene(std::make_unique<fw::Scene>("next", 1));
    fw::GameObject& copy = engine.createObject("SoundManager copy");
    copy.addComponent<SoundManager>();
    // The copy destroys itself, which takes effect by the end of this frame.
    run(kFrame);
    EXPECT_EQ(engine.find("SoundManager copy"), nullptr);
    EXPECT_EQ(SoundManager::instance(engine), &first);
    EXPECT_EQ(engine.findObjectsOfType<SoundManager>().size(), 1u);

    // Forgotten (as at a fresh start of the class-wide state), it is found again in the scenes.
    SoundManager::_instance.reset();
    // With the pointer forgotten, the lookup searches the scenes before it turns to the template,
    // so no second manager appears.
    EXPECT_EQ(SoundManager::instance(engine), &first);
}

// By the time the manager wakes, _instance already points to it because of the caller. It must
// recognise itself there; taking any set _instance for another manager, it would destroy itself as
// a copy.
TEST_F(SoundManagerTest, AManagerLaterInTheSceneThanAnEarlyCallerKeepsItself) {
    // The caller wakes first and its call finds the scene's manager before that one has woken.
    auto scene = std::make_unique<fw::Scene>("level", 1);
    // The scene is put together by hand so that nothing wakes until it is installed; createObject
    // and addComponent on the live engine would wake each object at once. The caller is added
    // first and so wakes first.
    auto caller = std::make_unique<fw::GameObject>(engine, "caller");
    caller->addComponent<WakesWithASound>();
    scene->addRoot(std::move(caller));
    auto object = std::make_unique<fw::GameObject>(engine, "SoundManager");
    auto& source = object->addComponent<fw::AudioSourceComponent>();
    auto& sound = object->addComponent<SoundManager>();
    // Unlike in manager(), the tables are filled before the component wakes, as they would be for
    // a scene read from a file.
    sound.soundEffects = {entry("click", 0.5)};
    sound.audioSource = &source;
    scene->addRoot(std::move(object));
    engine.replaceScene(std::move(scene));
    run(kFrame);

    ASSERT_NE(engine.find("SoundManager"), nullptr) << "the scene's manager is still there";
    EXPECT_EQ(SoundManager::_instance.get(), &sound);
    EXPECT_EQ(engine.findObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(sound.gameObject().scene(), &engine.persistentScene());
    // The request made by the caller was neither lost nor played twice.
    EXPECT_EQ(started("click"), 1);
    SoundManager::playSound(engine, "click");
    run(kFrame);
    EXPECT_EQ(started("click"), 2) << "and it goes on playing";
}

TEST_F(SoundManagerTest, WithoutAnInstanceTheGettersAnswerTheDefaults) {
    engine.setSceneSource(nullptr);  // no template to make one from
    EXPECT_EQ(SoundManager::instance(engine), nullptr);
    EXPECT_TRUE(SoundManager::getSoundEnabled(engine));
    EXPECT_TRUE(SoundManager::getMusicEnabled(engine));
    EXPECT_EQ(SoundManager::getSoundVolume(engine), 1);
    EXPECT_EQ(SoundManager::getMusicVolume(engine), 1);
    EXPECT_EQ(SoundManager::getGeneralVolume(engine), 1);
    SoundManager::playSound(engine, "click");
    // Without an instance the setters do nothing either: setting zero would otherwise have stored
    // the music switch.
    SoundManager::setMusicVolume(engine, 0);
    EXPECT_FALSE(prefs.hasKey("musicEnabled-game"));
}

// A button knows its clip, not an entry's name. The tables are searched by the clip's name and in
// their given order, so "tap", which comes before "click" and holds a clip called "click", is the
// one played.
TEST_F(SoundManagerTest, AButtonPlaysTheEffectWhoseClipHasTheSameName) {
    NamedAudio alias = entry("tap", 0.5);
    alias.audio = silence("click", 0.5);  // the clip "click" under another name
    manager({entry("other", 0.5), alias, entry("click", 0.5)});
    run(kFrame);
    SoundManager& sound = *SoundManager::_instance;
    // A separate clip object with the same name, so a comparison of pointers would find nothing.
    sound.PlaySoundButton(silence("click", 0.5));
    EXPECT_NE(engine.find("TempAudio tap"), nullptr) << "the first entry with that clip";
    EXPECT_EQ(engine.find("TempAudio click"), nullptr);

    sound.PlaySoundButton(silence("boing", 0.5));
    EXPECT_TRUE(logged("AudioClip not Found boing"));
}

// The repeated name must not cut the set-up short: the entries after it, the stored switches and
// the start of the music all come through.
TEST_F(SoundManagerTest, ARepeatedEffectNameKeepsTheFirstAndTheRestOfTheSetUp) {
    prefs.setInt("soundEnabled-game", 0);
    SoundManager& sound = manager({entry("click", 0.5, 0.2f), entry("click", 0.5, 0.9f), entry("ding", 1)},
                                  {entry("theme", 4, 1, true)});
    sound.musicDefault = "theme";
    run(kFrame);
    EXPECT_TRUE(logged("SoundManager: the effect name 'click' is in soundEffects twice; the first is kept"));
    EXPECT_FLOAT_EQ(sound.soundPool.at("click").vol, 0.2f);
    // Three entries, two names: "click" and "ding".
    EXPECT_EQ(sound.soundPool.size(), 2u);
    EXPECT_FALSE(sound.soundEnabled) << "the stored settings are still read";
    EXPECT_TRUE(sound.audioSource->isPlaying()) << "the default music still starts";
}

}  // namespace
