#pragma once
// The text sheet of the gallery: a sample of every language the game ships in every font, at three
// sizes, plain and outlined the way labels are drawn over the scene. A reviewer checks at a glance that
// no language shows boxes and that Arabic is joined and reads right to left.

#include "engine/text/TextEngine.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace fw {

struct LanguageSample {
    std::string code;  // the locale code ("pt-br", "tw", ...)
    std::string text;  // a short phrase using the letters that set the language apart
};

class GalleryTextSheet {
public:
    // The eighteen languages of the locale table, in its order.
    static const std::vector<LanguageSample>& samples();
    // The fonts the game names, "" being the default face.
    static const std::vector<std::string>& fonts();
    static const std::vector<float>& sizes();  // pixels

    // Draws the sheet and writes it as a PNG. Throws std::runtime_error if the file cannot be written.
    static void write(TextEngine& text, const std::filesystem::path& file);
};

}  // namespace fw
