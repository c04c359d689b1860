#pragma once
// What the tests of the level's interactive pieces share: an engine with the headless sound backend,
// a sound service whose table holds silent clips under the feedback sounds' names (so that what was
// played can be read back by name), and the shared level state of a level that is running.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Engine.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/NamedAudio.hpp"
#include "game/services/SoundManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PieceTest : public ::testing::Test {
protected:
    // One fixed step a frame of 0.02 s, at a target frame rate of 50: trains advance by the nominal
    // frame step, which is then the physics step too.
    static constexpr double kStep = 0.02;

    PieceTest() {
        SoundManager::reset();
        engine.setAudio(&audio);
        audio.setClock([this] { return engine.time().realtimeSinceStartup(); });
        engine.time().setTargetFrameRate(50);
        WorldUpdater::resetSharedState(0, false, 0);
        WorldUpdater::state = 1;

        fw::GameObject& object = engine.createObject("SoundManager");
        SoundManager& sound = object.addComponent<SoundManager>();
        for (const char* name : {"click_switch", "error", "activate_piece"}) {
            NamedAudio entry;
            entry.name = name;
            entry.audio = std::make_shared<const fw::AudioClip>(name, std::vector<float>(100), 1000, 1);
            sound.soundEffects.push_back(entry);
        }
    }
    ~PieceTest() override {
        engine.clear();
        engine.setAudio(nullptr);
        SoundManager::reset();
    }

    void frame() {
        engine.frame(kStep);
        audio.update(kStep);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    // How many times a sound has been started so far.
    int played(const std::string& name) const {
        int n = 0;
        for (const fw::SoundStart& s : audio.soundsStarted()) n += s.clip == name;
        return n;
    }

    fw::Engine engine;
    fw::AudioEngine audio{engine.log(), fw::AudioBackend::Headless};
};
