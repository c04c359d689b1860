/*
 * Finds pictures by name in the root folders and keeps the outcome of each lookup, found or not.
 * load answers from the map first, then asks find for a file, decodes it and stores the result;
 * add puts pictures into the same map without touching the disk.
 */
#include "engine/render/TextureStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/ResourcePath.hpp"

#include <stdexcept>

namespace fw {

std::vector<std::filesystem::path> TextureStore::defaultRoots() {
    return {FERROWICK_GENERATED_DIR, FERROWICK_ASSET_DIR};
}

TextureStore::TextureStore(Log& log, std::vector<std::filesystem::path> roots)
    : log_(log), roots_(std::move(roots)) {}

void TextureStore::setRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
    // Forgets the failed names too, so they are looked for again in the new folders, and also the
    // pictures given to add.
    textures_.clear();
}

std::filesystem::path TextureStore::find(std::string_view name) const {
    if (!isPlainResourcePath(name)) return {};
    for (const std::filesystem::path& root : roots_) {
        std::filesystem::path file = root / name;
        // Appends to the last part of the path instead of replacing an extension, so "a.b" becomes
        // "a.b.png".
        file += ".png";
        std::error_code error;
        // With an error code a folder that cannot be read counts as no match instead of throwing.
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return {};
}

std::shared_ptr<const Texture> TextureStore::load(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    std::shared_ptr<const Texture> texture;
    const std::filesystem::path file = find(name);
    if (file.empty()) {
        log_.warning("Texture not Found " + std::string(name));
    } else {
        try {
            texture = std::make_shared<const Texture>(Texture::load(file.string(), std::string(name)));
            if (sizesOnly_) texture->dropPixels();
        } catch (const std::runtime_error& e) {
            log_.error("Texture not Found " + std::string(name) + ": " + e.what());
        }
    }
    textures_.emplace(std::string(name), texture);
    return texture;
}

void TextureStore::add(std::shared_ptr<const Texture> texture) {
    if (!texture) return;
    // Replaces an earlier entry of that name, even a null one left by a failed load.
    textures_[texture->name()] = std::move(texture);
}

}  // namespace fw
