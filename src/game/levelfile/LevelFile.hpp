#pragma once
// A level as a designer writes it (assets/levels/NAME.level): one piece, train or setting a line, in
// grid cells and headings instead of world coordinates. See docs/levels.md for the words.
//
// Cells are the play grid's 5-unit cells (cell X,Z is centred on world x = 5X, z = 5Z); a heading is
// the way a train travels, in degrees counter-clockwise from +x: 0 east (+x), 90 north (+z), 180
// west, 270 south; levels are height levels of 11 units. Every piece is given by the cell a train
// enters it from and its heading there, so a line of track reads in the order a train runs it.
//
// parse() reads the words and numbers of every line; what needs the whole level (overlapping cells,
// references, colours, trains on track) is checked when the level is laid out (LevelCompiler).
// Errors carry the line they are about.

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct LevelCell {
    int x = 0, z = 0;
};

struct LevelError {
    int line = 0;
    std::string text;
};

struct LevelPiece {
    std::string kind;  // the line's first word: straight, curve, switch1, destination, ...
    int line = 0;
    std::string name;  // object name in the scene ("" until given or generated)
    LevelCell cell;
    int heading = 0;
    int level = 0;
    int count = 1;                              // xN: pieces in a row along the heading
    bool right = false;                         // curve, road curve: turns right (else left)
    bool left = false;                          // light: its post on the left of the track (else the right)
    int colour = 0;                             // destination, bank: train colour
    std::string ref;                            // lever: its switch; portal: its partner; barrier: first road
    std::vector<std::string> refs;              // barrier: the roads it holds
    std::array<int, 4> passengers{0, 0, 0, 0};  // station: waiting, by colour
    int gold = 300;                             // bank: gold it holds
    std::string family;                         // train: locomotive template
    int wagons = 0;                             // train
    bool hasLever = false;                      // switch: a lever beside it
    LevelCell lever;
    std::string board;  // board: its settings as written, for the scene
};

struct LevelFile {
    std::string name;  // locale key of the level's own name
    int nameLine = 0;
    int minClicks = 0, numTNT = 0, targetMoney = 0;
    std::array<int, 4> targetPassengers{0, 0, 0, 0};
    std::string tutorial, arrow;  // locale key; name of the piece the tutorial arrow points at
    int arrowLine = 0, tutorialLine = 0;
    bool manualCamera = false;
    double cameraX = 0, cameraY = 0, cameraZ = 0, cameraPitch = 55;
    std::string boardStyle;
    double boardScenery = -1;
    int boardSeed = -1;
    std::vector<LevelPiece> pieces;  // trains included (kind "train"), in the order of the file
    std::vector<LevelError> errors;

    static LevelFile parse(std::string_view text);

    // Colour index of a colour word (red 1, blue 2, yellow 3, green 4, none 0), -1 for another word.
    static int colourIndex(std::string_view word);
    static const char* colourName(int index);
};
