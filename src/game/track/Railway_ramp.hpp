#pragma once
// The ramp: five cells long along its heading, falling one level. Flat for 4.4 units at the top,
// down 11 units over 16.2, then flat to the far end, 25 units from the start. Its path is given to
// bogies as 26 control points one unit apart (the last 22.5 units from the centre of the first
// cell). The fourth cell is registered at both levels, because a bogie's height rounds to the lower
// level part way along it.

#include "engine/core/Math.hpp"
#include "game/track/Railway.hpp"

#include <vector>

class Railway_ramp : public Railway {
public:
    float ang = 0;                 // heading, radians
    std::vector<fw::Vec3> points;  // the path's control points, world units, made at start

    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void start() override;
    // The path through `points`, as the bogies follow it.
    std::vector<TrackMesh::Line> centreLines() const override;
};
