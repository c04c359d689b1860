#pragma once
// Clips by resource path ("Audio/pito", "Audio/Dinamita/Dinamita mecha"): each is looked up in a list
// of root folders in order, decoded once and then shared by everyone who asks for it. The synthesised
// library lives in the build's generated folder, so that comes first, before the asset folder.
//
//   fw::AudioClipStore clips(log, {generatedDir, assetDir});
//   std::shared_ptr<const fw::AudioClip> whistle = clips.load("Audio/pito");  // Audio/pito.wav, "pito"
//
// A clip that is not there (or cannot be decoded) is reported once, as "AudioClip not Found " and
// its path, and answers null from then on: sound is never a reason to stop the game.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class AudioClip;
class Log;

class AudioClipStore {
public:
    // The folders of this build: its generated folder, then its source asset folder.
    static std::vector<std::filesystem::path> defaultRoots();

    // `log` must outlive the store.
    explicit AudioClipStore(Log& log, std::vector<std::filesystem::path> roots = defaultRoots());
    AudioClipStore(const AudioClipStore&) = delete;
    AudioClipStore& operator=(const AudioClipStore&) = delete;

    // Replaces the folders looked in; clips already loaded are forgotten (those in use live on).
    void setRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The clip at `resourcePath`, a relative path of plain names without extension; the file may be
    // .wav, .ogg or .flac. The clip is named after the last part of the path ("pito"). Null if no
    // root holds it, or if the path is empty, absolute or climbs out of the roots.
    std::shared_ptr<const AudioClip> load(std::string_view resourcePath);
    // The file that `load` would read, or an empty path.
    std::filesystem::path find(std::string_view resourcePath) const;

    // Clips loaded (and paths found missing) so far.
    std::size_t size() const { return clips_.size(); }
    void clear() { clips_.clear(); }

private:
    Log& log_;
    std::vector<std::filesystem::path> roots_;
    // A null entry is a path already reported missing.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace fw
