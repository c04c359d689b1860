#pragma once
// The look of a maker tile, made in code when it wakes: a light plate over the 15-unit tile, a bed
// along the track (the part the editor colours, handed to the object's Track) and two rails on it.
// Shapes, in the model's own frame before the tile's heading turns it ("1" = joins that side):
//   "straight"  from the -z side to the +z side
//   "end"       from the -z side to a buffer stop in the middle
//   "curve"     from the +z side round to the +x side
//   "bifurc"    a straight from -z to +z, and a branch from the -z side curving to the +x side
//   "cross"     straights from -z to +z and from -x to +x
// For "bifurc" the through rails, the branch rails and the switch blade are the three pieces of the
// object's BuildingStateChanger, so the branch choice shows.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

class MakerTileModel : public fw::Component {
public:
    std::string shape = "straight";
    fw::Color plateColor{0.80f, 0.84f, 0.72f, 1};  // the tile under the track

    void awake() override;
};
