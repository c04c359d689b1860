#pragma once
// A line across the top of the screen telling the player that progress is not being kept here
// (another copy of the game owns the data folder, or the folder cannot be written to). It is put
// in by the program at start-up, survives scene loads, and shows for `seconds` of real time.

#include <string>

#include "engine/core/Component.hpp"

class ProgressNotice : public fw::Component {
public:
    std::string key;     // the locale key of the line
    float seconds = 10;  // of real time since it began

    void start() override;
    void onGUI() override;

    // Puts a notice into the engine's lasting objects.
    static ProgressNotice& show(fw::Engine& engine, std::string key);

private:
    double began_ = 0;
};
