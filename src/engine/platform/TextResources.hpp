#pragma once
// Text resources by path ("locales/locales"): each is looked up in a list of root folders in order,
// as "PATH.tsv", then "PATH.txt". The whole file is read at every load; callers keep what they need.
//
//   fw::TextResources texts({assetDir});
//   std::optional<std::string> table = texts.load("locales/locales");  // assets/locales/locales.tsv

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

class TextResources {
public:
    explicit TextResources(std::vector<std::filesystem::path> roots = {}) : roots_(std::move(roots)) {}

    void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The longest text resource read (the locale table is a few hundred kilobytes).
    static constexpr std::size_t largestText = 16 * 1024 * 1024;

    // The file's bytes, or nothing when no root holds it, it cannot be read or is longer than
    // `largestText`, or the path is empty, absolute or climbs out of the roots. A UTF-8 byte-order
    // mark at the start is dropped.
    std::optional<std::string> load(std::string_view resourcePath) const;
    // The file that `load` would read, or an empty path.
    std::filesystem::path find(std::string_view resourcePath) const;

private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace fw
