#pragma once
// The game's settings file: configuration values of the build (company and product names, cipher
// settings, service identifiers, server addresses) as one flat JSON object of text values. The
// copy shipped in the asset folder holds the defaults; `--settings FILE` points at another.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fw {

class Settings {
public:
    Settings() = default;
    // Throws JsonError ("path:line:column: ...") for a missing, unreadable or bad file, or a value
    // that is not text.
    static Settings load(const std::filesystem::path& file);

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::string text(std::string_view key, std::string_view fallback = "") const;
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace fw
