#pragma once
// The list of every picture the game loads by name (assets/pictures/sizes.tsv): its resource path,
// the size the build rasterises it at, and where it is drawn. The build, the gallery and the tests
// all read this one list.

#include <filesystem>
#include <string>
#include <vector>

struct PictureEntry {
    std::string path;  // resource path, e.g. "Buttons/play"
    int width = 0, height = 0;
    std::string use;
};

class PictureManifest {
public:
    // Lines "path<TAB>width<TAB>height<TAB>use"; blank lines and lines starting with '#' are skipped.
    // Throws std::runtime_error naming the file and line for a malformed line, a size outside
    // 1..8192, a path that could leave the picture folders (absolute, "..", backslashes) or a path
    // listed twice.
    static PictureManifest read(const std::filesystem::path& file);
    static PictureManifest parse(const std::string& text, const std::string& origin);

    // <assets>/pictures/sizes.tsv
    static std::filesystem::path fileIn(const std::filesystem::path& assets);

    const std::vector<PictureEntry>& entries() const { return entries_; }
    const PictureEntry* find(const std::string& path) const;

private:
    std::vector<PictureEntry> entries_;
};
