/*
 * Forwards listener calls to the core for as long as it exists. The position, orientation and
 * volume setters copy the current settings, change their own part and send the whole set back,
 * because the core replaces them all at once. Getters fall back to defaults when the core is gone.
 */
#include "engine/audio/AudioListener.hpp"

namespace fw {

void AudioListener::setPosition(glm::vec3 position) {
    if (auto core = core_.lock()) {
        ListenerSettings l = core->listener();
        l.position = position;
        core->setListener(l);
    }
}

glm::vec3 AudioListener::position() const {
    auto core = core_.lock();
    return core ? core->listener().position : glm::vec3(0);
}

void AudioListener::setOrientation(glm::vec3 forward, glm::vec3 up) {
    if (auto core = core_.lock()) {
        ListenerSettings l = core->listener();
        l.forward = forward;
        l.up = up;
        core->setListener(l);
    }
}

void AudioListener::setMasterVolume(float volume) {
    if (auto core = core_.lock()) {
        ListenerSettings l = core->listener();
        // The core clamps this, so 1.5 reads back as 1.
        l.volume = volume;
        core->setListener(l);
    }
}

float AudioListener::masterVolume() const {
    auto core = core_.lock();
    return core ? core->listener().volume : 1.0f;
}

void AudioListener::setPaused(bool paused) {
    if (auto core = core_.lock()) core->setPaused(paused);
}

bool AudioListener::paused() const {
    auto core = core_.lock();
    return core && core->paused();
}

}  // namespace fw
