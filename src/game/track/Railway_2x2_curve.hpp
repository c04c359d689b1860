#pragma once
// The two-by-two quarter curve: an arc of radius 7.85 about a centre 7.5 units from the block's
// middle (its origin, the corner its four cells share). With heading 0 the arc bends round the -x -z
// corner of the block, from the +z edge (on the -x column) to the +x edge (on the -z row); each end
// reaches about 0.3 past the block's edge, into the neighbouring straight's cell.

#include "game/track/Railway.hpp"

class Railway_2x2_curve : public Railway {
public:
    float ang = 0;         // heading, radians
    float cx = 0, cz = 0;  // centre of the arc, world units

    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void start() override;
    // The arc the bogies follow, end to end.
    std::vector<TrackMesh::Line> centreLines() const override;
};
