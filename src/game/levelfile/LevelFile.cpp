/*
 * Reads the text of a level line by line, splits each line into words and turns it either into a
 * setting of the level or into one piece. The word-splitting and checking helpers come first, then
 * a table giving the arguments and options of each piece word; parse() handles settings in
 * branches of their own and drives all pieces through that table. Mistakes are gathered as errors
 * with their line number while reading goes on, so one pass reports faults on many lines. Nothing
 * here compares one piece with another.
 */
#include "game/levelfile/LevelFile.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <sstream>

namespace {

// Splits on whitespace of any kind, so indentation, tabs and the carriage return of a CRLF line
// end vanish, and a blank line gives an empty list.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Accepts the text only if from_chars consumes all of it. The plus sign is dropped by hand because
// from_chars does not take one. A value too large for int returns false and leaves `out` alone,
// but "3x" returns false after storing 3, so `out` means nothing after a failure.
bool toInt(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// std::stod throws when there is no number or it is out of range, and stops quietly at trailing
// text; comparing `used` with the length catches the latter: "1.5m" uses 3 of 4 characters and is
// refused.
bool toDouble(std::string_view text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(std::string(text), &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// An empty word is not a name. The cast to unsigned char is needed because isalnum is undefined
// for negative values, which bytes beyond ASCII have where char is signed.
bool isName(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// The shape of each piece line: the positional arguments after the word, in order, and the options
// it takes. N name, C cell, H heading, K colour, T turn (left or right), S another piece's name.
struct Shape {
    // One letter per required argument; parse() walks the string and the words side by side, so
    // the order of the letters is the order on the line.
    std::string positional;
    std::set<std::string> options;
};

// The table is built on the first call and lives for the rest of the program, so parse() can keep
// an iterator into it. A new positional letter also needs an entry in parse()'s `what` map, whose
// at() throws for an unknown letter, and a branch that reads it.
const std::map<std::string, Shape, std::less<>>& shapes() {
    static const std::map<std::string, Shape, std::less<>> table{
        {"straight", {"CH", {"x", "level", "name"}}},
        {"curve", {"CHT", {"level", "name"}}},
        {"switch1", {"NCH", {"level", "lever"}}},
        {"switch2", {"NCH", {"level", "lever"}}},
        {"switch3", {"NCH", {"level", "lever"}}},
        {"crossing", {"C", {"level", "name"}}},
        {"ramp", {"CH", {"level", "name"}}},
        {"destination", {"CHK", {"x", "level", "name"}}},
        {"deadend", {"CH", {"x", "level", "name"}}},
        {"light", {"NCH", {"x", "level", "left"}}},
        {"lever", {"NCS", {"level"}}},
        {"train", {"KCH", {"wagons", "family", "level"}}},
        {"station", {"NCH", {"level", "passengers"}}},
        {"bank", {"NCHK", {"level", "gold"}}},
        {"rocks", {"NCH", {"level"}}},
        {"speedup", {"NCH", {"level"}}},
        {"portal", {"NCH", {"to", "level"}}},
        {"road", {"CH", {"x", "name"}}},
        {"roadcurve", {"CH", {"name"}}},
        {"barrier", {"NC", {"holds"}}},
        {"car", {"CH", {"name"}}},
        {"cow", {"CH", {"name"}}},
    };
    return table;
}

}  // namespace

// The position in the list is the index, so the order must match the one in colourName(). Callers
// storing counts by colour use index - 1, which is why they first turn away anything below 1: both
// "none" (0) and an unknown word (-1).
int LevelFile::colourIndex(std::string_view word) {
    static const char* names[] = {"none", "red", "blue", "yellow", "green"};
    for (int i = 0; i < 5; ++i)
        if (word == names[i]) return i;
    return -1;
}

// An index outside 0 to 4 gives "?" rather than reading past the array.
const char* LevelFile::colourName(int index) {
    static const char* names[] = {"none", "red", "blue", "yellow", "green"};
    return index >= 0 && index < 5 ? names[index] : "?";
}

// A piece line with an error adds no piece, but a setting may keep its value despite the error:
// "numTNT -5" reports a fault and still stores -5. The result is therefore meaningful only when
// `errors` is empty.
LevelFile LevelFile::parse(std::string_view text) {
    LevelFile level;
    int lineNumber = 0;
    std::set<std::string> settingsSeen;
    std::size_t at = 0;
    // `at` ends one past the size, because a last line without a newline takes the size as its
    // end. With `<=`, an empty text or a final newline gives one more empty line, which is skipped
    // below. Blank and comment lines still count, which keeps the line numbers true to the file.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        const int ln = lineNumber;
        // Only records the message; each caller decides whether to give up the line or read on.
        auto fail = [&](const std::string& message) { level.errors.push_back({ln, message}); };
        const std::string& word = w[0];

        // Settings of the level.
        auto number = [&](std::size_t i, int& out, const char* what) {
            // The comma expression lets one return statement both record the error and yield
            // false.
            if (i >= w.size()) return fail(std::string("'") + word + "' needs " + what), false;
            if (!toInt(w[i], out)) return fail("'" + w[i] + "' is not a whole number (" + what + ")"), false;
            return true;
        };
        auto once = [&]() {
            // The word is noted before its values are checked, so a malformed setting still counts
            // as given and a second one is reported as a repeat.
            if (!settingsSeen.insert(word).second) return fail("'" + word + "' is given twice"), false;
            return true;
        };
        if (word == "name") {
            if (!once()) continue;
            if (w.size() != 2 || !isName(w[1])) {
                fail("'name' takes one locale key");
                continue;
            }
            level.name = w[1];
            level.nameLine = ln;
            continue;
        }
        if (word == "minClicks" || word == "numTNT" || word == "targetMoney") {
            if (!once()) continue;
            int value = 0;
            if (!number(1, value, "a count")) continue;
            if (w.size() > 2) fail("'" + word + "' takes one number");
            if (value < 0) fail("'" + word + "' cannot be negative");
            (word == "minClicks" ? level.minClicks
             : word == "numTNT"  ? level.numTNT
                                 : level.targetMoney) = value;
            continue;
        }
        if (word == "targetPassengers") {
            if (!once()) continue;
            // The setting's word plus whole pairs makes an odd number of words: "targetPassengers
            // red 3 blue 2" has five.
            if (w.size() < 3 || w.size() % 2 == 0) {
                fail("'targetPassengers' takes colour and count pairs: targetPassengers red 3 blue 2");
                continue;
            }
            for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
                const int colour = colourIndex(w[i]);
                int count = 0;
                // A bad pair is reported and the loop goes on to the next, so several can be
                // reported for one line.
                if (colour < 1)
                    fail("'" + w[i] + "' is not a train colour (red, blue, yellow, green)");
                else if (number(i + 1, count, "a passenger count"))
                    level.targetPassengers[colour - 1] = count;
            }
            continue;
        }
        if (word == "tutorial") {
            if (!once()) continue;
            if (w.size() < 2 || !isName(w[1])) {
                fail("'tutorial' takes a locale key, then optionally: arrow PIECE");
                continue;
            }
            level.tutorial = w[1];
            level.tutorialLine = ln;
            // Two shapes are accepted: the key alone (two words), or the key, "arrow" and a piece
            // name (four words). The key is kept even if what follows is wrong.
            if (w.size() == 4 && w[2] == "arrow" && isName(w[3])) {
                level.arrow = w[3];
                level.arrowLine = ln;
            } else if (w.size() != 2) {
                fail("after the tutorial's key only 'arrow PIECE' may follow");
            }
            continue;
        }
        if (word == "camera") {
            if (!once()) continue;
            // "auto" leaves manualCamera false, so the position fields keep their defaults.
            if (w.size() == 2 && w[1] == "auto") continue;
            std::vector<double> v;
            bool ok = w.size() == 3 || w.size() == 2;
            if (ok) {
                std::string spec = w[1];
                std::replace(spec.begin(), spec.end(), ',', ' ');
                std::istringstream in(spec);
                for (std::string part; in >> part;) {
                    double d = 0;
                    if (!toDouble(part, d)) ok = false;
                    v.push_back(d);
                }
                // Turning commas into spaces hides stray ones, so they are counted in the original
                // word as well: "1,2,3," yields three numbers but has three commas and is refused.
                ok = ok && v.size() == 3 && std::count(w[1].begin(), w[1].end(), ',') == 2;
            }
            // The tilt used when only a position is given; the same default as cameraPitch.
            double pitch = 55;
            if (ok && w.size() == 3) ok = toDouble(w[2], pitch);
            if (!ok) {
                fail("'camera' takes 'auto', or a world position X,Y,Z and a downward tilt in degrees");
                continue;
            }
            level.manualCamera = true;
            level.cameraX = v[0], level.cameraY = v[1], level.cameraZ = v[2], level.cameraPitch = pitch;
            continue;
        }
        if (word == "board") {
            if (!once()) continue;
            // Settings come as key and value pairs in any order. A wrong value or unknown key is
            // reported and the next pair still read; only a key without a value ends the loop.
            for (std::size_t i = 1; i < w.size(); i += 2) {
                if (i + 1 >= w.size()) {
                    fail("'" + w[i] + "' needs a value");
                    break;
                }
                if (w[i] == "style") {
                    if (w[i + 1] != "industrial" && w[i + 1] != "farwest" && w[i + 1] != "modern" &&
                        w[i + 1] != "future")
                        fail("board style '" + w[i + 1] + "': industrial, farwest, modern or future");
                    level.boardStyle = w[i + 1];
                } else if (w[i] == "scenery") {
                    if (!toDouble(w[i + 1], level.boardScenery) || level.boardScenery < 0 ||
                        level.boardScenery > 1)
                        fail("board scenery '" + w[i + 1] + "': a share from 0 to 1");
                } else if (w[i] == "seed") {
                    if (!toInt(w[i + 1], level.boardSeed))
                        fail("board seed '" + w[i + 1] + "': a whole number");
                } else {
                    fail("unknown board setting '" + w[i] + "' (style, scenery, seed)");
                }
            }
            continue;
        }

        // Pieces and trains.
        const auto shape = shapes().find(word);
        if (shape == shapes().end()) {
            fail("unknown word '" + word + "'");
            continue;
        }
        LevelPiece piece;
        piece.kind = word;
        piece.line = ln;
        // Set before the options are read, so a "level" option on the line replaces it.
        if (word == "ramp") piece.level = 1;
        const std::string& positional = shape->second.positional;
        std::size_t i = 1;
        bool ok = true;
        // A missing argument ends the loop, but a malformed one only clears `ok`, so further
        // mistakes among the arguments are reported too. When it completes, `i` stands at the
        // first option.
        for (char slot : positional) {
            if (i >= w.size()) {
                static const std::map<char, const char*> what{
                    {'N', "a name"},   {'C', "a cell X,Z"},    {'H', "a heading"},
                    {'K', "a colour"}, {'T', "left or right"}, {'S', "a switch's name"}};
                fail("'" + word + "' needs " + what.at(slot));
                ok = false;
                break;
            }
            const std::string& arg = w[i++];
            if (slot == 'N' || slot == 'S') {
                if (!isName(arg)) {
                    fail("'" + arg + "' is not a name (letters, digits, '_' and '-')");
                    ok = false;
                } else if (slot == 'N') {
                    piece.name = arg;
                } else {
                    piece.ref = arg;
                }
            } else if (slot == 'C') {
                const std::size_t comma = arg.find(',');
                if (comma == std::string::npos ||
                    !toInt(std::string_view(arg).substr(0, comma), piece.cell.x) ||
                    !toInt(std::string_view(arg).substr(comma + 1), piece.cell.z)) {
                    fail("'" + arg + "' is not a cell X,Z");
                    ok = false;
                }
            } else if (slot == 'H') {
                // The range test is needed beside the remainder: -90 and 360 both divide evenly by
                // 90 but are refused.
                if (!toInt(arg, piece.heading) || piece.heading % 90 != 0 || piece.heading < 0 ||
                    piece.heading >= 360) {
                    fail("heading '" + arg + "': 0, 90, 180 or 270");
                    ok = false;
                }
            } else if (slot == 'K') {
                piece.colour = colourIndex(arg);
                const bool noneAllowed = word == "train";
                // Only a train may be "none" (index 0), so its lowest index is 0 and that of the
                // other kinds 1; an unknown word gives -1 and fails either way.
                if (piece.colour < (noneAllowed ? 0 : 1)) {
                    fail("'" + arg + "' is not a train colour (red, blue, yellow, green" +
                         std::string(noneAllowed ? ", none" : "") + ")");
                    ok = false;
                }
            } else if (slot == 'T') {
                if (arg != "left" && arg != "right") {
                    fail("'" + arg + "': a curve turns left or right");
                    ok = false;
                }
                piece.right = arg == "right";
            }
        }
        // With the arguments in doubt the options are not read, which avoids follow-on errors.
        if (!ok) continue;
        std::set<std::string> given;
        while (i < w.size()) {
            const std::string option = w[i];
            std::string key = option, inlineValue;
            // Lets the count be written against its letter: "x3" becomes key "x" with the value
            // "3" held in inlineValue, while "x 3" takes its value from the next word. The digit
            // test keeps other words beginning with x whole.
            if (option.size() > 1 && option[0] == 'x' &&
                std::isdigit(static_cast<unsigned char>(option[1]))) {
                key = "x";
                inlineValue = option.substr(1);
            }
            if (!shape->second.options.count(key)) {
                fail("'" + word + "' takes no '" + option + "'");
                ok = false;
                break;
            }
            // The key is compared, not the word as written, so "x2 x3" counts as a repeat.
            if (!given.insert(key).second) {
                fail("'" + key + "' is given twice");
                ok = false;
                break;
            }
            ++i;
            if (key == "left") {
                piece.left = true;
                continue;
            }
            // Gives the option's value and moves `i` past it, unless it was written inline and
            // there is no word to pass. At the end of the line it clears `ok` and returns an empty
            // string, so callers test `ok` before judging the value and no second error appears.
            auto value = [&]() -> std::string {
                if (!inlineValue.empty()) return inlineValue;
                if (i >= w.size()) {
                    fail("'" + key + "' needs a value");
                    ok = false;
                    return {};
                }
                return w[i++];
            };
            // Reads a whole number no smaller than `low`: 1 for a row of pieces or gold, 0 for
            // wagons.
            auto count = [&](int& out, int low) {
                const std::string v = value();
                if (!ok) return;
                if (!toInt(v, out) || out < low) {
                    fail("'" + key + " " + v + "': a whole number of at least " + std::to_string(low));
                    ok = false;
                }
            };
            if (key == "x") {
                count(piece.count, 1);
            } else if (key == "level") {
                const std::string v = value();
                if (ok && !toInt(v, piece.level)) {
                    fail("'level " + v + "': a whole number");
                    ok = false;
                }
            } else if (key == "name" || key == "to") {
                const std::string v = value();
                if (ok && !isName(v)) {
                    fail("'" + v + "' is not a name (letters, digits, '_' and '-')");
                    ok = false;
                }
                (key == "name" ? piece.name : piece.ref) = v;
            } else if (key == "wagons") {
                count(piece.wagons, 0);
            } else if (key == "gold") {
                count(piece.gold, 1);
            } else if (key == "family") {
                piece.family = value();
                if (ok && piece.family != "steam" && piece.family != "diesel" &&
                    piece.family != "highspeed" && piece.family != "future") {
                    fail("family '" + piece.family + "': steam, diesel, highspeed or future");
                    ok = false;
                }
            } else if (key == "lever") {
                const std::string v = value();
                const std::size_t comma = v.find(',');
                // `ok` is tested first so that a missing value is not reported again as a bad
                // cell; the npos test must come before the substr calls, which split at the comma.
                if (ok && (comma == std::string::npos ||
                           !toInt(std::string_view(v).substr(0, comma), piece.lever.x) ||
                           !toInt(std::string_view(v).substr(comma + 1), piece.lever.z))) {
                    fail("'lever " + v + "': the lever's cell X,Z");
                    ok = false;
                }
                piece.hasLever = true;
            } else if (key == "passengers") {
                // colour count pairs up to the end of the line
                bool any = false;
                while (ok && i + 1 < w.size() + 1 && i < w.size()) {
                    const int colour = colourIndex(w[i]);
                    // A word that is no train colour ends the pairs and is left for the outer
                    // loop, so "passengers red 2 level 1" goes on to read "level" as an option.
                    if (colour < 1) break;
                    int n = 0;
                    if (i + 1 >= w.size() || !toInt(w[i + 1], n) || n < 0 || n > 3) {
                        fail("passengers " + w[i] + ": a count from 0 to 3");
                        ok = false;
                        break;
                    }
                    piece.passengers[colour - 1] = n;
                    any = true;
                    i += 2;
                }
                // Catches "passengers" with no pair after it, at the end of the line or before
                // another option.
                if (ok && !any) {
                    fail("'passengers' takes colour and count pairs: passengers red 2 blue 1");
                    ok = false;
                }
            } else if (key == "holds") {
                // The names run until the line ends or a word is no name or is itself an option of
                // this kind, so a road called "holds" cannot be listed. "holds r1 r2" fills refs
                // with r1 and r2.
                while (i < w.size() && isName(w[i]) && !shape->second.options.count(w[i]))
                    piece.refs.push_back(w[i++]);
                if (piece.refs.empty() || piece.refs.size() > 3) {
                    fail("'holds' takes the names of one to three roads");
                    ok = false;
                }
            }
            // Stops at the first bad option, as it is no longer certain which of the remaining
            // words are options and which are values.
            if (!ok) break;
        }
        if (!ok) continue;
        // The table can only say that a light takes "x"; its upper limit is kept here, once the
        // options are read.
        if (word == "light" && piece.count > 2) {
            fail("a light holds one or two straights (x2 at most)");
            continue;
        }
        level.pieces.push_back(std::move(piece));
    }
    return level;
}
