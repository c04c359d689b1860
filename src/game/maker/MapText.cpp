/*
 * Turns map text into building records one line at a time and collects a message for each line it
 * rejects. A line passes its gates in a fixed order: an equals sign, at least six comma-separated
 * fields, whole numbers for the tile, then one for the level. The record is added only after the
 * last gate, so a half-filled one never reaches the result. The split pieces are views into the
 * caller's text, and whatever is kept is copied into strings.
 */
#include "game/maker/MapText.hpp"

#include <charconv>

namespace {

// Empty pieces are kept, so there is one piece more than there are separators: "a,,b" gives three
// and an empty text gives one.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The number must fill the whole field: "12a" stops short of the end and " 5" does not start as a
// number, so both are refused, as is a value too large for an int. "-3" is accepted.
bool integer(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

bool MapText::isTrackCode(std::string_view code) {
    if (code.size() != 4) return false;
    for (char c : code)
        if (c != '0' && c != '1') return false;
    return true;
}

MapText MapText::parse(std::string_view text) {
    MapText map;
    int number = 0;
    for (std::string_view line : split(text, '\n')) {
        ++number;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // line ends of other systems
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const auto fail = [&](const std::string& what) {
            map.errors.push_back("line " + std::to_string(number) + ": " + what);
        };
        // The first equals sign divides the line, so the data may hold more of them but the name
        // cannot hold one.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            fail("no '=' between the building and its data");
            continue;
        }
        const std::vector<std::string_view> fields = split(line.substr(0, equals), ',');
        if (fields.size() < 6) {
            fail("expected x,z,type,heading,name,level before '=', found " + std::to_string(fields.size()) +
                 " fields");
            continue;
        }
        MapLine read;
        read.line = number;
        if (!integer(fields[0], read.x) || !integer(fields[1], read.z)) {
            fail("the tile '" + std::string(fields[0]) + "," + std::string(fields[1]) +
                 "' is not two whole numbers");
            continue;
        }
        // The name may itself hold commas: the level is the last field.
        if (!integer(fields.back(), read.level)) {
            fail("the level '" + std::string(fields.back()) + "' is not a whole number");
            continue;
        }
        read.type = std::string(fields[2]);
        std::string name;
        // For "3,5,Track,0,a,b,1" fields 4 and 5 are joined again as "a,b", and field 6 stays out
        // as the level.
        for (std::size_t i = 4; i + 1 < fields.size(); ++i)
            name += (i > 4 ? "," : "") + std::string(fields[i]);
        read.name = std::move(name);
        read.data = std::string(line.substr(equals + 1));
        // The heading, field 3, gets no member of its own and survives only in this copy.
        read.text = std::string(line);
        map.lines.push_back(std::move(read));
    }
    return map;
}
