#pragma once
// The text form of a stored map, one building a line:
//     x,z,Type,heading,name,level=data
// e.g. "3,5,Track,0,trackObject,1=0101" for a track on tile (3, 5) with the connection code 0101.
// Reading it is kept apart from the scene objects so that the maker, the export and the fuzzer
// read maps the same way. Blank lines are skipped; a line that cannot be read is reported with its
// number and left out, so one damaged line never loses the rest of a map.

#include <string>
#include <string_view>
#include <vector>

struct MapLine {
    int line = 0;  // 1-based, in the text
    int x = 0, z = 0;
    std::string type;  // "Track", "Station", ...
    std::string name;
    int level = 0;
    std::string data;  // after "=": a track's connection code
    std::string text;  // the whole line, as `Building::loadData` reads it
};

struct MapText {
    std::vector<MapLine> lines;       // the lines that could be read, in order
    std::vector<std::string> errors;  // "line N: what is wrong"

    static MapText parse(std::string_view text);
    // A track code: four characters, each "0" or "1".
    static bool isTrackCode(std::string_view code);
};
