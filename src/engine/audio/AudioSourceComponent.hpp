#pragma once
// A sound source carried by a game object: the component that scene files call "AudioSource". It owns
// one source of the engine's AudioEngine, keeps a 3D source where its object is, labels its sounds
// with its object's path in the record of started sounds, and frees the source with its object, so
// a sound ends with the object that made it.
//
//   {"type": "AudioSource", "clip": "Audio/pito", "loop": false, "volume": 0.8, "spatial": true,
//    "playOnAwake": false}
//
// The designer values are read when the component wakes; the setters change them later. Without an
// audio engine (bare engine tests) the component keeps its values and makes no sound.

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"

#include <memory>
#include <string>

namespace fw {

class AudioClip;

class AudioSourceComponent : public Component {
public:
    // --- designer values ---
    std::string clipPath;  // resource path of the clip ("Audio/pito"); "" for none
    bool loop = false;
    float volume = 1;         // 0..1
    bool spatial = false;     // true: placed at the object and fainter with distance
    float minDistance = 40;   // world units: full level up to here (3D only)
    float maxDistance = 500;  // world units: no fainter beyond here (3D only)
    bool playOnAwake = false;

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

    void setClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip() const { return clip_; }
    void setLoop(bool value);
    void setVolume(float value);  // clamped to 0..1
    void setSpatial(bool value);

    // Starts the clip from its beginning, now or after `delay` seconds of real time.
    void play();
    void playDelayed(double delay);
    void pause();
    void unpause();
    void stop();
    bool isPlaying() const { return source_.isPlaying(); }
    bool isPaused() const { return source_.isPaused(); }

    // The engine's source itself (empty without an audio engine).
    const AudioSource& source() const { return source_; }

private:
    // Makes the source the first time there is an audio engine to make it with.
    bool ensureSource();

    std::shared_ptr<const AudioClip> clip_;
    AudioSource source_;
};

}  // namespace fw
