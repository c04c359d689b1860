#include "game/maker/MakerExport.hpp"

#include "game/levelfile/LevelCompiler.hpp"
#include "game/maker/Map.hpp"
#include "game/maker/MapText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

// A direction by its place in a connection code: z + 1, x + 1, z - 1, x - 1.
constexpr int kDx[4] = {0, 1, 0, -1}, kDz[4] = {1, 0, -1, 0};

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

    // The ends, in map order, and where the train starts: on the first end, facing out along its
    // track; without an end, on the first straight.
    std::vector<std::pair<std::pair<int, int>, int>> ends;             // tile, direction it runs out
    std::optional<std::pair<std::pair<int, int>, int>> firstStraight;  // when there is no end
    for (const auto& [at, line] : tiles) {
        const auto [x, z] = at;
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
        if (std::count(code.begin(), code.end(), '1') == 1)
            ends.push_back({at, static_cast<int>(code.find('1'))});
        if ((code == "1010" || code == "0101" || code == "0000") && !firstStraight)
            firstStraight = {{at, code == "0101" ? 1 : 0}};
    }
    const auto start = !ends.empty() ? std::optional(ends.front()) : firstStraight;

    // The train's destination: the end it comes to as the track lies (every switch on its straight
    // branch, straight over crossings), so that the level plays out once started; when it comes to
    // none, the first other end, for the designer to route it there with the switches.
    std::optional<std::pair<int, int>> destination;
    if (!ends.empty()) {
        std::set<std::pair<std::pair<int, int>, int>> seen;
        std::pair<int, int> at = start->first;
        int out = start->second;
        while (seen.insert({at, out}).second) {
            const std::pair<int, int> next{at.first + kDx[out], at.second + kDz[out]};
            const int in = (out + 2) % 4;
            const auto tile = tiles.find(next);
            if (tile == tiles.end() || tile->second.data[in] != '1') break;  // the track stops: it derails
            const std::string& code = tile->second.data;
            const int joined = static_cast<int>(std::count(code.begin(), code.end(), '1'));
            if (joined == 1) {
                if (next != start->first) destination = next;
                break;
            }
            if (joined == 2)
                out = static_cast<int>(code.find('1') == static_cast<std::size_t>(in) ? code.rfind('1')
                                                                                      : code.find('1'));
            else if (joined == 4)
                out = (in + 2) % 4;
            else {  // a three-way tile laid as "1101" turned: its switch's shared end, straight on, curve
                const int turns = layoutFor(code)->turns, shared = (1 + turns) % 4;
                out = in == shared ? (3 + turns) % 4 : shared;
            }
            at = next;
        }
        for (std::size_t i = 1; i < ends.size() && !destination; ++i) destination = ends[i].first;
    }

    std::string levelLines;
    for (const auto& [at, line] : tiles) {
        const auto [x, z] = at;
        const std::string& code = line.data;
        const int cx = 3 * x + 1, cz = 3 * z + 1;
        if (destination && at == *destination) {
            // Its two straights become the destination's: braking from the side into the middle cell,
            // whose buffer stop stands where the track ends.
            const int i = static_cast<int>(code.find('1'));
            levelLines += "destination " + std::to_string(cx + kDx[i]) + "," + std::to_string(cz + kDz[i]) +
                          " " + std::to_string(((270 - 90 * i) % 360 + 360) % 360) + " red x2\n";
            continue;
        }
        const std::optional<Placed> placed = layoutFor(code);
        if (!placed) continue;  // every code of four 0s and 1s has a layout
        int n = 0;
        for (const Piece& piece : placed->layout->pieces) {
            double u = piece.u, v = piece.v;
            for (int t = 0; t < placed->turns; ++t) std::tie(u, v) = std::pair{v, -u};
            int heading = (piece.heading + 90 * placed->turns) % 360;
            if (piece.oneCell) heading %= 180;
            const std::string name = std::string(piece.name) + "_" + std::to_string(x) + "_" +
                                     std::to_string(z) + "_" + std::to_string(++n);
            levelLines += levelLine(piece.prefab, name, cx + u, cz + v, heading);
        }
    }

    std::string title;  // the name goes into a comment line: nothing that could end it
    for (char c : sceneName) title += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    // A red train on the middle cell of its start, facing out along its track; colourless when the
    // map has no end free for its destination, since a coloured train needs one.
    if (start) {
        const auto [at, direction] = *start;
        levelLines += std::string("train ") + (destination ? "red " : "none ") +
                      std::to_string(3 * at.first + 1) + "," + std::to_string(3 * at.second + 1) + " " +
                      std::to_string(((90 - 90 * direction) % 360 + 360) % 360) + "\n";
        if (ends.empty())
            result.notes.push_back("the map has no dead end: the train starts on the first straight");
        if (!destination)
            result.notes.push_back(
                "the map has no second dead end for the train's destination: the train has no colour, so "
                "the level is won as soon as it starts; draw an end for it");
    } else {
        result.notes.push_back("the map has neither a dead end nor a straight: no train was placed");
    }
    result.levelFile =
        "# The level \"" + title +
        "\", exported by `ferrowick maker export` from the maker's map: one maker tile is three\n"
        "# by three cells. The red train runs to its destination as the switches lie; finish it by\n"
        "# hand: more destinations, wagons, lights, stations, levers, the level's targets (see\n"
        "# docs/levels.md). The camera frames every piece by itself.\n"
        "camera auto\n" +
        levelLines;
    // The scene is the level file as the build compiles it, so that both play the same.
    const LevelCompiler compiled = LevelCompiler::compile(result.levelFile, title + ".level");
    if (!compiled.ok) {
        result.error = "the exported level does not compile: " + compiled.errors.front();
        return result;
    }
    const std::size_t body = compiled.scene.find('\n') + 1;
    result.scene = "// The level \"" + title +
                   "\", exported by `ferrowick maker export` from the maker's map: one maker tile is three "
                   "by three cells.\n// Finish it by hand (better: export a level file and finish that).\n" +
                   compiled.scene.substr(body);
    result.ok = true;
    return result;
}
