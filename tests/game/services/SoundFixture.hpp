/*
 * Gives each test a real engine wired to headless audio, a preference file of its own and the
 * template files, and steps it by hand at 30 frames a second. The class-wide state of the services
 * outlives any one test, so it is reset both before and after. A test usually stores its
 * preferences first, makes a manager, runs a frame to let it set up, and then reads the audio
 * engine's record of starts or the log.
 */
#pragma once
// An engine with the headless sound backend, a preference store of its own and the game's template
// files, as the running game has them; the sound service's class-wide state is forgotten between
// tests.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioComponents.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/AudioListenerComponent.hpp"
#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/services/MobileSingleton.hpp"
#include "game/services/MyMusicSingleton.hpp"
#include "game/services/NamedAudio.hpp"
#include "game/services/ServicesComponents.hpp"
#include "game/services/SoundManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// Removes what an earlier run left, so the store opens empty; removing an absent file is not an
// error.
inline std::filesystem::path freshFile(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove(file);
    return file;
}

// Parameterised test names contain '/', which in a file name would be taken for a directory.
inline std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// Built on the first call and shared by the tests that follow.
inline fw::ComponentRegistry& soundRegistry() {
    static fw::ComponentRegistry registry = [] {
        fw::ComponentRegistry r;
        fw::registerAudioComponents(r);
        registerServicesComponents(r);
        return r;
    }();
    return registry;
}

// A silent mono clip of `seconds` (at 1000 frames a second, plenty for timing).
inline std::shared_ptr<const fw::AudioClip> silence(std::string name, double seconds) {
    return std::make_shared<const fw::AudioClip>(
        std::move(name), std::vector<float>(static_cast<std::size_t>(std::lround(seconds * 1000))), 1000, 1);
}

inline NamedAudio entry(std::string name, double seconds, float vol = 1, bool loop = false) {
    NamedAudio e;
    // The name is copied into the clip before the next line moves it away; the other order would
    // name the clip from a moved-from string.
    e.audio = silence(name, seconds);
    e.name = std::move(name);
    e.vol = vol;
    e.loop = loop;
    return e;
}

class SoundTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30;

    // Declaration order matters: the audio engine and the store take the engine's log, and the
    // store needs its file path, so each comes after what it uses.
    fw::Engine engine;
    fw::AudioEngine audio{engine.log(), fw::AudioBackend::Headless};
    std::filesystem::path prefsFile = freshFile(testName() + ".db");
    fw::PreferenceStore prefs{prefsFile, engine.log()};
    fw::SceneFiles files{FERROWICK_ASSET_DIR, soundRegistry()};

    SoundTest() {
        SoundManager::reset();
        MobileSingleton::reset();
        MyMusicSingleton::reset();
        engine.log().setEcho(false);
        engine.setAudio(&audio);
        engine.setPreferences(&prefs);
        engine.setSceneSource(&files);
        audio.setClock([this] { return engine.time().realtimeSinceStartup(); });
    }
    ~SoundTest() override {
        // The objects go while audio and preferences are still installed. Both are members
        // destroyed before the engine, so its pointers to them are then cleared.
        engine.clear();
        engine.setAudio(nullptr);
        engine.setPreferences(nullptr);
        SoundManager::reset();
        MobileSingleton::reset();
        MyMusicSingleton::reset();
    }

    void run(double seconds) {
        // Rounded to whole frames: 0.5 s is 15 frames, and less than half a frame runs none.
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            engine.frame(kFrame);
            audio.update(kFrame);
        }
    }

    // A sound manager as the template makes it, with tables given here; awake at once, set up at
    // the next frame.
    SoundManager& manager(std::vector<NamedAudio> effects, std::vector<NamedAudio> music = {}) {
        fw::GameObject& object = engine.createObject("SoundManager");
        auto& source = object.addComponent<fw::AudioSourceComponent>();
        auto& sound = object.addComponent<SoundManager>();
        sound.soundEffects = std::move(effects);
        sound.musicAudio = std::move(music);
        sound.audioSource = &source;
        return sound;
    }

    int started(const std::string& clip) const {
        int n = 0;
        for (const fw::SoundStart& s : audio.soundsStarted()) n += s.clip == clip;
        return n;
    }

    // Matches the whole line, not a part of it.
    bool logged(const std::string& text) const {
        for (const fw::LogLine& line : engine.log().lines())
            if (line.text == text) return true;
        return false;
    }
};
