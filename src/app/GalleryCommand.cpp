/*
 * Loads every picture of the manifest first, grouped by folder, and then draws each folder once
 * per background from the same loaded images. A picture that can't be read stays in its group as
 * an empty image, which the contact sheet shows as missing, and is counted for the exit status.
 * The text and template sheets follow. A failure while drawing or writing ends the run but leaves
 * the sheets already written in place.
 */
#include "app/GalleryCommand.hpp"

#include "app/CommandLine.hpp"
#include "app/ContactSheet.hpp"
#include "app/GalleryPrefabSheets.hpp"
#include "app/GalleryTextSheet.hpp"
#include "app/GameRuntime.hpp"
#include "app/PictureManifest.hpp"
#include "engine/platform/PngFile.hpp"

#include <map>
#include <ostream>
#include <system_error>

namespace {

constexpr int kSheetWidth = 1920;

// The name goes into the file name and the description into the sheet's title.
struct Background {
    const char* name;
    const char* description;
    Rgb colour;
};
// Neutral grey shows a picture as it is; the diorama green is the ground every level is built on,
// which the in-level screens are drawn over.
constexpr Background kBackgrounds[] = {
    {"neutral", "neutral grey", {128, 128, 128}},
    {"diorama", "the green of the level dioramas", {100, 143, 69}},
};

// Takes the part before the first slash, so "a/b/c" belongs to "a"; a path without a slash goes to
// "other".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string("other") : path.substr(0, slash);
}

}  // namespace

int runGalleryCommand(const GalleryContext& context) {
    std::ostream& errors = context.errors;
    PictureManifest manifest;
    try {
        manifest = PictureManifest::read(PictureManifest::fileIn(context.assets));
    } catch (const std::exception& e) {
        errors << "ferrowick gallery: " << e.what() << '\n';
        return 2;
    }

    // Folders in the order the manifest first names them, pictures in manifest order.
    std::vector<std::string> folders;
    // The map sorts its keys, so the separate folder list is what keeps the manifest's order.
    std::map<std::string, std::vector<std::pair<std::string, fw::Image>>> pictures;
    int problems = 0;
    for (const PictureEntry& entry : manifest.entries()) {
        const std::string folder = folderOf(entry.path);
        // Has to run before the picture is stored, because indexing the map creates the folder's
        // entry and the test would then never add it to the list.
        if (!pictures.count(folder)) folders.push_back(folder);
        // Declared outside the try so that a failed read still leaves an empty image to store
        // below.
        fw::Image image;
        // Appends the suffix instead of replacing an extension, so a dot in a resource name
        // survives.
        const std::filesystem::path relative = entry.path + ".png";
        const std::filesystem::path file = std::filesystem::exists(context.generated / relative)
                                               ? context.generated / relative
                                               : context.assets / relative;
        try {
            image = fw::PngFile::read(file);
        } catch (const std::exception& e) {
            errors << "ferrowick gallery: " << entry.path << ": " << e.what() << '\n';
            ++problems;
        }
        pictures[folder].emplace_back(entry.path, std::move(image));
    }

    try {
        std::filesystem::create_directories(context.outDir);
        // Created before the sheets and kept until the block ends, since each sheet only refers to
        // it.
        const SheetFont font(SheetFont::defaultFile(), 17);
        for (const std::string& folder : folders) {
            for (const Background& background : kBackgrounds) {
                ContactSheet sheet(folder + " on " + background.description, kSheetWidth, background.colour,
                                   font);
                for (const auto& [name, image] : pictures[folder]) sheet.add(name, image);
                const std::filesystem::path file = context.outDir / (folder + "-" + background.name + ".png");
                fw::PngFile::write(file, sheet.compose());
                // Reported after the write, so a listed file has been written. The count includes
                // missing pictures.
                context.out << file.string() << ": " << pictures[folder].size() << " pictures\n";
            }
        }
        fw::TextEngine text;
        const std::filesystem::path textSheet = context.outDir / "text.png";
        fw::GalleryTextSheet::write(text, textSheet);
        context.out << textSheet.string() << ": " << fw::GalleryTextSheet::samples().size()
                    << " languages in " << fw::GalleryTextSheet::fonts().size() << " fonts\n";
        // An asset folder of pictures alone (a test's) has no templates to draw.
        if (std::filesystem::is_directory(context.assets / "prefabs"))
            GalleryPrefabSheets::write(context.assets, context.outDir, font, context.out);
    } catch (const std::exception& e) {
        errors << "ferrowick gallery: " << e.what() << '\n';
        return 2;
    }
    // Reached only if all the drawing succeeded. Otherwise status 2 has already been returned,
    // even when pictures were missing as well.
    return problems ? 1 : 0;
}

// Fills the context from the command line, with the build's own asset folder when none was given.
// CommandLine::parse has already refused a gallery command without an output folder.
int runGalleryCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    return runGalleryCommand({line.assets.empty() ? GameRuntime::defaultAssets() : line.assets,
                              FERROWICK_GENERATED_DIR, line.out, out, errors});
}
