// Every picture the game loads by name: it has a hand-drawn source, the build rasterised it at the
// size its screen draws it, it is not blank, it keeps to the one palette, and icons that mean
// different things differ in shape, not only in colour.

#include <gtest/gtest.h>

#include "app/PictureManifest.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/platform/SafeFile.hpp"
#include "game/progress/LevelSelection.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kAssets = FERROWICK_ASSET_DIR;
const std::filesystem::path kPictures = kAssets / "pictures";
const std::filesystem::path kGenerated = FERROWICK_GENERATED_DIR;

const PictureManifest& manifest() {
    static const PictureManifest list = PictureManifest::read(PictureManifest::fileIn(kAssets));
    return list;
}

fw::Image raster(const std::string& path) {
    return fw::PngFile::read(kGenerated / (path + ".png"));
}

std::string source(const std::string& path) {
    return fw::SafeFile::read(kPictures / (path + ".svg"));
}

struct Quoted {
    std::size_t position;  // of `opener` in the text
    std::string value;     // what follows it up to the next double quote
};

// Every `opener` in `text` and what follows it up to the next double quote. With `attribute`, only
// where `opener` starts a word (so "color=" is not found inside "stop-color=").
std::vector<Quoted> quotedAfter(const std::string& text, const std::string& opener, bool attribute) {
    std::vector<Quoted> found;
    for (std::size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at + 1)) {
        if (attribute && (at == 0 || !std::isspace(static_cast<unsigned char>(text[at - 1])))) continue;
        const std::size_t start = at + opener.size(), end = text.find('"', start);
        if (end == std::string::npos) break;
        found.push_back({at, text.substr(start, end - start)});
    }
    return found;
}

// The attribute of the root <svg> element, or "" when it has none.
std::string rootAttribute(const std::string& svg, const std::string& name) {
    const std::size_t start = svg.find("<svg");
    const std::size_t end = svg.find('>', start);
    if (start == std::string::npos || end == std::string::npos) return "";
    const std::vector<Quoted> values = quotedAfter(svg.substr(start, end - start), name + "=\"", true);
    return values.empty() ? "" : values.front().value;
}

bool isPaletteColour(const std::string& text) {
    return text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
               return std::isxdigit(c) && !std::isupper(c);
           });
}

// "url(#name)": a gradient or clip path of the same file.
bool isLocalReference(const std::string& text) {
    return text.size() > 6 && text.rfind("url(#", 0) == 0 && text.back() == ')' &&
           text.find_first_of("/.:", 5) == std::string::npos;
}

// Whether what precedes a quoted name on its line makes it no GUI picture: a comment, or the slot of
// a 3D material (`"_MainTex": "Textures/rail"`).
bool notAGuiPicture(const std::string& before) {
    if (before.find("//") != std::string::npos) return true;
    std::size_t end = before.find_last_not_of(" \t");
    if (end == std::string::npos || before[end] != ':') return false;
    end = before.find_last_not_of(" \t", end - 1);
    if (end == std::string::npos || before[end] != '"') return false;
    const std::size_t open = before.rfind('"', end - 1);
    return open != std::string::npos && open + 1 < end && before[open + 1] == '_';
}

double luma(const uint8_t* p) {
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Bilinear resampling, so that icons drawn at different sizes can be compared pixel by pixel.
fw::Image resampled(const fw::Image& image, int width, int height) {
    if (image.width == width && image.height == height) return image;
    fw::Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double sx = std::clamp((x + 0.5) * image.width / width - 0.5, 0.0, image.width - 1.0);
            const double sy = std::clamp((y + 0.5) * image.height / height - 0.5, 0.0, image.height - 1.0);
            const int x0 = int(sx), y0 = int(sy);
            const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
            const double fx = sx - x0, fy = sy - y0;
            for (int k = 0; k < 4; ++k) {
                const double top = image.pixel(x0, y0)[k] * (1 - fx) + image.pixel(x1, y0)[k] * fx;
                const double bottom = image.pixel(x0, y1)[k] * (1 - fx) + image.pixel(x1, y1)[k] * fx;
                out.pixel(x, y)[k] = uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    return out;
}

// Where the greyscale picture (over mid grey, as a player without colour vision or a grey screen
// sees it) has edges: the Sobel magnitude of its luma above `contrast` (0 to 255) of a step.
std::vector<bool> greyscaleEdges(const fw::Image& image, double contrast) {
    std::vector<double> grey(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            const double a = p[3] / 255.0;
            grey[static_cast<std::size_t>(y) * image.width + x] = luma(p) * a + 128 * (1 - a);
        }
    const auto g = [&](int x, int y) {
        x = std::clamp(x, 0, image.width - 1), y = std::clamp(y, 0, image.height - 1);
        return grey[static_cast<std::size_t>(y) * image.width + x];
    };
    std::vector<bool> edges(grey.size());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double gx = g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1) - g(x - 1, y - 1) -
                              2 * g(x - 1, y) - g(x - 1, y + 1);
            const double gy = g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1) - g(x - 1, y - 1) -
                              2 * g(x, y - 1) - g(x + 1, y - 1);
            edges[static_cast<std::size_t>(y) * image.width + x] = std::abs(gx) + std::abs(gy) > 4 * contrast;
        }
    return edges;
}

// The share of one picture's clear greyscale edges (a quarter of full contrast) where the other has
// not even a faint one (a sixteenth) within a pixel, the larger of the two ways round: about 0 for
// pictures that differ only in colour, large for different shapes. (Two thresholds, so that a
// recolouring that only weakens an edge does not count as a new shape.)
double shapeDifference(const fw::Image& a, const fw::Image& b) {
    const fw::Image bb = resampled(b, a.width, a.height);
    const std::vector<bool> ea = greyscaleEdges(a, 64), eb = greyscaleEdges(bb, 64);
    const std::vector<bool> fa = greyscaleEdges(a, 16), fb = greyscaleEdges(bb, 16);
    const auto missing = [&](const std::vector<bool>& from, const std::vector<bool>& in) {
        int count = 0, lost = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (!from[static_cast<std::size_t>(y) * a.width + x]) continue;
                ++count;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < a.width && ny < a.height &&
                               in[static_cast<std::size_t>(ny) * a.width + nx];
                    }
                if (!near) ++lost;
            }
        return count ? double(lost) / count : 0.0;
    };
    return std::max(missing(ea, fb), missing(eb, fa));
}

// A colour-only variant: the channels rotated (green becomes blue, red becomes green...).
fw::Image recoloured(fw::Image image) {
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        std::rotate(image.rgba.begin() + i, image.rgba.begin() + i + 1, image.rgba.begin() + i + 3);
    return image;
}

// Shapes the game draws tinted (the texture's colour is multiplied by the tint): they are white,
// so that the tint is the colour the player sees.
const std::set<std::string> kTintedShapes = {"Buttons/empty_black"};

}  // namespace

TEST(Pictures, EveryListedPictureHasAHandDrawnSourceAtItsListedSize) {
    ASSERT_GT(manifest().entries().size(), 40u);
    for (const PictureEntry& entry : manifest().entries()) {
        SCOPED_TRACE(entry.path);
        ASSERT_TRUE(std::filesystem::exists(kPictures / (entry.path + ".svg")));
        const std::string svg = source(entry.path);
        EXPECT_EQ(rootAttribute(svg, "width"), std::to_string(entry.width));
        EXPECT_EQ(rootAttribute(svg, "height"), std::to_string(entry.height));
        std::istringstream box(rootAttribute(svg, "viewBox"));
        double x = -1, y = -1, w = 0, h = 0;
        box >> x >> y >> w >> h;
        ASSERT_GT(w * h, 0) << "a viewBox of four numbers";
        EXPECT_NEAR(w / h, double(entry.width) / entry.height, 0.01 * w / h)
            << "drawn for the proportions it is shown at, so the raster is not stretched";
    }
}

TEST(Pictures, EveryListedPictureIsRasterisedAtItsListedSizeAndIsNotBlank) {
    for (const PictureEntry& entry : manifest().entries()) {
        SCOPED_TRACE(entry.path);
        const fw::Image image = raster(entry.path);
        ASSERT_EQ(image.width, entry.width);
        ASSERT_EQ(image.height, entry.height);
        std::size_t covered = 0;
        std::set<int> greys;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            if (image.rgba[i + 3] < 128) continue;
            ++covered;
            greys.insert(int(luma(&image.rgba[i])) / 16);
        }
        EXPECT_GE(double(covered) / (image.width * image.height), 0.15) << "at least 15 % of it opaque";
        if (kTintedShapes.count(entry.path)) {
            EXPECT_EQ(greys, std::set<int>{15}) << "a tinted shape is white";
        } else {
            EXPECT_GE(greys.size(), 3u) << "a drawing, not a flat patch: outline, face and shading";
        }
    }
}

TEST(Pictures, TheFullScreenVeilIsOpaqueEdgeToEdge) {
    // The menu draws it tinted black over the whole screen as the welcome backdrop and the fade to
    // a level: a single see-through pixel would let the scene show through.
    const fw::Image veil = raster("Textures/korvane");
    for (std::size_t i = 3; i < veil.rgba.size(); i += 4) ASSERT_EQ(veil.rgba[i], 255) << "pixel " << i / 4;
}

TEST(Pictures, SourcesKeepToThePaletteAndNeedNothingFromTheMachine) {
    std::set<std::string> palette;
    std::istringstream lines(fw::SafeFile::read(kPictures / "palette.tsv"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, colour;
        fields >> name >> colour;
        ASSERT_TRUE(isPaletteColour(colour)) << line;
        palette.insert(colour);
    }
    ASSERT_GE(palette.size(), 10u);
    for (const PictureEntry& entry : manifest().entries()) {
        SCOPED_TRACE(entry.path);
        const std::string svg = source(entry.path);
        for (const char* attribute : {"fill=\"", "stroke=\"", "stop-color=\"", "color=\""})
            for (const Quoted& paint : quotedAfter(svg, attribute, true))
                EXPECT_TRUE(paint.value == "none" || palette.count(paint.value) ||
                            isLocalReference(paint.value))
                    << attribute << paint.value << " is not a palette colour";
        // Text would come out in whatever fonts the building machine has, and the game's words come
        // from the locale table; styles would hide colours from the palette check; linked files
        // would make the picture depend on more than its source.
        for (const char* banned :
             {"<text", "<image", "style=", "<style", "href=\"http", "href=\"file", "href=\".", "href=\"/"})
            EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
    }
}

TEST(Pictures, EveryPictureNameInTheGameIsListed) {
    // Names in the code and the scene files: a quoted "Textures/...", "Buttons/...", "Worlds/..." or
    // "postals/..." names a listed picture, or is the stem the code completes (passenger0 to 3).
    std::vector<std::filesystem::path> roots = {kAssets.parent_path() / "src", kAssets / "scenes",
                                                kAssets / "prefabs"};
    int files = 0;
    for (const auto& root : roots) {
        if (!std::filesystem::exists(root)) continue;
        for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
            if (!file.is_regular_file()) continue;
            ++files;
            const std::string text = fw::SafeFile::read(file.path());
            for (const char* folder : {"\"Textures/", "\"Buttons/", "\"Worlds/", "\"postals/"})
                for (const Quoted& quoted : quotedAfter(text, folder, false)) {
                    // Scene text inside a C++ string has its quotes escaped.
                    const auto unescaped = [](std::string t) {
                        t.erase(std::remove(t.begin(), t.end(), '\\'), t.end());
                        return t;
                    };
                    const std::string name = std::string(folder + 1) + unescaped(quoted.value);
                    const std::size_t lineStart = text.rfind('\n', quoted.position) + 1;
                    if (notAGuiPicture(unescaped(text.substr(lineStart, quoted.position - lineStart))))
                        continue;
                    const bool stem =
                        std::any_of(manifest().entries().begin(), manifest().entries().end(),
                                    [&](const PictureEntry& e) { return e.path.rfind(name, 0) == 0; });
                    EXPECT_TRUE(manifest().find(name) || stem) << file.path() << " names " << name;
                }
        }
    }
    EXPECT_GT(files, 50);
    for (const std::string& button : LevelSelection::LevelButton)
        EXPECT_TRUE(manifest().find("Worlds/" + button)) << "world button Worlds/" << button;
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(manifest().find("Textures/passenger" + std::to_string(k)))
            << "passenger icon of colour " << k + 1;
}

TEST(Pictures, ShapeDifferenceIgnoresColourAndSeesShape) {
    // The measure itself, on fixtures: a recoloured icon is the same shape (well under half the
    // threshold the pairs below must pass); a different symbol on the same token is not.
    const fw::Image on = raster("Buttons/sound_on");
    for (const fw::Image& variant : {recoloured(on), recoloured(recoloured(on))}) {
        const double difference = shapeDifference(on, variant);
        EXPECT_LT(difference, 0.025);
        std::printf("recoloured sound_on: %.3f\n", difference);
    }
    EXPECT_LT(shapeDifference(on, on), 1e-9);
    EXPECT_GT(shapeDifference(on, raster("Buttons/sound_off")), 0.05);
}

TEST(Pictures, IconsThatMeanDifferentThingsDifferInShape) {
    // Pairs a player must tell apart at a glance, also without colour: at least one in twenty of
    // either icon's greyscale edges has no counterpart in the other.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Buttons/sound_on", "Buttons/sound_off"},
        {"Buttons/play", "Buttons/pause"},
        {"Buttons/play", "Buttons/next"},
        {"Buttons/play", "Buttons/no"},
        {"Buttons/next", "Buttons/back"},
        {"Buttons/next", "Buttons/skip"},
        {"Buttons/backlevels", "Buttons/reload"},
        {"Buttons/levelbg", "Buttons/levelblockbg"},
        {"Buttons/levelblockbg", "Buttons/levelblockbg_grey"},
        {"Buttons/star", "Buttons/gold"},
        {"Textures/passenger0", "Textures/passenger1"},
        {"Textures/passenger0", "Textures/passenger2"},
        {"Textures/passenger0", "Textures/passenger3"},
        {"Textures/passenger1", "Textures/passenger2"},
        {"Textures/passenger1", "Textures/passenger3"},
        {"Textures/passenger2", "Textures/passenger3"},
    };
    for (const auto& [a, b] : pairs) {
        const double difference = shapeDifference(raster(a), raster(b));
        EXPECT_GT(difference, 0.05) << a << " and " << b;
        std::printf("%-22s %-28s %.3f\n", a.c_str(), b.c_str(), difference);
    }
}
