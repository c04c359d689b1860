// Any text handed to the maker as a stored map: it is read line by line without a crash, every line
// is either read (and reads the same on its own) or reported, and an export that succeeds is a scene file the
// game can parse, with every piece on the part of the play grid the maker's map covers.

#include "FuzzCheck.hpp"

#include "engine/core/Json.hpp"
#include "game/maker/MakerExport.hpp"
#include "game/maker/Map.hpp"
#include "game/maker/MapText.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MapText read = MapText::parse(text);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    fuzzCheck(read.lines.size() + read.errors.size() <= lines);
    for (const MapLine& line : read.lines) {
        fuzzCheck(line.line >= 1 && static_cast<std::size_t>(line.line) <= lines);
        // A line read on its own reads the same.
        const MapText again = MapText::parse(line.text);
        fuzzCheck(again.errors.empty() && again.lines.size() == 1);
        fuzzCheck(again.lines[0].x == line.x && again.lines[0].z == line.z &&
                  again.lines[0].type == line.type && again.lines[0].data == line.data &&
                  again.lines[0].level == line.level);
    }

    const MakerExport level = MakerExport::fromMapText(text, "fuzz");
    fuzzCheck(level.ok != !level.error.empty());
    if (!level.ok) return 0;
    const fw::Json scene = fw::Json::parse(level.scene, "exported");  // a throw here stops the fuzzer
    const double edge = 5.0 * 3 * Map::size_x;
    for (const fw::Json& object : scene.at("objects").asArray()) {
        if (!object.find("prefab")) continue;
        const auto& at = object.at("position").asArray();
        fuzzCheck(at[0].asNumber() >= 0 && at[0].asNumber() <= edge);
        fuzzCheck(at[2].asNumber() >= 0 && at[2].asNumber() <= edge);
    }
    return 0;
}
