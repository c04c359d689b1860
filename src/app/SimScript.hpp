#pragma once
// A sim script: timed input, one action a line, times in seconds of real time since the scene
// started, pixels from the top-left corner. Blank lines and lines starting with '#' are skipped.
// Every action reaches the game, one a frame: actions due at the same moment go out on the frames
// that follow, in the order of the file, and a tap's or key's release takes a frame of its own.
//   T hold D        press at the screen centre at T, release D seconds later
//   T tap PATH      press and release where the player would tap the object at PATH
//                   ("Track/switch-1"): the screen point its tap collider (its own, or else the
//                   first of its descendants') shows at, through the
//                   same picker as the window; the script fails there if the picker would find
//                   another object or nothing
//   T key NAME      press and release a key ("escape" is the device's back key)
//   T down X Y      press at a point
//   T up X Y        release at a point
//   T move X Y      move the pointer (a drag while it is pressed)
//   T rdown X Y     press the secondary button with the pointer at a point (a mouse's right button)
//   T rup X Y       release the secondary button
//   T wheel N       turn the wheel N notches (negative: towards the user)

#include "engine/core/Math.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw {
class Engine;
}

struct SimAction {
    enum Kind { Hold, Tap, Key, Down, Up, Move, SecondaryDown, SecondaryUp, Wheel } kind;
    double time = 0;
    double duration = 0;  // hold
    std::string text;     // tap path or key name
    float x = 0, y = 0;   // down, up, move, rdown, rup; x is the notches of a wheel
    int line = 0;         // in the script file
};

class SimScript {
public:
    // A script of a day of input at a hundred actions a second is shorter; a longer file is refused
    // before it is read whole.
    static constexpr std::size_t largestScript = 8 * 1024 * 1024;

    // Throws std::runtime_error "FILE:LINE: what is wrong", or "FILE: ..." for a file that cannot
    // be read, is a folder or is longer than `largestScript`.
    static SimScript load(const std::filesystem::path& file);
    static SimScript parse(const std::string& text, const std::string& fileName);

    // Feeds the engine's input for the frame at `realTime` (seconds since the scene started): the
    // releases that are due, or else the next action that is due, one a frame in file order.
    // Called before each frame with that frame's real time. Throws std::runtime_error "FILE:LINE:
    // what is wrong" for a tap the player could not make.
    void feed(fw::Engine& engine, double realTime);

    // When the script next has something for the game, in seconds since the scene started: the
    // time of the next action or of the first hold's release, whichever is sooner; 0 (at once)
    // while last frame's tap or key is still to be released; infinity once everything went out. A
    // time already past means an action waits for a frame of its own.
    double nextDue() const;

    // Moves every action `sceneStart` seconds later: the script's times, counted from its scene's
    // start, on a clock that began earlier (a run through the menus, where the scene began then).
    void startAt(double sceneStart);

    const std::vector<SimAction>& actions() const { return actions_; }

private:
    // A release still to come: of a hold at `time`, or of a tap or key the frame after its press.
    struct Release {
        double time = 0;
        std::string key;  // a key's name; empty for the pointer
        fw::Vec2 at{0, 0};
    };

    // Where a player would tap `path`: the screen point of its tap collider, checked with the picker.
    fw::Vec2 tapPoint(fw::Engine& engine, const SimAction& action) const;

    std::string fileName_;
    std::vector<SimAction> actions_;
    std::size_t next_ = 0;
    std::vector<Release> holds_;      // each released once its time has come
    std::vector<Release> nextFrame_;  // the frame after the press
};
