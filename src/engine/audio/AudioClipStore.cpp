/*
 * Finds clips by resource path and caches the answers, misses included. load asks the cache first,
 * then find for a file, then AudioClip::load to decode it, and stores the result under the path as
 * given. Changing the roots empties the cache, because clips and misses both depend on them.
 */
#include "engine/audio/AudioClipStore.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioError.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ResourcePath.hpp"

namespace fw {

namespace {

constexpr const char* kExtensions[] = {".wav", ".ogg", ".flac"};

}  // namespace

std::vector<std::filesystem::path> AudioClipStore::defaultRoots() {
    return {FERROWICK_GENERATED_DIR, FERROWICK_ASSET_DIR};
}

AudioClipStore::AudioClipStore(Log& log, std::vector<std::filesystem::path> roots)
    : log_(log), roots_(std::move(roots)) {}

void AudioClipStore::setRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
    clips_.clear();
}

std::filesystem::path AudioClipStore::find(std::string_view resourcePath) const {
    if (!isPlainResourcePath(resourcePath)) return {};
    for (const std::filesystem::path& root : roots_) {
        // The root outranks the extension: a .flac in the first root wins over a .wav in the
        // second.
        for (const char* extension : kExtensions) {
            std::filesystem::path file = root / resourcePath;
            // Appended rather than replaced, so a dotted name such as "a.b" becomes "a.b.wav".
            file += extension;
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error)) return file;
        }
    }
    return {};
}

std::shared_ptr<const AudioClip> AudioClipStore::load(std::string_view resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    const std::filesystem::path file = find(resourcePath);
    if (file.empty()) {
        log_.warning("AudioClip not Found " + std::string(resourcePath));
    } else {
        try {
            clip = AudioClip::load(file.string(), std::filesystem::path(resourcePath).filename().string());
        } catch (const AudioError& e) {
            log_.error(std::string("AudioClip not Found ") + std::string(resourcePath) + ": " + e.what());
        }
    }
    // A null clip is stored too, which keeps the next request from searching and logging again.
    clips_.emplace(std::string(resourcePath), clip);
    return clip;
}

}  // namespace fw
