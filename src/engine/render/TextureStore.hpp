#pragma once
// Pictures by resource name ("Textures/pause_bg", "Buttons/next"): each is looked up as NAME.png in
// a list of root folders in order, decoded once and then shared. The pictures rasterised by the
// build live in its generated folder, so that comes first, before the asset folder.
//
//   fw::TextureStore textures(log);
//   std::shared_ptr<const fw::Texture> bg = textures.load("Textures/pause_bg");
//
// A picture that is not there (or cannot be decoded) is reported once, as "Texture not Found " and
// its name, and answers null from then on; what would have shown it draws nothing.

#include "engine/render/Texture.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Log;

class TextureStore {
public:
    // The folders of this build: its generated folder, then its source asset folder.
    static std::vector<std::filesystem::path> defaultRoots();

    // `log` must outlive the store.
    explicit TextureStore(Log& log, std::vector<std::filesystem::path> roots = defaultRoots());
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // Replaces the folders looked in; pictures already loaded are forgotten (those in use live on).
    void setRoots(std::vector<std::filesystem::path> roots);

    // The picture named `name`, a relative path of plain names without extension. Null if no root
    // holds it, or if the name is empty, absolute or climbs out of the roots.
    std::shared_ptr<const Texture> load(std::string_view name);
    // Pictures read from files let go of their pixels as they are loaded and keep their sizes (the
    // headless game, which measures pictures and never draws them); see Texture::dropPixels.
    void setSizesOnly(bool sizesOnly) { sizesOnly_ = sizesOnly; }
    // A picture made in memory (a blank one, a download), found by `load` under its name from now on.
    void add(std::shared_ptr<const Texture> texture);
    // Whether a picture of this name is held already (loaded or added).
    bool holds(std::string_view name) const {
        auto it = textures_.find(name);
        return it != textures_.end() && it->second;
    }
    // The file that `load` would read, or an empty path.
    std::filesystem::path find(std::string_view name) const;

private:
    Log& log_;
    bool sizesOnly_ = false;
    std::vector<std::filesystem::path> roots_;
    // A null entry is a name already reported missing.
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace fw
