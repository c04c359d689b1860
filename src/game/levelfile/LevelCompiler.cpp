/*
 * Turns the text of a level file into the text of a scene, or into a list of errors that carry
 * line numbers. The text is parsed first, and a parse error ends the work there. After that one
 * Builder walks the pieces in file order, writing scene objects while it records claimed cells,
 * used names, colours and points to be seen. Whatever depends on other pieces is checked after
 * that walk, so a line may refer to a piece further down. The camera and the ground come last,
 * because they are sized from the recorded points. A cell is 5 units wide and a level 11 units
 * high throughout.
 */
#include "game/levelfile/LevelCompiler.hpp"

#include "game/levelfile/LevelCamera.hpp"
#include "game/levelfile/LevelFile.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// A grid direction, a whole cell long.
struct Step {
    // One of the two is 1 or -1 and the other 0, so multiplying by i moves i cells along a
    // heading, and swapping them gives the cell beside the track.
    int dx = 0, dz = 0;
};

// Headings count from +x towards +z: 0 is +x, 90 is +z, 180 is -x and 270 is -z. The default
// branch serves 0 and would also take a value that is not a quarter turn, so headings must be
// checked before they come here.
Step stepOf(int heading) {
    switch (heading) {
        case 90:
            return {0, 1};
        case 180:
            return {-1, 0};
        case 270:
            return {0, -1};
        default:
            return {1, 0};
    }
}

// cos and sin of a multiple of 90 degrees.
int cosOf(int degrees) {
    // The second 360 brings negative angles into range, since % keeps the sign in C++: -90 gives
    // -90, then 270. Working in whole numbers keeps turned offsets exact, so cells computed from
    // them do not drift.
    const int d = ((degrees % 360) + 360) % 360;
    return d == 0 ? 1 : d == 180 ? -1 : 0;
}
int sinOf(int degrees) {
    const int d = ((degrees % 360) + 360) % 360;
    return d == 90 ? 1 : d == 270 ? -1 : 0;
}

// A point of the piece's own frame turned by the scene rotation `r` about y: local +x goes to
// (cos r, -sin r) in (x, z).
void turn(int r, double lx, double lz, double& x, double& z) {
    // With r = 90, local (1, 0) becomes (0, -1). Scene rotations therefore run against headings,
    // which is why rotationOf subtracts from 360.
    x = lx * cosOf(r) + lz * sinOf(r);
    z = -lx * sinOf(r) + lz * cosOf(r);
}

// The scene rotation that sends a piece's local +x along a heading.
int rotationOf(int heading) {
    // Heading 90 gives 270, and turn with 270 sends (1, 0) to (0, 1), which is +z. The final %
    // turns the 360 of heading 0 into 0, the value for which write leaves the rotation out.
    return (360 - heading) % 360;
}

// A number in the shortest form that reads back exactly (sums of grid steps come out whole or in
// halves; the pieces' own offsets keep all their digits).
std::string num(double v) {
    // Values within 1e-9 of a whole number are written as integers, so 15.0000000001 becomes 15.
    // Going through long long also drops the sign of a negative zero.
    if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::round(v)));
    char buffer[32];
    // Without a precision, to_chars gives the shortest digits that read back to the same double,
    // and unlike printf it ignores the locale, so the decimal mark stays a point. The result is
    // not null-terminated, hence the string is built from the two ends.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

std::string vec(double x, double y, double z) {
    return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]";
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A reference to another scene object by name, or by a path of names separated by slashes when the
// target is a child.
std::string refTo(const std::string& path) {
    return "{\"ref\": " + quoted(path) + "}";
}

// The track a 2x2 piece is entered by: the centre of its entry cell in the piece's own frame, and
// the heading of a train entering there, before the piece is turned.
struct Block {
    // Offsets are in scene units from the centre of the piece, so the centre of a cell in a 2x2
    // piece lies at plus or minus 2.5 on both axes.
    double tx, tz;
    int heading;
    const char* prefab;
};

Block blockOf(const LevelPiece& p) {
    // One curve prefab serves both turns, since it can be entered from either end. Entering at
    // (2.5, -2.5) towards -x leads out towards +z, a right turn; entering at the other end,
    // towards -z, leads out towards +x, a left turn.
    if (p.kind == "curve")
        return p.right ? Block{2.5, -2.5, 180, "Railway_2x2_curve"}
                       : Block{-2.5, 2.5, 270, "Railway_2x2_curve"};
    if (p.kind == "switch2") return {-2.5, -2.5, 0, "Railway_2x2_bifurc_2"};
    if (p.kind == "switch3") return {2.5, -2.5, 180, "Railway_2x2_bifurc_3"};
    return {2.5, -2.5, 180, "Railway_2x2_bifurc_1"};
}

bool isSwitch(const std::string& kind) {
    return kind == "switch1" || kind == "switch2" || kind == "switch3";
}

// A scene object before it is written as text. The position is in scene units, and rotation is in
// degrees about y, of the kind rotationOf returns and not a heading.
struct Object {
    std::string prefab, name;
    double x = 0, y = 0, z = 0;
    int rotation = 0;
    std::string overrides;  // the text of an "overrides" object, or ""
    std::string tail;       // more members, already written (", \"children\": [...]")
};

// Joins the members into one line of scene text. A zero rotation and empty overrides are left out;
// overrides and tail go in as they are, so they must already be well-formed, and tail must bring
// its own leading comma.
std::string write(const Object& o) {
    std::string s = "{\"prefab\": " + quoted(o.prefab) + ", \"name\": " + quoted(o.name) +
                    ", \"position\": " + vec(o.x, o.y, o.z);
    if (o.rotation != 0) s += ", \"rotation\": [0, " + std::to_string(o.rotation) + ", 0]";
    if (!o.overrides.empty()) s += ", \"overrides\": " + o.overrides;
    return s + o.tail + "}";
}

// Holds the state of one compilation. The first walk in build fills the maps and lists, and
// checkReferences, checkTrains and camera read them afterwards. Errors do not stop it: a failing
// piece is reported and the work goes on, so that one run can list many errors.
class Builder {
public:
    Builder(const LevelFile& level, std::vector<std::string>& errors, const std::string& path)
        : level_(level), errors_(errors), path_(path) {}

    // Messages begin with "path:line: ". The sort in compile reads the line number back from that
    // place, so the two must change together.
    void fail(int line, const std::string& text) {
        errors_.push_back(path_ + ":" + std::to_string(line) + ": " + text);
    }

    std::string build();

private:
    using Key = std::tuple<int, int, int>;  // x, level, z

    // Claims a rail cell for a piece; two pieces on one cell is an error.
    void claim(int x, int level, int z, const LevelPiece& p, const std::string& name) {
        // The level is part of the key, so tracks may cross over one another at different heights.
        // On a clash the first owner keeps the cell, and later clashes there name that same owner.
        const Key key{x, level, z};
        if (auto it = rail_.find(key); it != rail_.end()) {
            fail(p.line, p.kind + " '" + name + "': cell " + std::to_string(x) + "," + std::to_string(z) +
                             (level != 0 ? " at level " + std::to_string(level) : "") + " is taken by '" +
                             it->second.second + "' (line " + std::to_string(it->second.first) + ")");
            return;
        }
        rail_[key] = {p.line, name};
        corners(x, level, z);
    }
    // Roads have a map of their own, apart from the rails, so a road and a track can share a cell,
    // as they do at a level crossing. There is no level in the key because roads lie at level 0.
    void claimRoad(int x, int z, const LevelPiece& p, const std::string& name) {
        if (auto it = road_.find({x, z}); it != road_.end()) {
            fail(p.line, p.kind + " '" + name + "': road cell " + std::to_string(x) + "," +
                             std::to_string(z) + " is taken by '" + it->second.second + "' (line " +
                             std::to_string(it->second.first) + ")");
            return;
        }
        road_[{x, z}] = {p.line, name};
        corners(x, 0, z);
    }
    // What the camera must show of a cell: its four corners at rail height.
    void corners(int x, int level, int z) {
        // Cell 2,0 at level 1 gives x of 7.5 and 12.5, z of -2.5 and 2.5, and y of 15.4. Using
        // corners and not centres keeps the outer half of the border cells in the picture.
        for (double ox : {-2.5, 2.5})
            for (double oz : {-2.5, 2.5}) view_.push_back({5.0 * x + ox, 11.0 * level + 4.4, 5.0 * z + oz});
    }

    // Names one object of a piece that may repeat. A piece "a" with a count of 3 gives a_1, a_2
    // and a_3, and with a count of 1 just a. Without a name, the kind and the cell are used, such
    // as straight_3_-1.
    std::string nameFor(const LevelPiece& p, int x, int z, int index) {
        std::string n;
        if (!p.name.empty())
            n = p.count > 1 ? p.name + "_" + std::to_string(index + 1) : p.name;
        else
            n = p.kind + "_" + std::to_string(x) + "_" + std::to_string(z);
        return own(n, p);
    }
    // Object names are unique in a level: taps and references find pieces by them.
    std::string own(const std::string& n, const LevelPiece& p) {
        // emplace leaves an existing entry alone, so names_ still holds the line of the first use
        // for the message. The name is returned even after a clash, which lets the caller carry on
        // and find further errors.
        if (!names_.emplace(n, p.line).second)
            fail(p.line, "the name '" + n + "' is already used (line " + std::to_string(names_[n]) + ")");
        return n;
    }

    void straights(const LevelPiece& p);
    void block(const LevelPiece& p);
    void crossing(const LevelPiece& p);
    void ramp(const LevelPiece& p);
    void light(const LevelPiece& p);
    void lever(const LevelPiece& p, const std::string& name, LevelCell cell, int level,
               const std::string& sw);
    void train(const LevelPiece& p);
    void building(const LevelPiece& p);
    void speedup(const LevelPiece& p);
    void portal(const LevelPiece& p);
    void road(const LevelPiece& p);
    void roadCurve(const LevelPiece& p);
    void barrier(const LevelPiece& p);
    void loose(const LevelPiece& p);
    void checkReferences();
    void checkTrains();
    std::string camera();

    // These three are references, and several lists below hold pointers into level_.pieces. The
    // level, the error list and the path must outlive the Builder, and the pieces must not be
    // moved or added to meanwhile.
    const LevelFile& level_;
    std::vector<std::string>& errors_;
    const std::string& path_;
    // Each entry keeps the line and the object name of the piece that claimed the cell, for use in
    // error messages.
    std::map<Key, std::pair<int, std::string>> rail_;
    std::map<std::pair<int, int>, std::pair<int, std::string>> road_;
    std::map<std::string, int> names_;
    // Filled for curves, switches, lights, buildings, speed-ups, portals, roads and barriers. A
    // name given to another kind, such as a straight, is not found here, so a reference to it is
    // reported as naming no piece.
    std::map<std::string, std::string> kindOf_;      // piece name as written -> kind
    std::map<std::string, std::string> switchPath_;  // switch name -> path of its switch piece
    // Points in scene units that have to be visible. Rail and road cells add their corners, and
    // taller things add a point near their top. camera frames these points and build sizes the
    // ground from them, so both must run after the last one is added.
    std::vector<LevelCamera::Point> view_;
    // Finished object texts in the order they go into the scene, without separators.
    std::vector<std::string> objects_;
    std::vector<std::pair<const LevelPiece*, std::string>> levers_;  // lever lines, checked at the end
    std::set<int> destinationColours_, trainColours_;
    // A light or lever stands on ground that must be free of rails. The hint is added to the end
    // of the error and is empty when there is no advice to give.
    struct Post {
        int x, level, z, line;
        std::string name, hint;
    };
    std::vector<Post> posts_;  // lights' and levers' cells beside the track
    // One engine or wagon, with its middle in scene units and not in cells, because wagons do not
    // line up with the grid. checkTrains works out from it which cells need track.
    struct Vehicle {
        double x, z;
        int level;
        Step step;
        int line;
        std::string what;
    };
    std::vector<Vehicle> vehicles_;
    std::map<std::string, int> roadRotation_;                         // road piece name -> rotation
    std::map<std::pair<int, int>, std::string> roadBlock_;            // first cell of a road block -> name
    std::vector<std::pair<const LevelPiece*, std::string>> portals_;  // portal lines and their names
    std::vector<const LevelPiece*> barriers_;
    std::vector<std::pair<const LevelPiece*, std::string>> cars_;
    std::set<int> bankColours_;
};

void Builder::straights(const LevelPiece& p) {
    const Step s = stepOf(p.heading);
    const bool stop = p.kind == "destination" || p.kind == "deadend";
    // A destination with a count of 3 writes two Railway_1x1 objects and then a Destination, all
    // three with the braking override. The prefab depends on the last index, so the buffer stop
    // ends up at the far end along the heading.
    for (int i = 0; i < p.count; ++i) {
        const int x = p.cell.x + s.dx * i, z = p.cell.z + s.dz * i;
        Object o;
        o.name = nameFor(p, x, z, i);
        claim(x, p.level, z, p, o.name);
        o.x = 5.0 * x, o.y = 11.0 * p.level, o.z = 5.0 * z;
        o.rotation = rotationOf(p.heading);
        // The last cell of a stop wears the buffer stop (and the colour's mark); the cells before
        // it brake in its colour.
        const bool end = stop && i == p.count - 1;
        o.prefab = end ? "Destination" : "Railway_1x1";
        if (stop)
            o.overrides =
                "{\"\": {\"Railway_1x1\": {\"frenando\": true, \"color\": " + std::to_string(p.colour) +
                "}}}";
        objects_.push_back(write(o));
    }
    // The colour is kept so that checkTrains can match trains with destinations whichever of them
    // comes first in the file.
    if (p.kind == "destination") destinationColours_.insert(p.colour);
}

void Builder::block(const LevelPiece& p) {
    const Block b = blockOf(p);
    // A scene rotation r lowers a heading by r, so the piece's own entry heading minus the wanted
    // one is the turn required. A right curve entered along heading 0 has an own heading of 180
    // and is turned by 180.
    const int r = ((b.heading - p.heading) % 360 + 360) % 360;
    double tx = 0, tz = 0;
    turn(r, b.tx, b.tz, tx, tz);
    // The file gives the entry cell, while the scene wants the centre of the piece, so the turned
    // entry offset is taken away. For that right curve at cell 0,0 the offset (2.5, -2.5) turns
    // into (-2.5, 2.5) and the centre is (2.5, -2.5).
    const double cx = 5.0 * p.cell.x - tx, cz = 5.0 * p.cell.z - tz;
    const std::string name =
        p.name.empty() ? own(p.kind + "_" + std::to_string(p.cell.x) + "_" + std::to_string(p.cell.z), p)
                       : own(p.name, p);
    std::vector<std::pair<double, double>> cells{{-2.5, -2.5}, {2.5, -2.5}, {2.5, 2.5}, {-2.5, 2.5}};
    // This switch is three cells deep, so it claims a further row beyond the 2x2 square, on the
    // side of negative local z.
    if (p.kind == "switch3") cells.insert(cells.end(), {{-2.5, -7.5}, {2.5, -7.5}});
    for (const auto& [lx, lz] : cells) {
        double wx = 0, wz = 0;
        turn(r, lx, lz, wx, wz);
        // Centre plus turned offset is a multiple of 5, and lround takes it to the nearest whole
        // cell where a plain cast would cut towards zero. The right curve above claims cells 0,0,
        // 1,0, 0,-1 and 1,-1.
        claim(static_cast<int>(std::lround((cx + wx) / 5)), p.level,
              static_cast<int>(std::lround((cz + wz) / 5)), p, name);
    }
    kindOf_[name] = p.kind;
    Object o;
    o.prefab = b.prefab;
    o.name = name;
    o.x = cx, o.y = 11.0 * p.level, o.z = cz;
    o.rotation = r;
    // The test for an empty name matters: with no arrow in the level, both strings are empty and
    // every unnamed switch would otherwise match.
    if (isSwitch(p.kind) && level_.arrow == p.name && !p.name.empty()) {
        // The switch's tap area, with the tutorial arrow, stands over it and takes its taps; the
        // switch itself is its child "piece".
        Object piece = o;
        piece.name = "piece";
        // The child's position and rotation are relative to the tap area, which takes over the
        // place and the turn. Keeping them here as well would apply them twice.
        piece.x = piece.y = piece.z = 0;
        piece.rotation = 0;
        switchPath_[name] = name + "/piece/Railway_2x2_bifurc";
        Object area;
        area.prefab = "BifurcClicker";
        area.name = name;
        area.x = o.x, area.y = o.y, area.z = o.z;
        area.rotation = r;
        area.overrides =
            "{\"\": {\"BifurcClicker\": {\"showFlecha\": true, \"bifurcSript\": " + refTo(switchPath_[name]) +
            "}}}";
        area.tail = ", \"children\": [" + write(piece) + "]";
        objects_.push_back(write(area));
    } else {
        if (isSwitch(p.kind)) switchPath_[name] = name + "/Railway_2x2_bifurc";
        objects_.push_back(write(o));
    }
    // A lever given on the switch's own line can be written at once, since its switch is known.
    // Levers on lines of their own wait for checkReferences.
    if (p.hasLever) lever(p, own(name + "_lever", p), p.lever, p.level, name);
}

void Builder::crossing(const LevelPiece& p) {
    Object o;
    o.prefab = "Railway_1x1_cross";
    o.name = nameFor(p, p.cell.x, p.cell.z, 0);
    claim(p.cell.x, p.level, p.cell.z, p, o.name);
    o.x = 5.0 * p.cell.x, o.y = 11.0 * p.level, o.z = 5.0 * p.cell.z;
    objects_.push_back(write(o));
}

void Builder::ramp(const LevelPiece& p) {
    const Step s = stepOf(p.heading);
    Object o;
    o.prefab = "Railway_ramp";
    o.name = nameFor(p, p.cell.x, p.cell.z, 0);
    // Five cells along the heading, with the fourth claimed on both levels because the slope
    // passes between them there. From cell 2,0 at level 1 along heading 0 it takes cells 2 to 5 at
    // level 1, and 5 and 6 at level 0.
    for (int i = 0; i <= 4; ++i) {
        if (i <= 3) claim(p.cell.x + s.dx * i, p.level, p.cell.z + s.dz * i, p, o.name);
        if (i >= 3) claim(p.cell.x + s.dx * i, p.level - 1, p.cell.z + s.dz * i, p, o.name);
    }
    o.x = 5.0 * p.cell.x, o.y = 11.0 * p.level, o.z = 5.0 * p.cell.z;
    o.rotation = rotationOf(p.heading);
    objects_.push_back(write(o));
}

void Builder::light(const LevelPiece& p) {
    const std::string name = own(p.name, p);
    kindOf_[name] = "light";
    const Step s = stepOf(p.heading);
    // There is room for two straights, and the first is referred to in any case, so the count of a
    // light must be 1 or 2.
    std::string held[2];
    for (int i = 0; i < p.count; ++i) {
        const int x = p.cell.x + s.dx * i, z = p.cell.z + s.dz * i;
        Object o;
        o.prefab = "Railway_1x1";
        o.name = own(name + "_" + std::to_string(i + 1), p);
        claim(x, p.level, z, p, o.name);
        o.x = 5.0 * x, o.y = 11.0 * p.level, o.z = 5.0 * z;
        o.rotation = rotationOf(p.heading);
        objects_.push_back(write(o));
        held[i] = o.name;
    }
    // The post stands beside the first straight, on the right of a train running the heading.
    const int side = p.left ? -1 : 1;
    // Swapping the parts of the step gives the sideways direction. Along heading 0 from cell 4,2
    // the right-hand post stands at 4,1 and the left-hand one at 4,3.
    const int px = p.cell.x + side * s.dz, pz = p.cell.z - side * s.dx;
    // Whether the cell is free of rails is tested in checkTrains, when the track pieces of the
    // whole file have been claimed.
    posts_.push_back(
        {px, p.level, pz, p.line, name, p.left ? "" : "; write 'left' to put it on the other side"});
    Object post;
    post.prefab = "Semaforo";
    post.name = name;
    post.x = 5.0 * px, post.y = 11.0 * p.level, post.z = 5.0 * pz;
    std::string tramos = "\"tramo1\": " + refTo(held[0]);
    if (p.count == 2) tramos += ", \"tramo2\": " + refTo(held[1]);
    post.overrides =
        "{" +
        std::string(level_.arrow == name ? "\"\": {\"SemaforoClicker\": {\"showFlecha\": true}}, " : "") +
        "\"Traffic_light_01\": {\"Semaforo\": {" + tramos + "}}}";
    objects_.push_back(write(post));
    // The post rises well above the rails, so a point higher up is added to keep its top in the
    // picture.
    view_.push_back({5.0 * px, 11.0 * p.level + 12, 5.0 * pz});
}

// Writes a lever and ties it to the switch named by sw. It is called from block and from
// checkReferences, and both make the name unique with own beforehand.
void Builder::lever(const LevelPiece& p, const std::string& name, LevelCell cell, int level,
                    const std::string& sw) {
    Object o;
    o.prefab = "Agulles";
    o.name = name;
    o.x = 5.0 * cell.x, o.y = 11.0 * level, o.z = 5.0 * cell.z;
    o.overrides = "{\"\": {\"Agulles\": {\"bifurcacion\": " + refTo(sw) + "}}}";
    posts_.push_back({cell.x, level, cell.z, p.line, name, ""});
    objects_.push_back(write(o));
    view_.push_back({5.0 * cell.x, 11.0 * level + 6, 5.0 * cell.z});
}

void Builder::train(const LevelPiece& p) {
    static const std::map<std::string, std::string> prefabs{{"", "locomotive"},
                                                            {"steam", "locomotive"},
                                                            {"diesel", "locomotive_mod"},
                                                            {"highspeed", "locomotive_ave"},
                                                            {"future", "locomotive_fut"}};
    // at throws for a family that is not in the table, so the family must be one of these keys or
    // empty, which means steam.
    const std::string prefab = prefabs.at(p.family);
    const std::string colour = LevelFile::colourName(p.colour);
    const Step s = stepOf(p.heading);
    const double y = 11.0 * p.level + 4.4;
    // Vehicles need a different turn from track pieces: 90 minus the heading, brought into 0 to
    // 359. Heading 0 gives 90 and heading 180 gives -90, then 270.
    const std::string rotation = "[270, " + std::to_string(((90 - p.heading) % 360 + 360) % 360) + ", 0]";
    const std::string paint = "{\"\": {\"TrainMovement\": {\"color\": " + std::to_string(p.colour) + "}}}";
    // The engine's name tells it its departure sound, so it keeps its template's name.
    std::string name = prefab + "_" + colour;
    // The first red steam train would be locomotive_red and the next locomotive_red_2. The loop
    // looks for a free name, so two trains alike are no error, unlike two pieces given the same
    // name in the file.
    for (int n = 2; names_.count(name); ++n) name = prefab + "_" + colour + "_" + std::to_string(n);
    own(name, p);
    for (int i = 0; i <= p.wagons; ++i) {
        // Wagons trail behind the engine, 5.5 apart, against the heading. An engine at cell 4
        // along heading 0 has x = 20, and its wagons follow at 14.5 and 9.
        const double back = 5.5 * i;
        const double x = 5.0 * p.cell.x - s.dx * back, z = 5.0 * p.cell.z - s.dz * back;
        const std::string vehicle = i == 0 ? name : own(name + "_wagon_" + std::to_string(i), p);
        objects_.push_back("{\"prefab\": " + quoted(i == 0 ? prefab : "wagon") +
                           ", \"name\": " + quoted(vehicle) + ", \"position\": " + vec(x, y, z) +
                           ", \"rotation\": " + rotation + ", \"overrides\": " + paint + "}");
        vehicles_.push_back(
            {x, z, p.level, s, p.line,
             i == 0 ? "train " + colour : "train " + colour + "'s wagon " + std::to_string(i)});
        view_.push_back({x, y + 3, z});
    }
    trainColours_.insert(p.colour);
}

// Stations, banks and rocks: three straights along the heading from the cell a train enters by,
// under a building (a station's and a bank's on the far side of the track from the camera when the
// track runs along x, on its east side when it runs along z; the rocks on the last two cells).
void Builder::building(const LevelPiece& p) {
    const std::string name = own(p.name, p);
    kindOf_[name] = p.kind;
    const Step s = stepOf(p.heading);
    // The building brings its own track, so its three cells are claimed under its name, and a
    // straight laid on one of them is reported as a clash.
    for (int i = 0; i < 3; ++i) claim(p.cell.x + s.dx * i, p.level, p.cell.z + s.dz * i, p, name);
    Object o;
    o.prefab = p.kind == "station" ? "TrainstationPickup" : p.kind == "bank" ? "Bank" : "Rocks";
    o.name = name;
    // The piece is centred on the second of its three cells, one step on from the cell given in
    // the file.
    o.x = 5.0 * (p.cell.x + s.dx), o.y = 11.0 * p.level, o.z = 5.0 * (p.cell.z + s.dz);
    // Stations and banks have the same turn for both directions of travel, so a train along 180
    // sees the building on the same side of the map as one along 0. Rocks follow the heading,
    // because they cover the last two cells.
    o.rotation = p.kind == "rocks" ? rotationOf(p.heading) : s.dx != 0 ? 0 : 270;
    std::string fields;
    if (p.kind == "station") {
        // Trailing zeros are dropped, but the first number is kept even when it is 0. Passengers
        // 2, 0, 1, 0 are written as [2, 0, 1], and four zeros as [0].
        int last = 3;
        while (last > 0 && p.passengers[last] == 0) --last;
        fields = "\"num_passengers\": [";
        for (int k = 0; k <= last; ++k) fields += (k ? ", " : "") + std::to_string(p.passengers[k]);
        fields += "]";
    } else if (p.kind == "bank") {
        fields =
            "\"moneyLimit\": " + std::to_string(p.gold) + ", \"trainColor\": " + std::to_string(p.colour);
        bankColours_.insert(p.colour);
    }
    if (level_.arrow == name) fields += std::string(fields.empty() ? "" : ", ") + "\"showFlecha\": true";
    const char* component = p.kind == "station" ? "TrainstationPickup" : p.kind == "bank" ? "Bank" : "Rocks";
    if (!fields.empty()) o.overrides = "{\"\": {\"" + std::string(component) + "\": {" + fields + "}}}";
    objects_.push_back(write(o));
    view_.push_back({o.x, o.y + 12, o.z});
}

// A speed-up pad: two straights from the cell a train enters by.
void Builder::speedup(const LevelPiece& p) {
    const std::string name = own(p.name, p);
    kindOf_[name] = p.kind;
    const Step s = stepOf(p.heading);
    for (int i = 0; i < 2; ++i) claim(p.cell.x + s.dx * i, p.level, p.cell.z + s.dz * i, p, name);
    Object o;
    o.prefab = "Speedup";
    o.name = name;
    // The centre lies between the two cells, half a cell on from the first: from cell 3 along
    // heading 0, x is 17.5.
    o.x = 5.0 * p.cell.x + 2.5 * s.dx, o.y = 11.0 * p.level, o.z = 5.0 * p.cell.z + 2.5 * s.dz;
    o.rotation = rotationOf(p.heading);
    objects_.push_back(write(o));
}

// A portal stands over the track of its cell; a train that enters it comes out of its partner
// running the partner's heading.
void Builder::portal(const LevelPiece& p) {
    // No rail cell is claimed here, because the portal shares its cell with a track piece. The
    // object is written later, in checkReferences, when the partner's name can be looked up.
    const std::string name = own(p.name, p);
    kindOf_[name] = p.kind;
    portals_.push_back({&p, name});
    view_.push_back({5.0 * p.cell.x, 11.0 * p.level + 10, 5.0 * p.cell.z});
}

// A straight road two cells wide: block i covers the two by two cells from X,Z moved 2i cells
// along the heading.
void Builder::road(const LevelPiece& p) {
    const Step s = stepOf(p.heading);
    for (int i = 0; i < p.count; ++i) {
        // A block covers x to x + 1 and z to z + 1 whatever the heading, and just the step between
        // blocks follows it. From cell 4 along heading 180, the blocks begin at x of 4 and 2.
        const int x = p.cell.x + 2 * s.dx * i, z = p.cell.z + 2 * s.dz * i;
        Object o;
        o.prefab = "Road_01";
        o.name = nameFor(p, x, z, i);
        for (int dx = 0; dx < 2; ++dx)
            for (int dz = 0; dz < 2; ++dz) claimRoad(x + dx, z + dz, p, o.name);
        o.x = 5.0 * x + 2.5, o.y = 0, o.z = 5.0 * z + 2.5;
        o.rotation = rotationOf(p.heading);
        // Recorded for each block under its own name, so a road of several blocks is referred to
        // as name_1, name_2 and so on, and a barrier can be placed on any one of them.
        roadRotation_[o.name] = o.rotation;
        roadBlock_[{x, z}] = o.name;
        kindOf_[o.name] = "road";
        objects_.push_back(write(o));
    }
}

// A road curve, laid as its piece is: X,Z is the cell below and left of the corner it is placed on,
// H its own rotation (0 turns a road arriving from -x, along the line between rows Z - 1 and Z,
// north, along the line between columns X + 1 and X + 2).
void Builder::roadCurve(const LevelPiece& p) {
    // Cells covered at each quarter turn, relative to X,Z. Every row is the row before it turned
    // by 90 about the point where cells 0,0, 1,0, 0,1 and 1,1 meet: the cell 2,1 of the first row
    // becomes 1,-1 in the second.
    static const int cells[4][7][2] = {
        {{0, 0}, {1, 0}, {1, 1}, {0, -1}, {1, -1}, {2, 0}, {2, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {-1, 1}, {0, -1}, {1, -1}},
        {{0, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {-1, 1}, {-1, 0}},
        {{1, 1}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {0, 2}, {1, 2}},
    };
    Object o;
    o.prefab = "Road_curve";
    o.name = nameFor(p, p.cell.x, p.cell.z, 0);
    // The heading picks the row, so it has to be 0, 90, 180 or 270; other values would pick a
    // wrong row or run past the table.
    for (const auto& c : cells[p.heading / 90]) claimRoad(p.cell.x + c[0], p.cell.z + c[1], p, o.name);
    o.x = 5.0 * p.cell.x + 2.5, o.y = 0, o.z = 5.0 * p.cell.z + 2.5;
    o.rotation = p.heading;
    // A curve counts as a road that a barrier may hold, but it is not entered in roadBlock_, so a
    // barrier cannot stand on it.
    kindOf_[o.name] = "road";
    objects_.push_back(write(o));
}

// A level crossing's barriers stand on the road block whose first cell is X,Z, turned as that road
// is; they hold the cars on the roads they name.
void Builder::barrier(const LevelPiece& p) {
    const std::string name = own(p.name, p);
    kindOf_[name] = p.kind;
    // Put off until checkReferences, since the road under the barrier and the roads it holds may
    // come later in the file.
    barriers_.push_back(&p);
}

// Cars and cows: a car on the right-hand lane of the road block whose first cell is X,Z, driving H;
// a cow grazing on the ground of cell X,Z, looking along H.
void Builder::loose(const LevelPiece& p) {
    const Step s = stepOf(p.heading);
    std::string name =
        p.name.empty() ? p.kind + "_" + std::to_string(p.cell.x) + "_" + std::to_string(p.cell.z) : p.name;
    own(name, p);
    std::string line;
    if (p.kind == "car") {
        // Keep right: 2.2 from the middle line, to the right of the way it drives.
        const double x = 5.0 * p.cell.x + 2.5 + 2.2 * s.dz, z = 5.0 * p.cell.z + 2.5 - 2.2 * s.dx;
        cars_.push_back({&p, name});
        line = "{\"prefab\": \"Car\", \"name\": " + quoted(name) + ", \"position\": " + vec(x, 4.2439224, z) +
               ", \"rotation\": [270, " + std::to_string(((90 - p.heading) % 360 + 360) % 360) + ", 0]}";
        view_.push_back({x, 6, z});
    } else {
        const double x = 5.0 * p.cell.x, z = 5.0 * p.cell.z;
        line = "{\"prefab\": \"Cow\", \"name\": " + quoted(name) + ", \"position\": " + vec(x, 3.7, z) +
               ", \"rotation\": [0, " + std::to_string(((90 - p.heading) % 360 + 360) % 360) + ", 0]}";
        view_.push_back({x, 6, z});
    }
    objects_.push_back(line);
}

// Checks what depends on the finished rail map and colour sets. It has to follow checkReferences,
// which writes the levers with lines of their own and so adds the last entries to posts_.
void Builder::checkTrains() {
    for (const Vehicle& v : vehicles_) {
        // Both bogies, 1.5 either side of the vehicle's middle, must find a piece under them.
        for (double along : {-1.5, 1.5}) {
            const float x = static_cast<float>((v.x + v.step.dx * along) / 5);
            const float z = static_cast<float>((v.z + v.step.dz * along) / 5);
            // nearbyint takes halves to the even number in the default rounding mode. For a train
            // at cell 0 along heading 0, the second wagon has x = -11: its bogies are at -2.5 and
            // -1.9 cells and both find cell -2. std::round would ask for track at -3 instead.
            const int cx = static_cast<int>(std::nearbyint(x)), cz = static_cast<int>(std::nearbyint(z));
            if (!rail_.count({cx, v.level, cz})) {
                fail(v.line, v.what + " stands on no track: nothing at " + std::to_string(cx) + "," +
                                 std::to_string(cz) +
                                 (v.level ? " at level " + std::to_string(v.level) : ""));
                // One missing bogie is enough, so a vehicle wholly off the track gives a single
                // error.
                break;
            }
        }
    }
    for (const LevelPiece& p : level_.pieces) {
        if (p.kind == "destination" && !trainColours_.count(p.colour))
            fail(p.line,
                 std::string("destination colour ") + LevelFile::colourName(p.colour) + ": no train has it");
        // A train of colour 0 is let through without a destination, whereas a destination of any
        // colour needs a train of the same colour.
        if (p.kind == "train" && p.colour > 0 && !destinationColours_.count(p.colour))
            fail(p.line, std::string("the ") + LevelFile::colourName(p.colour) +
                             " train has no destination of its colour");
    }
    for (const Post& post : posts_)
        if (auto it = rail_.find({post.x, post.level, post.z}); it != rail_.end())
            fail(post.line, "'" + post.name + "' would stand on '" + it->second.second + "' at " +
                                std::to_string(post.x) + "," + std::to_string(post.z) + post.hint);
}

// Resolves the names that lines use for other pieces, then writes the objects that were waiting
// for them. Levers, portals and barriers get their objects here, while cars, banks and the
// tutorial arrow are just checked.
void Builder::checkReferences() {
    for (const auto& [p, sw] : levers_) {
        auto it = kindOf_.find(sw);
        if (it == kindOf_.end())
            fail(p->line, "lever '" + p->name + "': no piece is named '" + sw + "'");
        else if (!isSwitch(it->second))
            fail(p->line, "lever '" + p->name + "': '" + sw + "' is a " + it->second + ", not a switch");
        else
            lever(*p, own(p->name, *p), p->cell, p->level, sw);
    }
    for (const auto& [p, name] : portals_) {
        std::string fields;
        // A portal that names no partner is written without overrides. The partner must be a
        // portal, but it is not required to name this one in return.
        if (!p->ref.empty()) {
            auto it = kindOf_.find(p->ref);
            if (it == kindOf_.end())
                fail(p->line, "portal '" + name + "': no piece is named '" + p->ref + "'");
            else if (it->second != "portal")
                fail(p->line,
                     "portal '" + name + "': '" + p->ref + "' is a " + it->second + ", not a portal");
            else
                fields = "{\"\": {\"Portal\": {\"remote_portal\": " + refTo(p->ref) + "}}}";
        }
        Object o;
        o.prefab = "Portal";
        o.name = name;
        o.x = 5.0 * p->cell.x, o.y = 11.0 * p->level + 0.34212, o.z = 5.0 * p->cell.z;
        o.rotation = rotationOf(p->heading);
        o.overrides = fields;
        objects_.push_back(write(o));
        if (level_.arrow == name) {
            // A portal takes no taps and has no arrow of its own: a stand-alone arrow points at it,
            // with the level's tutorial text.
            const std::string text = level_.tutorial.empty() ? "TUTORIAL_PORTAL" : level_.tutorial;
            objects_.push_back(
                "{\"name\": " + quoted(name + "_arrow") +
                ", \"components\": [{\"type\": \"TutorialFlechaAlerta\", \"showFlecha\": true, "
                "\"target\": " +
                refTo(name) + ", \"alert_text\": " + quoted(text) + "}]}");
        }
    }
    for (const LevelPiece* p : barriers_) {
        auto block = roadBlock_.find({p->cell.x, p->cell.z});
        if (block == roadBlock_.end()) {
            fail(p->line, "barrier '" + p->name + "': no straight road has its first cell at " +
                              std::to_string(p->cell.x) + "," + std::to_string(p->cell.z));
            continue;
        }
        std::string held;
        // The number after tramo follows the place in the barrier's list, counted from 1, so the
        // first road is tramo1.
        for (std::size_t i = 0; i < p->refs.size(); ++i) {
            auto it = kindOf_.find(p->refs[i]);
            if (it == kindOf_.end() || it->second != "road") {
                fail(p->line, "barrier '" + p->name + "': '" + p->refs[i] + "' is not a road");
                continue;
            }
            held += (held.empty() ? "" : ", ") + std::string("\"tramo") + std::to_string(i + 1) +
                    "\": " + refTo(p->refs[i]);
        }
        Object o;
        o.prefab = "Barrier";
        o.name = p->name;
        o.x = 5.0 * p->cell.x + 2.5, o.y = 0, o.z = 5.0 * p->cell.z + 2.5;
        // The barrier's own road runs along its x: turned as its road is, modulo a half turn.
        o.rotation = (roadRotation_[block->second] + 180) % 180 == 90 ? 90 : 0;
        if (!held.empty()) o.overrides = "{\"\": {\"Barrier\": {" + held + "}}}";
        objects_.push_back(write(o));
    }
    for (const auto& [p, name] : cars_) {
        const int bx = p->cell.x, bz = p->cell.z;
        bool onRoad = false;
        // Finding a road on any one of the four cells is enough, and the roads need not belong to
        // the same block.
        for (int dx = 0; dx < 2; ++dx)
            for (int dz = 0; dz < 2; ++dz) onRoad = onRoad || road_.count({bx + dx, bz + dz});
        if (!onRoad) fail(p->line, "car '" + name + "' stands on no road");
    }
    for (const LevelPiece& p : level_.pieces)
        if (p.kind == "bank" && !trainColours_.count(p.colour))
            fail(p.line, std::string("bank colour ") + LevelFile::colourName(p.colour) + ": no train has it");
    if (!level_.arrow.empty()) {
        // The arrow's own flag is written by the method of each kind, by comparing names. This
        // check reports an arrow that none of them would have shown.
        auto it = kindOf_.find(level_.arrow);
        if (it == kindOf_.end())
            fail(level_.arrowLine,
                 "the tutorial arrow points at '" + level_.arrow + "', and no piece has that name");
        else if (!isSwitch(it->second) && it->second != "light" && it->second != "rocks" &&
                 it->second != "station" && it->second != "bank" && it->second != "portal")
            fail(level_.arrowLine, "the tutorial arrow cannot point at a " + it->second +
                                       " (a switch, light, rocks, station, bank or portal)");
    }
}

// Writes the camera object, which also carries the level controller with its goals. A camera set
// in the level file is used as it stands; otherwise the position is worked out from view_.
std::string Builder::camera() {
    LevelCamera::Point eye{level_.cameraX, level_.cameraY, level_.cameraZ};
    const double pitch = level_.manualCamera ? level_.cameraPitch : LevelCamera::PITCH;
    // frame needs at least one point, so it is skipped when nothing was recorded. With a tutorial
    // text the lower limit moves up from 0.95 to 0.78 of the screen height, which leaves room for
    // the text box.
    if (!level_.manualCamera && !view_.empty())
        eye = LevelCamera::frame(view_, pitch,
                                 level_.tutorial.empty() ? LevelCamera::BOTTOM : LevelCamera::ABOVE_TUTORIAL);
    std::string controller =
        "{\"type\": \"WorldUpdater\", \"minClicks\": " + std::to_string(level_.minClicks);
    if (!level_.name.empty()) controller += ", \"levelName\": " + quoted(level_.name);
    if (!level_.tutorial.empty()) controller += ", \"tutorial\": " + quoted(level_.tutorial);
    // Goals that are zero are left out of the scene; passenger goals are written as all four
    // numbers as soon as one of them is not zero.
    if (level_.numTNT) controller += ", \"numTNT\": " + std::to_string(level_.numTNT);
    if (level_.targetMoney) controller += ", \"targetMoney\": " + std::to_string(level_.targetMoney);
    const auto& t = level_.targetPassengers;
    if (t[0] || t[1] || t[2] || t[3])
        controller += ", \"targetPassengers\": [" + std::to_string(t[0]) + ", " + std::to_string(t[1]) +
                      ", " + std::to_string(t[2]) + ", " + std::to_string(t[3]) + "]";
    controller += "}";
    return "{\"name\": \"Main Camera\", \"tag\": \"MainCamera\", \"position\": " + vec(eye.x, eye.y, eye.z) +
           ", \"rotation\": [" + num(pitch) +
           ", 0, 0], \"components\": [{\"type\": \"Camera\"}, {\"type\": \"AudioListener\"}, {\"type\": "
           "\"AudioSource\", \"volume\": 0.3}, " +
           controller + "]}";
}

std::string Builder::build() {
    for (const LevelPiece& p : level_.pieces) {
        if (p.kind == "straight" || p.kind == "destination" || p.kind == "deadend")
            straights(p);
        else if (p.kind == "curve" || isSwitch(p.kind))
            block(p);
        else if (p.kind == "crossing")
            crossing(p);
        else if (p.kind == "ramp")
            ramp(p);
        else if (p.kind == "light")
            light(p);
        else if (p.kind == "lever")
            levers_.push_back({&p, p.ref});
        else if (p.kind == "train")
            train(p);
        else if (p.kind == "station" || p.kind == "bank" || p.kind == "rocks")
            building(p);
        else if (p.kind == "speedup")
            speedup(p);
        else if (p.kind == "portal")
            portal(p);
        else if (p.kind == "road")
            road(p);
        else if (p.kind == "roadcurve")
            roadCurve(p);
        else if (p.kind == "barrier")
            barrier(p);
        else
            loose(p);  // car, cow
    }
    // The order matters: both checks need the maps filled by the loop above, and checkReferences
    // also adds lever posts for checkTrains and lever points for the camera.
    checkReferences();
    checkTrains();
    if (level_.pieces.empty()) errors_.push_back(path_ + ": a level needs at least one piece");
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (std::size_t i = 0; i < view_.size(); ++i) {
        const LevelCamera::Point& q = view_[i];
        // The first point sets all four bounds. Starting from the zeros alone would stretch the
        // area to the origin for a level lying wholly on one side of it.
        if (i == 0 || q.x < minX) minX = q.x;
        if (i == 0 || q.x > maxX) maxX = q.x;
        if (i == 0 || q.z < minZ) minZ = q.z;
        if (i == 0 || q.z > maxZ) maxZ = q.z;
    }
    // The middle is rounded to the nearest half unit: 2.85 doubles to 5.7, rounds to 6 and gives
    // 3.
    const double cx = std::round((minX + maxX) / 2 * 2) / 2, cz = std::round((minZ + maxZ) / 2 * 2) / 2;
    // A square twice as wide as the longer side of the level, plus 200: a level 60 by 40 gets a
    // ground of 320. With no points at all it is 200.
    const double ground = std::max(maxX - minX, maxZ - minZ) * 2 + 200;
    std::string board = "{\"type\": \"Diorama\"";
    if (!level_.boardStyle.empty()) board += ", \"style\": " + quoted(level_.boardStyle);
    // Negative scenery and seed values are not written, whereas 0 is a real value and is.
    if (level_.boardScenery >= 0) board += ", \"scenery\": " + num(level_.boardScenery);
    if (level_.boardSeed >= 0) board += ", \"seed\": " + std::to_string(level_.boardSeed);
    board += "}";
    std::string out;
    out +=
        "// Made from the level file " + path_ + ": change that file, not this one.\n{\n  \"objects\": [\n";
    out += "    " + camera() + ",\n";
    out += "    {\"name\": \"diorama\", \"position\": " + vec(cx, 3.7, cz) + ", \"components\": [" + board +
           "]},\n";
    // The collider is one unit thick with its centre half a unit down, so its upper face lies
    // exactly at the height of the ground object.
    out += "    {\"name\": \"ground\", \"position\": " + vec(cx, 3.7, cz) +
           ", \"scale\": " + vec(ground, 1, ground) +
           ", \"components\": [{\"type\": \"MeshRenderer\", \"visible\": false, \"mesh\": \"plane\", "
           "\"material\": "
           "{\"colors\": {\"_Color\": \"#6c9a4b\"}}}, {\"type\": \"BoxCollider\", \"center\": [0, -0.5, 0], "
           "\"size\": [1, 1, 1]}]}";
    // The separator goes before each object, after the ground that is always there, so no comma is
    // left dangling behind the last one.
    for (const std::string& o : objects_) out += ",\n    " + o;
    out += "\n  ]\n}\n";
    return out;
}

}  // namespace

LevelCompiler LevelCompiler::compile(std::string_view text, const std::string& path) {
    LevelCompiler result;
    const LevelFile level = LevelFile::parse(text);
    for (const LevelError& e : level.errors)
        result.errors.push_back(path + ":" + std::to_string(e.line) + ": " + e.text);
    // Builder relies on a level that parsed without errors, so parse errors are returned by
    // themselves and placement errors appear once those are gone.
    if (!result.errors.empty()) return result;
    // The builder adds to result.errors directly, so the list is complete when build returns.
    Builder builder(level, result.errors, path);
    std::string scene = builder.build();
    // Errors were added in the order of the checks, so they are put in line order for the reader.
    // The stable sort keeps errors of the same line in the order they were found.
    std::stable_sort(result.errors.begin(), result.errors.end(),
                     [&](const std::string& a, const std::string& b) {
                         auto lineOf = [&](const std::string& e) {
                             // The number starts after the path and its colon. A message without a
                             // line number, such as the one for an empty level, reads as 0 and
                             // comes first; min keeps the start inside the string.
                             const std::size_t at = path.size() + 1;
                             return std::atoi(e.c_str() + std::min(at, e.size()));
                         };
                         return lineOf(a) < lineOf(b);
                     });
    // The scene is handed over when there are no errors at all. A text built alongside errors may
    // lack objects, so it is dropped.
    if (result.errors.empty()) {
        result.ok = true;
        result.scene = std::move(scene);
    }
    return result;
}
