#pragma once
// The gallery's prefab sheets: every template of the asset folder (but the sound and service ones,
// which have nothing to see) drawn by the game's renderer in a three-quarter view on a small board of
// an era, one contact sheet per era: DIR/prefabs-<era>.png. Vehicles stand on a few straights, with
// game time stopped so that they stay put; effects run for two thirds of a second so that their
// particles show. Needs a display (a window with OpenGL): under the virtual X server where there is
// none.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

class SheetFont;

class GalleryPrefabSheets {
public:
    // Templates by path under prefabs/ without the extension ("Trains/Flag"), in name order.
    static std::vector<std::string> templates(const std::filesystem::path& assets);
    // Writes the four sheets; what it wrote goes to `out`, one line a sheet. Throws
    // std::runtime_error when there is no window or a sheet cannot be written.
    static void write(const std::filesystem::path& assets, const std::filesystem::path& outDir,
                      const SheetFont& font, std::ostream& out);
};
