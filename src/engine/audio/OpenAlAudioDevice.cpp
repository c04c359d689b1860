/*
 * Turns the engine's voice and listener commands into OpenAL calls on one device and context. A
 * voice id is an index into a table of OpenAL sources, and giving a voice a clip attaches a 16-bit
 * buffer, decoded on first use and then shared by the voices that play that clip. Voices hold
 * their clips strongly and the buffer table holds them weakly, so a buffer outlives its last user
 * only until a later per-frame advance. Play, pause, resume and stop act on the attached source,
 * so a clip has to be set before a voice can sound.
 */
#include "engine/audio/OpenAlAudioDevice.hpp"

#include "engine/audio/AudioClip.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fw {

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::open(const std::string& deviceName,
                                                           std::string& error) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        error = deviceName.empty() ? "no default sound device" : "no sound device named '" + deviceName + "'";
        return nullptr;
    }
    // From here each failure undoes the earlier steps in reverse, context before device. The
    // context must be current before the object is built, because the constructor already issues
    // an OpenAL call.
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the sound device refused a context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context, name ? name : ""));
}

OpenAlAudioDevice::OpenAlAudioDevice(ALCdevice* device, ALCcontext* context, std::string name)
    : device_(device), context_(context), name_(std::move(name)) {
    // With the rolloff of 1 set for each voice, gain is minDistance / distance between the two
    // limits: for 40 and 500 it is 1 up to 40, 0.5 at 80 and 0.08 from 500 on.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
// The context is then made non-current before it is destroyed, and the device closes last.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    bind();
    for (Voice& v : voices_) {
        if (v.source) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlAudioDevice::bind() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Answers 0 for an id out of range (such as the -1 of a failed createVoice) and for a freed slot,
// so callers need one test to ignore both.
unsigned OpenAlAudioDevice::source(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0;
    return voices_[voice].source;
}

int OpenAlAudioDevice::createVoice() {
    bind();
    // Clears any earlier error, so the check below sees only what alGenSources reports.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) return -1;
    // Ids are indices, so slots are reused and never removed: with voices 0, 1 and 2, destroying 1
    // makes the next voice 1 and leaves the others valid.
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.source == 0; });
    if (free == voices_.end()) free = voices_.insert(voices_.end(), Voice{});
    free->source = s;
    return static_cast<int>(free - voices_.begin());
}

void OpenAlAudioDevice::destroyVoice(int voice) {
    ALuint s = source(voice);
    if (!s) return;
    bind();
    alSourceStop(s);
    alDeleteSources(1, &s);
    // Also lets go of the clip, after the source that used its buffer is gone.
    voices_[voice] = Voice{};
}

// Returns the clip's buffer, uploading it if needed, or 0 when OpenAL reports an error. A failure
// is not remembered, so setting the clip again retries.
unsigned OpenAlAudioDevice::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // A new clip at the address of one that is gone.
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    // OpenAL takes mono or stereo; anything wider is folded to mono.
    const int channels = clip->channels() <= 2 ? clip->channels() : 1;
    // In blocks of a second: a clip kept on disk (music) is decoded straight into the buffer's
    // samples, never held whole as floats.
    std::vector<int16_t> pcm(clip->frames() * channels);
    const std::size_t blockFrames = static_cast<std::size_t>(clip->sampleRate());
    std::vector<float> block(blockFrames * static_cast<std::size_t>(clip->channels()));
    // At 44100 Hz, a clip of 100000 frames is read from frames 0, 44100 and 88200, the last block
    // having 11800 left. Frames a short read does not deliver stay zero, which is silence.
    for (std::size_t first = 0; first < clip->frames(); first += blockFrames) {
        const std::size_t got = clip->readFrames(first, blockFrames, block.data());
        const float* in = block.data();
        for (std::size_t i = 0; i < got; ++i) {
            const std::size_t f = first + i;
            for (int c = 0; c < channels; ++c) {
                float s;
                if (channels == clip->channels()) {
                    s = in[i * channels + c];
                } else {
                    s = 0;
                    for (int k = 0; k < clip->channels(); ++k) s += in[i * clip->channels() + k];
                    s /= clip->channels();
                }
                // Clamping comes first because a sample beyond full scale would not fit 16 bits:
                // 1.5 becomes 32767, and 0.5 becomes 16384.
                pcm[f * channels + c] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
            }
        }
    }
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    alBufferData(b, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, b};
    return b;
}

void OpenAlAudioDevice::setVoiceClip(int voice, std::shared_ptr<const AudioClip> clip) {
    ALuint s = source(voice);
    if (!s) return;
    bind();
    // OpenAL accepts a new buffer only on a source that is not playing or paused. The old clip is
    // released last, once its buffer is detached.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, clip ? static_cast<ALint>(bufferFor(clip)) : 0);
    voices_[voice].clip = std::move(clip);
}

void OpenAlAudioDevice::setVoiceSettings(int voice, const VoiceSettings& settings) {
    ALuint s = source(voice);
    if (!s) return;
    bind();
    alSourcef(s, AL_GAIN, settings.volume);
    alSourcei(s, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 1);
    alSourcef(s, AL_REFERENCE_DISTANCE, settings.minDistance);
    // Keeps the far limit from falling below the near one.
    alSourcef(s, AL_MAX_DISTANCE, std::max(settings.minDistance, settings.maxDistance));
    if (settings.spatial) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, settings.position.x, settings.position.y, settings.position.z);
    } else {
        // At the listener itself: centred, and at full level whatever the distances.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
}

void OpenAlAudioDevice::playVoice(int voice, double offset) {
    ALuint s = source(voice);
    if (!s || !voices_[voice].clip) return;
    bind();
    alSourceStop(s);
    // Rewinding resets the position to the start; an offset set now takes effect at the play call.
    alSourceRewind(s);
    if (offset > 0) alSourcef(s, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(s);
}

void OpenAlAudioDevice::pauseVoice(int voice) {
    if (ALuint s = source(voice)) {
        bind();
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcePause(s);
    }
}

void OpenAlAudioDevice::resumeVoice(int voice) {
    if (ALuint s = source(voice)) {
        bind();
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // Playing a source that is not paused would start it from the beginning, so only a paused
        // one is resumed.
        if (state == AL_PAUSED) alSourcePlay(s);
    }
}

void OpenAlAudioDevice::stopVoice(int voice) {
    if (ALuint s = source(voice)) {
        bind();
        alSourceStop(s);
    }
}

void OpenAlAudioDevice::setListener(const ListenerSettings& listener) {
    bind();
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, listener.position.z);
    // OpenAL reads both vectors from one array, forward first, then up.
    const ALfloat orientation[6] = {listener.forward.x, listener.forward.y, listener.forward.z,
                                    listener.up.x,      listener.up.y,      listener.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, listener.volume);
}

// The step length is unused because OpenAL plays at its own pace; the frame only serves to release
// buffers.
void OpenAlAudioDevice::advance(double) {
    bind();
    freeUnusedBuffers();
}

void OpenAlAudioDevice::freeUnusedBuffers() {
    // A clip nobody holds cannot be on any voice (voices hold their clip), so its buffer is free.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fw
