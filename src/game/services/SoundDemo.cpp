/*
 * Exercises the sound services by script: start requests the delayed effect and launches a
 * coroutine that steps through both lists, while update moves the train.
 */
#include "game/services/SoundDemo.hpp"

#include "engine/core/Engine.hpp"
#include "game/services/PlayerSoundManager.hpp"
#include "game/services/SoundManager.hpp"

#include <algorithm>

void SoundDemo::start() {
    if (!delayedEffect.empty()) SoundManager::playSound(engine(), delayedEffect, delay);
    startRoutine(run());
}

void SoundDemo::update() {
    if (train) train->gameObject().root().translate(fw::Vec3(trainSpeed * engine().time().deltaTime(), 0, 0));
}

fw::Routine SoundDemo::run() {
    // The longer list sets the number of steps: with 2 effects and 3 train effects, the third step
    // plays only the train's.
    const std::size_t steps = std::max(effects.size(), trainEffects.size());
    for (std::size_t i = 0; i < steps; ++i) {
        co_await fw::waitRealSeconds(interval);
        if (i < effects.size()) SoundManager::playSound(engine(), effects[i]);
        if (train && i < trainEffects.size()) train->playSound(trainEffects[i]);
    }
    if (!nextMusic.empty()) SoundManager::setCurrentMusic(engine(), nextMusic);
}
