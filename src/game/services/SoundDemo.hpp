#pragma once
// The "sound_demo" scene's script: the sound service at work in `ferrowick sim sound_demo`. Every
// `interval` seconds of real time it plays the next of `effects` through SoundManager and the next
// of `trainEffects` on `train`'s PlayerSoundManager, which moves along +x as they play; at the start
// it asks for `delayedEffect` after `delay` seconds; once the lists are done it switches the music to
// `nextMusic`.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <string>
#include <vector>

class PlayerSoundManager;

class SoundDemo : public fw::Component {
public:
    std::vector<std::string> effects;
    std::vector<std::string> trainEffects;
    float interval = 1;  // seconds of real time
    std::string delayedEffect;
    float delay = 0;  // seconds of real time
    fw::Ref<PlayerSoundManager> train;
    float trainSpeed = 0;  // world units per second of game time, along +x
    std::string nextMusic;

    void start() override;
    void update() override;

private:
    fw::Routine run();
};
