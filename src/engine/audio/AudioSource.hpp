#pragma once
// A handle to one sound source of an AudioEngine. It owns its source: destroying the handle frees the
// source, and a handle whose engine is gone reads as empty (calls do nothing, reads answer the
// defaults), so sources and engine may be destroyed in any order. Move-only.
//
// Times are seconds of real time: sounds go on while game time is stopped.

#include "engine/audio/AudioCore.hpp"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace fw {

class AudioClip;

class AudioSource {
public:
    AudioSource() = default;  // an empty handle, for a component that has no sound yet
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource();

    // True while the handle names a source of a live engine.
    bool valid() const;

    // A new clip stops the source. A null clip leaves it silent.
    void setClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip() const;
    // 3D: placed at `position` and fainter with distance from the listener; 2D (the default):
    // centred, at full level wherever it is.
    void setSpatial(bool spatial);
    bool spatial() const;
    void setPosition(glm::vec3 position);  // world units
    glm::vec3 position() const;
    // A 3D source is at full level up to `minDistance` and no fainter beyond `maxDistance`.
    void setDistanceRange(float minDistance, float maxDistance);
    void setLoop(bool loop);
    bool loop() const;
    void setVolume(float volume);  // clamped to 0..1
    float volume() const;
    // The label the record of started sounds gives this source's sounds.
    void setOwner(std::string owner);
    std::string owner() const;

    // Starts the clip from its beginning, now or after `delay` seconds (a negative delay is none).
    // Playing again restarts. Without a clip nothing happens.
    void play();
    void playDelayed(double delay);
    // Holds the source where it is, waiting or sounding; unpause goes on from there.
    void pause();
    void unpause();
    void stop();

    AudioSourceState state() const;
    // Playing or waiting out its delay, and not paused. A non-looping source stops by itself at the
    // end of its clip.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip (0 while waiting or stopped).
    double time() const;
    // Seconds of delay left before the clip starts.
    double delayLeft() const;

private:
    friend class AudioEngine;
    AudioSource(std::weak_ptr<AudioCore> core, AudioSourceId id) : core_(std::move(core)), id_(id) {}
    AudioCore::Slot* slot() const;

    std::weak_ptr<AudioCore> core_;
    AudioSourceId id_;
};

}  // namespace fw
