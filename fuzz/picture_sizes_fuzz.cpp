// Any text as the picture size table: either entries of plain resource paths (nothing that climbs
// out of the pictures folder) with sizes from 1 to 8192 pixels, or a std::runtime_error naming a line.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include "FuzzCheck.hpp"

#include "app/PictureManifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const PictureManifest manifest = PictureManifest::parse(text, "sizes.tsv");
        for (const PictureEntry& e : manifest.entries()) {
            fuzzCheck(e.width >= 1 && e.width <= 8192 && e.height >= 1 && e.height <= 8192);
            fuzzCheck(!e.path.empty() && e.path.front() != '/' && e.path.find('\\') == std::string::npos);
            for (const auto& part : std::filesystem::path(e.path)) fuzzCheck(part != "." && part != "..");
            fuzzCheck(manifest.find(e.path) != nullptr);
        }
    } catch (const std::runtime_error& e) {
        fuzzCheck(std::string(e.what()).starts_with("sizes.tsv"));
    }
    return 0;
}
