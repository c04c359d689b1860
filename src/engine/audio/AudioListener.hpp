#pragma once
// A handle to the one listener of an AudioEngine: where the player hears from (the camera), the
// master volume over every source, and pausing every sound at once. Copies name the same listener;
// once the engine is gone the handle reads the defaults and does nothing.

#include "engine/audio/AudioCore.hpp"

#include <glm/vec3.hpp>

#include <memory>

namespace fw {

class AudioListener {
public:
    AudioListener() = default;
    explicit AudioListener(std::weak_ptr<AudioCore> core) : core_(std::move(core)) {}

    bool valid() const { return !core_.expired(); }

    void setPosition(glm::vec3 position);
    glm::vec3 position() const;
    // The way the listener faces and its up direction (need not be unit length).
    void setOrientation(glm::vec3 forward, glm::vec3 up);
    void setMasterVolume(float volume);  // clamped to 0..1
    float masterVolume() const;
    // Paused: every source holds where it is (its own state unchanged) and delays stop counting;
    // sources started meanwhile wait for the unpause.
    void setPaused(bool paused);
    bool paused() const;

private:
    std::weak_ptr<AudioCore> core_;
};

}  // namespace fw
