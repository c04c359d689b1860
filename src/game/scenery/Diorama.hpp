#pragma once
// A level's toy base and its weather: the board the track stands on (a grass top at the scene's
// ground, y = 3.7, over a bank of earth and a plinth), the sun and sky of its era, and scenery
// (trees, bushes, rocks, houses, ponds in the era's style) scattered over the cells no piece uses.
// Its object's position is the centre of the board's top. Every model of the scene takes its era
// from here.
//
// The scenery comes from its own hash of `seed` and the cell, never from the engine's random source,
// so adding a diorama to a level does not change what its sim reports.

#include "game/look/EraSource.hpp"

#include "engine/core/Math.hpp"

#include <string>

class Diorama : public EraSource {
public:
    std::string style = "industrial";  // industrial, farwest, modern or future
    fw::Vec2 size{80, 60};             // of the board's top, units along x and z
    float scenery = 0.35f;             // share of free cells that get something
    int seed = 1;

    Era era() const override { return era_; }

    void awake() override;
    void update() override;

    // Repaints the track's and roads' looks (ballast, sleepers, rails, asphalt, markings) and the
    // switches' and levers' parts in the palette; once the pieces have made them, at the first frame.
    void paintTrack();
    // Fills free cells with scenery children under "scenery"; how many it placed.
    int scatter();

private:
    Era era_ = Era::Industrial;
    bool dressed_ = false;
};
