#pragma once
// The one-cell level crossing of two straights. It hands every bogie a straight that keeps the
// heading the bogie arrived with, so a train goes over on whichever of the two tracks it came by.
//
// Layout rule: put a straight on every side of a crossing. The heading a bogie keeps is the `ang` it
// holds from the piece it came from. A straight or a ramp leaves the way the train runs there; a
// curve (or a switch's curve) leaves its own heading, which for one of its two ends is across the
// way the train runs, and the bogie would be sent over on the other track. With a straight between,
// the crossing needs no more than the bogie's own heading.

#include "game/track/Railway.hpp"

class Railway_1x1_cross : public Railway {
public:
    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void start() override;
    // Both tracks: through the cell's centre along x, and along z (in three lengths).
    std::vector<TrackMesh::Line> centreLines() const override;
};
