// The gallery's text sheet and the languages it samples: every language of the locale table is drawn
// in every font of the game without a missing-glyph box, each script in the face chosen for it.

#include "app/GalleryCommand.hpp"
#include "app/GalleryTextSheet.hpp"
#include "engine/platform/PngFile.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fw {
namespace {

TEST(GalleryTextSheet, SamplesTheEighteenLanguagesOfTheLocaleTable) {
    std::vector<std::string> codes;
    for (const LanguageSample& sample : GalleryTextSheet::samples()) codes.push_back(sample.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "es", "de", "pt-br", "fr", "it", "pl", "tw", "ru", "zh",
                                               "ja", "vi", "cs", "tr", "uk", "ar", "ko", "ca"}));
}

TEST(GalleryTextSheet, EveryLanguageDrawsInEveryFontWithoutBoxes) {
    TextEngine text;
    ASSERT_TRUE(text.missingFonts().empty()) << text.missingFonts().front();
    // The face that draws the sample's letters, per font: the display faces where they have the
    // language's letters, Noto where they do not.
    const std::set<std::string> latinComic = {"en", "es", "de", "pt-br", "fr", "it", "pl", "cs", "ca"};
    auto expectedFace = [&](const std::string& code, const std::string& font) -> std::string {
        const bool bold = !font.empty();
        const std::string suffix = bold ? " Bold" : "";
        if (code == "ar") return "Noto Sans Arabic" + suffix;
        if (code == "zh") return "Noto Sans CJK SC" + suffix;
        if (code == "tw") return "Noto Sans CJK TC" + suffix;
        if (code == "ja") return "Noto Sans CJK JP" + suffix;
        if (code == "ko") return "Noto Sans CJK KR" + suffix;
        if (font == "Fonts/GLAWB") return "Comfortaa Bold";  // it has Cyrillic and Vietnamese too
        if (font == "Fonts/sketch") return latinComic.count(code) ? "Comic Neue Bold" : "Noto Sans Bold";
        return "Noto Sans";
    };
    for (const LanguageSample& sample : GalleryTextSheet::samples())
        for (const std::string& font : GalleryTextSheet::fonts())
            for (float size : GalleryTextSheet::sizes())
                for (float outline : {0.0f, 2.0f}) {
                    SCOPED_TRACE(sample.code + " in \"" + font + "\" at " + std::to_string(size));
                    TextStyle style;
                    style.font = font;
                    style.size = size;
                    style.outline = outline;
                    style.language = sample.code;
                    const TextLayout& layout = text.layout(sample.text, style);
                    ASSERT_FALSE(layout.glyphs.empty());
                    for (const LaidGlyph& g : layout.glyphs)
                        EXPECT_NE(g.glyph, 0u) << "box at byte " << g.cluster;
                    // Most of the glyphs come from the script's face (punctuation may come from another).
                    std::map<std::string, int> perFace;
                    for (const LaidGlyph& g : layout.glyphs) ++perFace[layout.faces[g.face]];
                    EXPECT_GT(perFace[expectedFace(sample.code, font)] * 2,
                              static_cast<int>(layout.glyphs.size()));
                    EXPECT_EQ(layout.lineCount, 1);
                }
}

// The gallery command writes the text sheet next to the picture sheets (here with no pictures listed).
TEST(GalleryTextSheet, TheGalleryWritesItWithTextOnBothBackgrounds) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("text-sheet-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "assets" / "pictures");
    std::ofstream(dir / "assets" / "pictures" / "sizes.tsv") << "#path\twidth\theight\tuse\n";
    std::ostringstream out, errors;
    const int status = runGalleryCommand({dir / "assets", dir / "generated", dir / "out", out, errors});
    EXPECT_EQ(status, 0) << errors.str();
    EXPECT_NE(out.str().find("text.png: 18 languages in 3 fonts"), std::string::npos) << out.str();

    const Image sheet = PngFile::read(dir / "out" / "text.png");
    // Eighteen rows of three sizes: taller than 18 * (12 + 20 + 30) pixels of type.
    EXPECT_GT(sheet.height, 18 * 62);
    EXPECT_GT(sheet.width, 3 * 2 * 200);
    // Dark ink on the paper halves, white letters on the green halves.
    size_t dark = 0, white = 0;
    for (size_t p = 0; p < sheet.rgba.size(); p += 4) {
        const std::uint8_t* c = &sheet.rgba[p];
        dark += c[0] < 60 && c[1] < 60 && c[2] < 60;
        white += c[0] > 240 && c[1] > 240 && c[2] > 240;
    }
    const size_t pixels = static_cast<size_t>(sheet.width) * sheet.height;
    EXPECT_GT(dark, pixels / 100);
    EXPECT_GT(white, pixels / 200);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fw
