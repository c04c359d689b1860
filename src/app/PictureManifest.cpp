/*
 * Reads a tab-separated table of pictures into a list and looks entries up by path. `read` loads
 * the file and hands its text to `parse`, which splits each line, checks sizes and path, and
 * refuses duplicates before adding the entry. The first bad line throws, so a caller never gets a
 * partly filled manifest.
 */
#include "app/PictureManifest.hpp"

#include "engine/platform/SafeFile.hpp"

#include <charconv>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Without a further tab, `tab - start` is a huge count that substr cuts to the rest of the
        // line. Empty fields are kept: "a<TAB><TAB>b" gives three.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Every part between slashes must be a real name, so "a//b", "a/" and "a/../b" all fail while
// "Buttons/play" passes.
bool safeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// The number must fill the whole field: from_chars stops at the "p" of "64px", which leaves `end`
// short and throws. Empty text and overflow arrive as an error code.
int size(const std::string& text, const std::string& where) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 8192)
        throw std::runtime_error(where + ": a size must be a whole number of pixels from 1 to 8192, not '" +
                                 text + "'");
    return value;
}

}  // namespace

PictureManifest PictureManifest::read(const std::filesystem::path& file) {
    // A table of a few hundred lines.
    return parse(fw::SafeFile::read(file, 1024 * 1024), file.string());
}

PictureManifest PictureManifest::parse(const std::string& text, const std::string& origin) {
    PictureManifest manifest;
    // A byte-order mark an editor may have put first is no part of the first path.
    std::istringstream lines(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string line;
    // Skipped lines are counted too, so the number in a message matches the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::string where = origin + ":" + std::to_string(number);
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() < 3)
            throw std::runtime_error(where + ": expected path, width, height and use, separated by tabs");
        // The sizes are parsed while the entry is built, so a line with a bad size and a bad path
        // reports the size.
        PictureEntry entry{fields[0], size(fields[1], where), size(fields[2], where), ""};
        if (fields.size() > 3) entry.use = fields[3];
        if (!safeResourcePath(entry.path))
            throw std::runtime_error(where + ": '" + entry.path +
                                     "' is not a resource path inside the assets");
        if (manifest.find(entry.path))
            throw std::runtime_error(where + ": '" + entry.path + "' is listed twice");
        manifest.entries_.push_back(std::move(entry));
    }
    return manifest;
}

std::filesystem::path PictureManifest::fileIn(const std::filesystem::path& assets) {
    return assets / "pictures" / "sizes.tsv";
}

// The pointer leads into the manifest's own list and is valid no longer than the manifest.
const PictureEntry* PictureManifest::find(const std::string& path) const {
    for (const PictureEntry& entry : entries_)
        if (entry.path == path) return &entry;
    return nullptr;
}
