/*
 * Keeps the first music object to wake and drops later ones; the static calls reach its audio
 * source through the shared reference.
 */
#include "game/services/MyMusicSingleton.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"

void MyMusicSingleton::awake() {
    // Compares objects, not components, so an object never destroys itself over its own reference.
    if (instance && &instance->gameObject() != &gameObject()) {
        gameObject().destroy();
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

void MyMusicSingleton::playMusic() {
    if (!instance) return;
    if (auto* source = instance->gameObject().getComponent<fw::AudioSourceComponent>()) source->play();
}

void MyMusicSingleton::pauseMusic() {
    if (!instance) return;
    if (auto* source = instance->gameObject().getComponent<fw::AudioSourceComponent>()) source->stop();
}
