/*
 * Picks a backend, puts it into a shared AudioCore and forwards most public calls to that core.
 * Sources and the listener are handed out as handles on the same core, so they all act on one
 * state. Started sounds are read from the core's own record, which grows until it is cleared.
 */
#include "engine/audio/AudioEngine.hpp"

#include "engine/audio/HeadlessAudioDevice.hpp"
#include "engine/audio/OpenAlAudioDevice.hpp"
#include "engine/core/Log.hpp"

namespace fw {

namespace {

// Headless on request logs nothing; a failed OpenAL open warns before falling back.
std::unique_ptr<AudioDevice> openDevice(Log& log, AudioBackend backend, const std::string& deviceName) {
    if (backend == AudioBackend::Headless) return std::make_unique<HeadlessAudioDevice>();
    std::string error;
    if (auto device = OpenAlAudioDevice::open(deviceName, error)) return device;
    log.warning("audio: " + error + "; running without sound");
    return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace

AudioEngine::AudioEngine(Log& log, AudioBackend backend, const std::string& deviceName)
    : AudioEngine(log, openDevice(log, backend, deviceName)) {}

// The device must not be null: AudioCore uses it in its constructor.
AudioEngine::AudioEngine(Log& log, std::unique_ptr<AudioDevice> device)
    : core_(std::make_shared<AudioCore>(log, std::move(device))), clips_(log) {}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::isHeadless() const {
    return core_->device().isHeadless();
}

std::string AudioEngine::deviceName() const {
    return core_->device().name();
}

// The cast gives null for any other backend; the core keeps ownership of the device.
HeadlessAudioDevice* AudioEngine::headlessDevice() {
    return dynamic_cast<HeadlessAudioDevice*>(&core_->device());
}

AudioSource AudioEngine::createSource(std::string owner) {
    return AudioSource(core_, core_->create(std::move(owner)));
}

std::size_t AudioEngine::sourceCount() const {
    return core_->liveSources();
}

AudioListener AudioEngine::listener() const {
    return AudioListener(core_);
}

void AudioEngine::update(double realDt) {
    core_->update(realDt);
}

void AudioEngine::setClock(std::function<double()> clock) {
    core_->setClock(std::move(clock));
}

// This is the live list, so later starts and clearSoundsStarted change it under the caller.
const std::vector<SoundStart>& AudioEngine::soundsStarted() const {
    return core_->started;
}

void AudioEngine::clearSoundsStarted() {
    core_->started.clear();
}

// Turning it off keeps what is already recorded.
void AudioEngine::setRecording(bool recording) {
    core_->recording = recording;
}

}  // namespace fw
