#pragma once
// What a sound backend does: voices that play a clip, and a listener. The engine keeps the play
// state and timing of every source itself and only tells the backend what to sound; a backend never
// decides when a sound starts or stops. OpenAlAudioDevice plays through the sound card;
// HeadlessAudioDevice mixes into memory, at the pace of the frames, with no device at all.

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace fw {

class AudioClip;

struct VoiceSettings {
    float volume = 1;  // 0..1
    bool loop = false;
    bool spatial = false;     // 3D: placed at `position` and quieter with distance; 2D: centred, full level
    glm::vec3 position{0};    // world units
    float minDistance = 40;   // full level up to here (world units)
    float maxDistance = 500;  // no quieter beyond here
};

struct ListenerSettings {
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, -1};
    glm::vec3 up{0, 1, 0};
    float volume = 1;  // master volume 0..1
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual bool isHeadless() const = 0;
    virtual std::string name() const = 0;

    // A voice id, or -1 when the backend has no voice left (the source then plays silently).
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    // Stops the voice; a null clip leaves it silent.
    virtual void setVoiceClip(int voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void setVoiceSettings(int voice, const VoiceSettings& settings) = 0;
    // Starts the voice `offset` seconds into its clip.
    virtual void playVoice(int voice, double offset) = 0;
    virtual void pauseVoice(int voice) = 0;
    virtual void resumeVoice(int voice) = 0;
    virtual void stopVoice(int voice) = 0;

    virtual void setListener(const ListenerSettings& listener) = 0;
    // Once per frame, before the engine moves its sources on: `realDt` seconds have passed.
    virtual void advance(double realDt) = 0;
};

}  // namespace fw
