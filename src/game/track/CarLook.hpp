#pragma once
// The toy model of a car in its era: a 1920s saloon with mudguards and brass lamps (industrial), a
// pick-up with a plank bed and a bale (far west), a hatchback (modern), a pod under a glass canopy
// (future). Built when the car wakes into three parts: the shell on the child "body", the first
// renderer of the car, which CarMovement paints with one of its `pinturas` (so the shell is white
// in its vertex colours and shows the paint as it is); windows, bumpers, lamps and trim on the child
// "trim" in the era's colours; and a pair of wheels on each axle, "TrainPointDel" and
// "TrainPointTras".
//
// Model frame as the car controller turns it: forward -y, up +z, the road 0.544 below the origin;
// axles 1.3 ahead of and behind the origin, wheels 0.42 in radius, 0.9 out from the middle.

#include "game/look/ModelLook.hpp"

#include <string>
#include <vector>

class CarLook : public ModelLook {
public:
    void awake() override;

    // The model of a part ("body", "trim", "axle") in an era; empty for another name.
    static fw::Mesh build(const std::string& part, Era era);
    static const std::vector<std::string>& parts();
};
