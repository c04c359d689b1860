#pragma once
// Resource paths ("Audio/pito", "Textures/pause_bg") name files inside the store's root folders;
// nothing in one may point elsewhere.

#include <filesystem>
#include <string_view>

namespace fw {

// True for a non-empty relative path of plain names (no root, no "..", no ".", no empty part).
inline bool isPlainResourcePath(std::string_view resourcePath) {
    const std::filesystem::path relative(resourcePath);
    if (resourcePath.empty() || !relative.is_relative() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

}  // namespace fw
