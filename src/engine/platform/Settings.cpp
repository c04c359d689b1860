/*
 * Copies a flat JSON object of texts into a map once; later lookups read only the map.
 */
#include "engine/platform/Settings.hpp"

#include "engine/core/Json.hpp"

namespace fw {

Settings Settings::load(const std::filesystem::path& file) {
    // A flat object of a few dozen texts.
    const Json document = Json::parseFile(file.string(), 1024 * 1024);
    Settings settings;
    for (const auto& [key, value] : document.asObject()) settings.values_[key] = value.asString();
    return settings;
}

// A key stored with an empty text gives that empty text, not the fallback.
std::string Settings::text(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

}  // namespace fw
