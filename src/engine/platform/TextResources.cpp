/*
 * Turns a resource path into a file under one of the roots and reads it whole; load leaves both
 * the path check and the search to find.
 */
#include "engine/platform/TextResources.hpp"

#include "engine/platform/SafeFile.hpp"

#include <fstream>
#include <iterator>

namespace fw {

namespace {

// Compares the parts as written, so "a/../b" is refused although it would stay inside the root.
bool safeRelative(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::filesystem::path TextResources::find(std::string_view resourcePath) const {
    const std::filesystem::path relative{std::string(resourcePath)};
    if (!safeRelative(relative)) return {};
    for (const std::filesystem::path& root : roots_) {
        // The root outranks the extension: a ".txt" in the first root wins over a ".tsv" in the
        // second.
        for (const char* extension : {".tsv", ".txt"}) {
            std::filesystem::path file = root / relative;
            // Appends instead of replacing, so "table.en" becomes "table.en.tsv".
            file += extension;
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error)) return file;
        }
    }
    return {};
}

std::optional<std::string> TextResources::load(std::string_view resourcePath) const {
    const std::filesystem::path file = find(resourcePath);
    if (file.empty()) return std::nullopt;
    try {
        std::string text = SafeFile::read(file, largestText);
        // A byte-order mark an editor may have put first is no part of the text.
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        return text;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace fw
