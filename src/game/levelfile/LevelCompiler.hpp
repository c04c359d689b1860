#pragma once
// Turns a level file (LevelFile) into the text of an engine scene: the camera with the level
// controller and its targets, the toy board, the ground that catches what derails, and every piece
// and train laid at its world position. Pieces keep the names the level gives them, or get one from
// their kind and cell ("straight_3_0"), so that stored solutions can tap them by name.
//
// Errors come back as "PATH:LINE: what is wrong", in the order of the file; with any error there is
// no scene.

#include <string>
#include <string_view>
#include <vector>

struct LevelCompiler {
    bool ok = false;
    std::string scene;
    std::vector<std::string> errors;

    static LevelCompiler compile(std::string_view text, const std::string& path);
};
