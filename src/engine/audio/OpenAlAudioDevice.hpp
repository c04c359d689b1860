#pragma once
// The sound card, through OpenAL Soft. Each voice is one OpenAL source; each clip is uploaded once as
// 16-bit PCM and its buffer is freed when no one holds the clip any more. OpenAL places only mono
// clips in 3D; a stereo clip on a 3D source plays unplaced.

#include "engine/audio/AudioDevice.hpp"

#include <AL/alc.h>

#include <map>
#include <vector>

namespace fw {

class OpenAlAudioDevice : public AudioDevice {
public:
    // Opens the named output device ("" for the system's default). Returns null when there is none
    // or it cannot be opened; `error` then says why.
    static std::unique_ptr<OpenAlAudioDevice> open(const std::string& deviceName, std::string& error);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    bool isHeadless() const override { return false; }
    std::string name() const override { return name_; }

    int createVoice() override;
    void destroyVoice(int voice) override;
    void setVoiceClip(int voice, std::shared_ptr<const AudioClip> clip) override;
    void setVoiceSettings(int voice, const VoiceSettings& settings) override;
    void playVoice(int voice, double offset) override;
    void pauseVoice(int voice) override;
    void resumeVoice(int voice) override;
    void stopVoice(int voice) override;
    void setListener(const ListenerSettings& listener) override;
    void advance(double realDt) override;

private:
    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context, std::string name);
    // Every call first makes this device's context current, so that two engines (in tests) never
    // send commands to each other's device.
    void bind() const;
    unsigned source(int voice) const;
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void freeUnusedBuffers();

    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::vector<Voice> voices_;  // source 0 marks a free slot
    std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace fw
