#pragma once
// One headless play of a level for `ferrowick check-levels`: a scene, a script, a screen size, on a
// fresh data folder and the sim's virtual clock. It plays until the level is won or lost, or 90 s
// of play have gone, and says what the check needs to know: the outcome, whether anything derailed,
// what the log complained of while the level set itself up, and, from its first frames, whether
// every train, destination and tappable piece shows on the screen clear of the ready panel and the
// HUD, and the layout of the level's track and pieces.

#include "engine/core/Json.hpp"

#include <filesystem>
#include <string>

struct CheckRunSpec {
    std::string scene;
    std::string script;      // sim script text (see SimScript.hpp)
    std::string scriptName;  // names the script in error messages
    int screenWidth = 1280, screenHeight = 720;
    std::filesystem::path assets;
    std::filesystem::path settings;  // empty: the assets' settings file
    double playSeconds = 90;         // after the start, the run stops
};

class CheckRun {
public:
    // The run's findings as JSON (see CheckRun.cpp for the fields); a run the game could not make
    // (no such scene, a tap the player could not make) has "error". Never throws.
    static fw::Json play(const CheckRunSpec& spec);

    // Screen margin that every shown object must keep, as a fraction of the screen's width (left
    // and right) and height (top and bottom).
    static constexpr float kMargin = 0.04f;
};
