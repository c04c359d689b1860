#include "game/maker/MakerExport.hpp"

#include "game/maker/Map.hpp"
#include "game/maker/MapText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace {

// A direction by its place in a connection code: z + 1, x + 1, z - 1, x - 1.
constexpr int kDx[4] = {0, 1, 0, -1}, kDz[4] = {1, 0, -1, 0};

std::string number(double value) {
    if (std::abs(value) < 1e-9) value = 0;
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// A piece in the frame of the tile's block before turning: offsets in cells from the middle cell.
struct Piece {
    const char* prefab;
    double u, v;          // cells; the two-by-two pieces sit on a corner (halves)
    int heading;          // degrees, before turning
    const char* name;     // the start of the object's name
    bool oneCell = true;  // one-cell pieces look the same turned half round
};

struct Layout {
    std::string code;  // the code at no turn
    std::vector<Piece> pieces;
};

// One layout for each shape of tile; the other headings of the shape are these turned whole quarter
// turns about the block's middle cell (a quarter turn takes an offset (u, v) to (v, -u)).
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> table = {
        {"1010",
         {{"Railway_1x1", 0, -1, 90, "rail"},
          {"Railway_1x1", 0, 0, 90, "rail"},
          {"Railway_1x1", 0, 1, 90, "rail"}}},
        {"0010", {{"Railway_1x1", 0, -1, 90, "rail"}, {"Railway_1x1", 0, 0, 90, "rail"}}},
        {"1100", {{"Railway_2x2_curve", 0.5, 0.5, 0, "curve", false}}},
        {"1101", {{"Railway_2x2_bifurc_1", 0.5, 0.5, 0, "switch", false}, {"Railway_1x1", -1, 0, 0, "rail"}}},
        {"1111",
         {{"Railway_1x1_cross", 0, 0, 0, "cross"},
          {"Railway_1x1", -1, 0, 0, "rail"},
          {"Railway_1x1", 1, 0, 0, "rail"},
          {"Railway_1x1", 0, -1, 90, "rail"},
          {"Railway_1x1", 0, 1, 90, "rail"}}},
    };
    return table;
}

// The code turned by `turns` quarter turns of heading: each connection moves one place on.
std::string turned(const std::string& code, int turns) {
    std::string out(4, '0');
    for (int i = 0; i < 4; ++i) out[(i + turns) % 4] = code[i];
    return out;
}

struct Placed {
    const Layout* layout;
    int turns;
};

std::optional<Placed> layoutFor(const std::string& code) {
    const std::string shown = code == "0000" ? "1010" : code;  // the maker shows a lone tile as a straight
    for (const Layout& layout : layouts())
        for (int turns = 0; turns < 4; ++turns)
            if (turned(layout.code, turns) == shown) return Placed{&layout, turns};
    return std::nullopt;
}

// A piece of the export as a line of a level file: one-cell pieces by their cell, the two-by-two ones
// by the cell a train enters them from and its heading there (a piece at no turn is entered at the
// +x end of the block's -z row going -x, and a curve there turns right).
std::string levelLine(const std::string& prefab, const std::string& name, double u, double v, int rotation) {
    const auto cell = [](double a, double b) {
        return std::to_string(static_cast<int>(std::lround(a))) + "," +
               std::to_string(static_cast<int>(std::lround(b)));
    };
    if (prefab == "Railway_1x1")
        return "straight " + cell(u, v) + " " + std::to_string(rotation % 180) + "\n";
    if (prefab == "Railway_1x1_cross") return "crossing " + cell(u, v) + "\n";
    // The entry cell's middle, half a cell right and down of the corner before turning, turned:
    // local (x, z) goes to (x cos r + z sin r, -x sin r + z cos r).
    const double r = rotation * 3.14159265358979 / 180;
    const double ex = u + 0.5 * std::cos(r) - 0.5 * std::sin(r),
                 ez = v - 0.5 * std::sin(r) - 0.5 * std::cos(r);
    const std::string heading = std::to_string(((180 - rotation) % 360 + 360) % 360);
    if (prefab == "Railway_2x2_curve") return "curve " + cell(ex, ez) + " " + heading + " right\n";
    return "switch1 " + name + " " + cell(ex, ez) + " " + heading + "\n";
}

}  // namespace

MakerExport MakerExport::fromMapText(std::string_view mapText, std::string_view sceneName) {
    MakerExport result;
    const MapText read = MapText::parse(mapText);
    if (!read.errors.empty()) {
        result.error =
            "the stored map cannot be read: " + read.errors.front() +
            (read.errors.size() > 1 ? " (and " + std::to_string(read.errors.size() - 1) + " more)" : "");
        return result;
    }
    std::map<std::pair<int, int>, MapLine> tiles;  // by (x, z): map order, as the maker saves
    for (const MapLine& line : read.lines) {
        const std::string where = "line " + std::to_string(line.line) + ": ";
        if (line.type != "Track") {
            result.notes.push_back(where + "a " + line.type + " is not exported; only track is");
            continue;
        }
        if (!Map::isGoodCoordinates(line.x, line.z)) {
            result.error = where + "the track at tile " + std::to_string(line.x) + "," +
                           std::to_string(line.z) + " is off the map (tiles run from 0 to " +
                           std::to_string(Map::size_x - 1) + ")";
            return result;
        }
        if (!MapText::isTrackCode(line.data)) {
            result.error = where + "'" + line.data + "' is not a track code (four of 0 and 1)";
            return result;
        }
        if (!tiles.emplace(std::pair{line.x, line.z}, line).second) {
            result.error = where + "tile " + std::to_string(line.x) + "," + std::to_string(line.z) +
                           " holds a track already (line " + std::to_string(tiles.at({line.x, line.z}).line) +
                           ")";
            return result;
        }
    }
    if (tiles.empty()) {
        result.error = "the stored map has no track: draw some in the maker and save it first";
        return result;
    }

    std::string pieces, levelLines;
    int lowX = Map::size_x, lowZ = Map::size_z, highX = -1, highZ = -1;
    std::optional<std::pair<std::pair<int, int>, int>> firstEnd;       // tile, direction it runs out
    std::optional<std::pair<std::pair<int, int>, int>> firstStraight;  // when there is no end
    for (const auto& [at, line] : tiles) {
        const auto [x, z] = at;
        lowX = std::min(lowX, x), highX = std::max(highX, x), lowZ = std::min(lowZ, z),
        highZ = std::max(highZ, z);
        const std::string& code = line.data;
        for (int i = 0; i < 4; ++i) {
            if (code[i] != '1') continue;
            const auto other = tiles.find({x + kDx[i], z + kDz[i]});
            if (other == tiles.end() || other->second.data[(i + 2) % 4] != '1')
                result.notes.push_back("tile " + std::to_string(x) + "," + std::to_string(z) +
                                       " joins towards " + std::to_string(x + kDx[i]) + "," +
                                       std::to_string(z + kDz[i]) +
                                       ", which does not join back: the track ends there");
        }
        if (std::count(code.begin(), code.end(), '1') == 1 && !firstEnd)
            firstEnd = {{at, static_cast<int>(code.find('1'))}};
        if ((code == "1010" || code == "0101" || code == "0000") && !firstStraight)
            firstStraight = {{at, code == "0101" ? 1 : 0}};

        const std::optional<Placed> placed = layoutFor(code);
        if (!placed) continue;  // every code of four 0s and 1s has a layout
        const int cx = 3 * x + 1, cz = 3 * z + 1;
        int n = 0;
        for (const Piece& piece : placed->layout->pieces) {
            double u = piece.u, v = piece.v;
            for (int t = 0; t < placed->turns; ++t) std::tie(u, v) = std::pair{v, -u};
            int heading = (piece.heading + 90 * placed->turns) % 360;
            if (piece.oneCell) heading %= 180;
            const std::string name = std::string(piece.name) + "_" + std::to_string(x) + "_" +
                                     std::to_string(z) + "_" + std::to_string(++n);
            pieces += "    {\"prefab\": \"" + std::string(piece.prefab) + "\", \"name\": \"" + name +
                      "\", \"position\": [" + number(5 * (cx + u)) + ", 0, " + number(5 * (cz + v)) +
                      "], \"rotation\": [0, " + std::to_string(heading) + ", 0]},\n";
            levelLines += levelLine(piece.prefab, name, cx + u, cz + v, heading);
        }
    }

    // The view: from the -z side, looking down on the middle of what was drawn.
    // Tile X's block spans world x from 15X - 2.5 to 15X + 12.5.
    const double midX = 7.5 * (lowX + highX) + 5, midZ = 7.5 * (lowZ + highZ) + 5;
    const double extent = 15.0 * std::max(highX - lowX + 1, highZ - lowZ + 1);
    const double height = 20 + 0.9 * extent, back = height / std::tan(55 * 3.14159265358979 / 180);
    std::string title;  // the name goes into a comment line: nothing that could end it
    for (char c : sceneName) title += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    std::string scene =
        "// The level \"" + title +
        "\", exported by `ferrowick maker export` from the maker's map: one maker tile is three by "
        "three cells.\n"
        "// Finish it by hand: colours and brakes on the straights, stations, levers, the level's "
        "targets.\n{\n  \"objects\": [\n";
    scene +=
        "    {\"name\": \"Main Camera\", \"tag\": \"MainCamera\", \"position\": [" + number(midX) + ", " +
        number(std::round(height)) + ", " + number(std::round(midZ - back)) +
        "], \"rotation\": [55, 0, 0],\n     \"components\": [{\"type\": \"Camera\", \"fieldOfView\": 45}, "
        "{\"type\": \"AudioListener\"}, {\"type\": \"AudioSource\", \"volume\": 0.3},\n"
        "                    // The level controller with its defaults: set the tap target and the level's\n"
        "                    // goals here.\n"
        "                    {\"type\": \"WorldUpdater\"}]},\n";
    // The toy board in the world's era, fitted to the pieces; the plane under it only catches what
    // derails.
    scene += "    {\"name\": \"diorama\", \"position\": [" + number(midX) + ", 3.7, " + number(midZ) +
             "], \"components\": [{\"type\": \"Diorama\"}]},\n";
    scene +=
        "    {\"name\": \"ground\", \"position\": [" + number(midX) + ", 3.7, " + number(midZ) +
        "], \"scale\": [" + number(extent + 60) + ", 1, " + number(extent + 60) +
        "],\n     \"components\": [{\"type\": \"MeshRenderer\", \"visible\": false, \"mesh\": \"plane\", "
        "\"material\": "
        "{\"colors\": {\"_Color\": \"#6c9a4b\"}}},\n"
        "                    {\"type\": \"BoxCollider\", \"center\": [0, -0.5, 0], \"size\": [1, 1, 1]}]},\n";
    scene += pieces;

    // The train: a colourless locomotive on the middle cell of the first end, facing out along its
    // track; without an end, on the middle of the first straight. The train controller turns its
    // body to 90 degrees less the direction of travel, which comes to 90 degrees a side here.
    const auto start = firstEnd ? firstEnd : firstStraight;
    if (start) {
        const auto [at, direction] = *start;
        const double x = 5 * (3 * at.first + 1), z = 5 * (3 * at.second + 1);
        scene += "    {\"prefab\": \"locomotive\", \"name\": \"train\", \"position\": [" + number(x) +
                 ", 4.4, " + number(z) + "], \"rotation\": [270, " + std::to_string(90 * direction) +
                 ", 0]}\n";
        levelLines += "train none " + std::to_string(3 * at.first + 1) + "," +
                      std::to_string(3 * at.second + 1) + " " +
                      std::to_string(((90 - 90 * direction) % 360 + 360) % 360) + "\n";
        if (!firstEnd)
            result.notes.push_back("the map has no dead end: the train starts on the first straight");
    } else {
        result.notes.push_back("the map has neither a dead end nor a straight: no train was placed");
        scene.erase(scene.size() - 2, 1);  // the comma after the last piece
    }
    scene += "  ]\n}\n";
    result.scene = std::move(scene);
    result.levelFile =
        "# The level \"" + title +
        "\", exported by `ferrowick maker export` from the maker's map: one maker tile is three\n"
        "# by three cells. Finish it by hand: destinations, the train's colour and wagons, lights,\n"
        "# stations, levers, the level's targets (see docs/levels.md).\n" +
        levelLines;
    result.ok = true;
    return result;
}
