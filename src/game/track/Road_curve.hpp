#pragma once
// The quarter-curve road over a three-by-three block less two opposite corners, placed at a cell
// corner. With heading 0 it takes a road arriving from -x (centred on the line 5 below the piece's
// z) round to one leaving towards +z (centred on the line 5 past its x): the corner of a loop driven
// anticlockwise seen from above, east then north. The lanes are arcs of radius 7.9 and 12.35 about
// the block's inner corner, which is where the lines of the two roads it joins cross, so they meet
// the straights' lanes (2.2 to each side, 2.1 going -z) within 0.25.

#include "game/track/Road.hpp"

class Road_curve : public Road {
public:
    // The inner corner is this far from the piece's origin, along the diagonal: 5 back along the
    // piece's x and 5 along its z, 5 sqrt 2. Not 10, the figure the road's rules were first written
    // with: a centre 10 along the diagonal stands 2.9 past the inner corner, so the arcs end about 2
    // units across the straights' lanes; cars are handed over that far off, their axles come to
    // cells with no road (the car is destroyed) or they run into the cars of the other lane.
    static constexpr float CENTRE_DISTANCE = 7.0710678f;

    float ang = 0;         // heading, radians
    float cx = 0, cz = 0;  // centre of the lanes' arcs, world units
    int iang = 0;          // heading in quarter turns, 0 to 3; anything else registers no cell

    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void start() override;
    // Both lanes end to end, sampled at the same angles.
    std::vector<TrackMesh::Line> lanes() const override;
};
