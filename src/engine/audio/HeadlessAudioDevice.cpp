/*
 * Voices are slots in a vector, addressed by index, each holding a clip, its settings and a
 * fractional read position. The control calls only change that state; advance() is what moves time
 * on. It turns elapsed seconds into whole mix frames, appends that much silence to the capture
 * buffer when capturing, and lets mix() add each sounding voice on top. Without capture, mix()
 * only moves the read position, so voices still end or loop on time.
 */
#include "engine/audio/HeadlessAudioDevice.hpp"

#include "engine/audio/AudioClip.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace fw {

// The first free slot is reused and the vector never shrinks, so the index of a live voice stays
// valid, while a destroyed voice's number may be given out again.
int HeadlessAudioDevice::createVoice() {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].used) {
            voices_[i] = Voice{};
            voices_[i].used = true;
            return static_cast<int>(i);
        }
    }
    voices_.push_back(Voice{});
    voices_.back().used = true;
    return static_cast<int>(voices_.size() - 1);
}

HeadlessAudioDevice::Voice* HeadlessAudioDevice::find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return nullptr;
    return &voices_[voice];
}

void HeadlessAudioDevice::destroyVoice(int voice) {
    // The fresh Voice marks the slot free and drops its hold on the clip.
    if (Voice* v = find(voice)) *v = Voice{};
}

void HeadlessAudioDevice::setVoiceClip(int voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = find(voice)) {
        v->clip = std::move(clip);
        v->playing = v->paused = false;
        v->frame = 0;
    }
}

void HeadlessAudioDevice::setVoiceSettings(int voice, const VoiceSettings& settings) {
    if (Voice* v = find(voice)) v->settings = settings;
}

void HeadlessAudioDevice::playVoice(int voice, double offset) {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    v->playing = true;
    v->paused = false;
    // The offset in seconds becomes a position in the clip's own frames: 0.5 s at 22050 Hz is
    // frame 11025.
    v->frame = std::max(0.0, offset) * v->clip->sampleRate();
}

void HeadlessAudioDevice::pauseVoice(int voice) {
    // A stopped voice does not become paused, and pausing twice changes nothing because playing
    // stays true during a pause.
    if (Voice* v = find(voice)) v->paused = v->playing;
}

void HeadlessAudioDevice::resumeVoice(int voice) {
    if (Voice* v = find(voice)) v->paused = false;
}

void HeadlessAudioDevice::stopVoice(int voice) {
    if (Voice* v = find(voice)) v->playing = v->paused = false;
}

void HeadlessAudioDevice::setListener(const ListenerSettings& listener) {
    listener_ = listener;
}

void HeadlessAudioDevice::setCapture(bool capture) {
    capture_ = capture;
    // The fraction owed from before the switch is dropped. Samples already captured stay until
    // clearCapture().
    timeCarry_ = 0;
}

int HeadlessAudioDevice::soundingVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.used && v.playing && !v.paused; }));
}

void HeadlessAudioDevice::advance(double realDt) {
    // Whole mix frames for this step; the fraction left over is carried so that the mix keeps pace
    // with the frames over any number of steps.
    double exact = std::max(0.0, realDt) * mixRate + timeCarry_;
    // For example, 0.016 s is 705.6 frames: 705 are mixed and 0.6 carried, so the next equal step
    // has 706.2 and mixes 706.
    std::size_t frames = static_cast<std::size_t>(exact);
    timeCarry_ = exact - static_cast<double>(frames);
    std::size_t start = captured_.size();
    // The new stretch starts as zeros because voices are added into it, and it stays silent if
    // none sounds.
    if (capture_) captured_.resize(start + frames * 2, 0.0f);
    for (Voice& v : voices_) {
        if (v.used && v.playing && !v.paused) mix(v, frames);
    }
}

// The clip is not null here: playVoice() refuses a voice without one, and setVoiceClip() clears
// playing.
void HeadlessAudioDevice::mix(Voice& voice, std::size_t frames) {
    const AudioClip& clip = *voice.clip;
    const std::size_t clipFrames = clip.frames();
    // Clip frames per mix frame: a 22050 Hz clip moves 0.5 at a time, so its pitch and length are
    // kept.
    const double step = static_cast<double>(clip.sampleRate()) / mixRate;
    if (clipFrames == 0) {
        voice.playing = false;
        return;
    }
    if (!capture_) {
        voice.frame += step * static_cast<double>(frames);
        if (voice.frame >= static_cast<double>(clipFrames)) {
            if (voice.settings.loop) {
                // The remainder keeps the loop in phase: position 2300 in a clip of 1000 frames
                // becomes 300.
                voice.frame = std::fmod(voice.frame, static_cast<double>(clipFrames));
            } else {
                voice.playing = false;
            }
        }
        return;
    }

    // Gains of the two output channels: the source's and the master volume, and for a positioned
    // mono clip the inverse-distance fall-off (clamped between the source's two distances, rolloff 1)
    // and a balance towards the side the source is on.
    float gain = voice.settings.volume * listener_.volume;
    float left = gain, right = gain;
    if (voice.settings.spatial && clip.channels() == 1) {
        glm::vec3 offset = voice.settings.position - listener_.position;
        float distance = glm::length(offset);
        float near = std::max(voice.settings.minDistance, 1e-3f);
        float clamped = std::clamp(distance, near, std::max(near, voice.settings.maxDistance));
        // With distances 40 and 500, a source 80 away gets 40 / 80 = 0.5, and anything beyond 500
        // stays at 0.08. The floor on near prevents a division by zero.
        float fallOff = near / (near + (clamped - near));
        float side = 0;
        glm::vec3 rightAxis = glm::cross(listener_.forward, listener_.up);
        // A source at the listener, or a forward axis parallel to up, has no usable direction and
        // stays centred.
        if (distance > 1e-4f && glm::length(rightAxis) > 1e-6f) {
            side = glm::dot(offset / distance, glm::normalize(rightAxis));
        }
        // Only the far side is lowered: side 0.25 gives left 0.75 and right 1, and side 1 silences
        // the left.
        left = gain * fallOff * std::min(1.0f, 1 - side);
        right = gain * fallOff * std::min(1.0f, 1 + side);
    }

    const int channels = clip.channels();
    const std::vector<float>& samples = clip.samples();
    auto sampleAt = [&](std::size_t frame, int channel) { return samples[frame * channels + channel]; };
    // This is the start of the block advance() has just appended, so frames must be the count it
    // resized by.
    float* out = captured_.data() + captured_.size() - frames * 2;
    for (std::size_t i = 0; i < frames; ++i) {
        // The end is tested before reading, so a position at or past the last frame is never used
        // as an index.
        if (voice.frame >= static_cast<double>(clipFrames)) {
            if (!voice.settings.loop) {
                voice.playing = false;
                return;
            }
            voice.frame = std::fmod(voice.frame, static_cast<double>(clipFrames));
        }
        std::size_t a = static_cast<std::size_t>(voice.frame);
        // The last frame blends into the first when looping, which avoids a jump at the seam;
        // otherwise it blends with itself.
        std::size_t b = a + 1 < clipFrames ? a + 1 : (voice.settings.loop ? 0 : a);
        float t = static_cast<float>(voice.frame - static_cast<double>(a));
        float l, r;
        if (channels == 1) {
            l = r = sampleAt(a, 0) + (sampleAt(b, 0) - sampleAt(a, 0)) * t;
        } else {
            l = sampleAt(a, 0) + (sampleAt(b, 0) - sampleAt(a, 0)) * t;
            r = sampleAt(a, 1) + (sampleAt(b, 1) - sampleAt(a, 1)) * t;
        }
        // Voices are summed without limiting, so a loud mix can exceed 1.
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
        voice.frame += step;
    }
}

}  // namespace fw
