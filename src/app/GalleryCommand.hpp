#pragma once
// `ferrowick gallery --out DIR`: contact sheets for reviewing the game's pictures. For each picture
// folder (Buttons, Textures, Worlds, postals) two sheets, every picture of the manifest on a neutral
// grey and on the green of the level dioramas, each labelled with its resource name and size:
// DIR/<folder>-neutral.png and DIR/<folder>-diorama.png. And DIR/text.png, the text sheet: every
// language in every font. And DIR/prefabs-<era>.png: every template drawn on the ground of each era
// (GalleryPrefabSheets, when the asset folder has templates; this part needs a display, and without
// one the command fails with status 2 after writing the other sheets).
//
// Pictures are looked up like the game's texture store: the generated folder of this build first,
// then the asset folder.

#include <filesystem>
#include <iosfwd>

struct CommandLine;

struct GalleryContext {
    std::filesystem::path assets;     // the asset folder (its pictures/sizes.tsv is the manifest)
    std::filesystem::path generated;  // the build's generated folder
    std::filesystem::path outDir;     // where the sheets go
    std::ostream& out;                // one line per sheet written
    std::ostream& errors;             // one line per problem
};

// 0 when every picture was found, 1 when some were missing or unreadable (the sheets are still
// written, with a crossed box in their place), 2 when the manifest, the font or the output folder
// fails.
int runGalleryCommand(const GalleryContext& context);
int runGalleryCommand(const CommandLine& line, std::ostream& out, std::ostream& errors);
