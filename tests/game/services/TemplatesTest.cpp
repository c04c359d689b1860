// The sound tables of the "SoundManager" and "TrainSoundManager" templates, and the form of a sound
// table entry in files.

#include "SoundFixture.hpp"

#include "engine/scene/LoadContext.hpp"
#include "game/services/PlayerSoundManager.hpp"

namespace {

using TemplatesTest = SoundTest;

// No manager is made here, so the instance comes from the template file and the checks are on the
// real tables and clips.
TEST_F(TemplatesTest, TheSoundManagerTemplateHoldsEveryScreenEffectAndTheMusic) {
    SoundManager* sound = SoundManager::instance(engine);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->gameObject().name(), "SoundManager");
    ASSERT_TRUE(sound->audioSource) << "the music source is on the template";
    // The pools are looked at after the set-up frame, when they have been filled from the tables.
    run(kFrame);
    for (const char* name :
         {"click",           "error",           "ding_clip",    "yahoo_clip",  "try_again_clip1",
          "try_again_clip2", "greenlight_clip", "click_rail",   "Rail banco",  "passenger_up",
          "passenger_full",  "Collect_XP",      "click_switch", "click_light", "click_barrier",
          "click_speedup",   "click_station",   "click_bank",   "click_rocks", "activate_piece"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sound->soundPool.count(name));
        const NamedAudio& e = sound->soundPool.at(name);
        ASSERT_TRUE(e.audio) << "clip " << e.audioPath;
        // Clip and entry share their name, which matters to PlaySoundButton, as it finds an entry
        // by its clip's name.
        EXPECT_EQ(e.audio->name(), name);
        EXPECT_FALSE(e.loop);
        EXPECT_GT(e.audio->length(), 0.05);
    }
    for (const char* name : {"music_menu", "music_level", "music_story"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sound->musicPool.count(name));
        ASSERT_TRUE(sound->musicPool.at(name).audio);
        EXPECT_GT(sound->musicPool.at(name).audio->length(), 10);
    }
    EXPECT_EQ(sound->musicDefault, "");
    // Loading the whole template must report nothing, neither a missing clip nor a repeated name.
    // The first line is read for the message only when the check fails, so an empty log is never
    // asked for its front.
    EXPECT_TRUE(engine.log().lines().empty()) << engine.log().lines().front().text;
}

TEST_F(TemplatesTest, TheTrainTemplatePlaysEveryVehicleEffectIn3D) {
    manager({});
    fw::GameObject& locomotive = engine.createObject("locomotive_mod");
    locomotive.setPosition(fw::Vec3(10, 4.4f, -5));
    // Made as a child of the locomotive: the sources take their place in the world from it, and
    // their owner paths begin with its name.
    fw::GameObject* player = engine.instantiate("TrainSoundManager", &locomotive);
    ASSERT_NE(player, nullptr);
    auto* sounds = player->getComponent<PlayerSoundManager>();
    ASSERT_NE(sounds, nullptr);
    const std::vector<std::string> names = {"tren_freno",   "success_clip",     "cow",
                                            "explosion",    "petardos",         "teleport",
                                            "tren_arranca", "tren_arranca_mod", "tren_arranca_ave"};
    // All are asked for in the same frame; the record must then hold one start for each, in the
    // order of the requests.
    for (const std::string& name : names) sounds->playSound(name);
    run(kFrame);
    ASSERT_EQ(audio.soundsStarted().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const fw::SoundStart& s = audio.soundsStarted()[i];
        EXPECT_EQ(s.clip, names[i]);
        EXPECT_TRUE(s.spatial);
        EXPECT_EQ(s.owner, "locomotive_mod/TrainSoundManager/AudioSource_" + names[i]);
    }
    // The source sits at the locomotive's own position, so the sound comes from the vehicle.
    EXPECT_EQ(player->findChild("AudioSource_cow")->position(), fw::Vec3(10, 4.4f, -5));
}

// Needs no engine or fixture, since the codec only turns parsed JSON into an entry; the clip
// itself is not loaded here.
TEST(NamedAudioCodec, ReadsAnEntryWithItsDefaultsAndRejectsBadOnes) {
    fw::LoadContext context;
    NamedAudio read;
    // The "t" names the source text and comes back at the head of the error messages as
    // name:line:column.
    fw::FieldCodec<NamedAudio>::read(fw::Json::parse(R"({"name": "cow", "audio": "Audio/cow"})", "t"),
                                     context, read);
    EXPECT_EQ(read.name, "cow");
    EXPECT_EQ(read.audioPath, "Audio/cow");
    EXPECT_FALSE(read.loop);
    EXPECT_EQ(read.vol, 1);
    EXPECT_EQ(read.audio, nullptr) << "loaded when the pool is built";

    // Read into the entry used above on purpose: a null audio has to clear the path left from
    // "Audio/cow", not leave it standing.
    fw::FieldCodec<NamedAudio>::read(
        fw::Json::parse(R"({"name": "theme", "audio": null, "loop": true, "vol": 0.25})", "t"), context,
        read);
    EXPECT_EQ(read.audioPath, "");
    EXPECT_TRUE(read.loop);
    EXPECT_EQ(read.vol, 0.25f);

    // The column in an error points to the value at fault: in the second text 1.5 begins at column
    // 24. An unknown key is also reported at its value, column 27 for "volume", and a missing name
    // at the start of the object, column 1.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"audio": "Audio/cow"})", "t:1:1: missing 'name'"},
        {R"({"name": "cow", "vol": 1.5})", "t:1:24: a sound's vol is between 0 and 1"},
        {R"({"name": "cow", "volume": 1})", "t:1:27: a sound has no key 'volume' (name, audio, loop, vol)"},
        {R"("cow")", "t:1:1: expected a sound {\"name\": ..., \"audio\": ..., \"loop\": ..., \"vol\": ...}"},
        {R"({"name": "cow", "loop": 1})", "t:1:25: expected true or false"},
    };
    for (const Case& c : cases) {
        try {
            fw::FieldCodec<NamedAudio>::read(fw::Json::parse(c.text, "t"), context, read);
            // Reached only when the codec did not throw, so a bad entry that is accepted fails the
            // test.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const fw::JsonError& e) {
            // The whole message is compared, position included, as it is what guides someone
            // correcting a template file.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// The entry has a path but no file behind it. The failed load is reported by its path, and asking
// again must not repeat the report.
TEST_F(TemplatesTest, AMissingClipIsReportedOnceAndPlaysNothing) {
    NamedAudio missing;
    missing.name = "boing";
    missing.audioPath = "Audio/boing";
    manager({missing});
    SoundManager::playSound(engine, "boing");
    SoundManager::playSound(engine, "boing");
    run(kFrame);
    int reports = 0;
    // Counted after a frame has run, so a second report from the manager's set-up would be caught
    // as well as one from the second request.
    for (const fw::LogLine& line : engine.log().lines())
        reports += line.text == "AudioClip not Found Audio/boing";
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(audio.soundsStarted().empty());
}

}  // namespace
