#pragma once
// The progress demo scene's behaviour, standing in for a level won in play: at its first frame it
// reads the save file into the preference table, as the menu does; after `delay` seconds of game
// time it grants the achievement `logro`, raises the progress value of the level at `world` and
// `position` to `stars` + 1 (never lowering it) and writes the save file, as the level controller
// does after a won level. Run twice on one data folder, the second run grants nothing.

#include <string>

#include "engine/core/Component.hpp"

class ProgressDemo : public fw::Component {
public:
    std::string logro;  // an achievement key of the catalogue
    float delay = 1;    // seconds of game time before the level counts as won
    int world = 0;      // 0 to 6
    int position = 1;   // 1 to 24
    int stars = 3;      // 0 to 3

    void start() override;

private:
    fw::Routine winLater();
};
