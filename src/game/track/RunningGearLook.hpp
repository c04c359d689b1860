#pragma once
// The models of one side's running gear, put on the very objects its WheelMovement turns and slides
// (so they move as that component moves them): the two wheels and, on a steam engine, the coupling
// rod between the crank pins, the swinging rod from the front pin to the crosshead, and the
// crosshead with its piston rod. Spoked wheels with crank pins and balance weights on a steam
// engine, lighter spoked wheels under early wagons, disc wheels under diesels, high-speed and
// future units and later wagons; coloured by era.
//
// The side is laid out for the right (+x) side of the vehicle, in its model frame (forward -y, up
// +z): each wheel's axle along x, its outer face towards +x; the steam crank pin 0.294 from the
// axle, 0.112 outboard; the coupling rod from its origin (the front pin) 1.8 back to the rear
// pin; the swinging rod from its origin along its own -z to its "end". A left side sets `left`:
// at its first wake it is made the right one turned half round about the vehicle's length (see
// awake), so the rods run outside the wheels on both sides and both sides roll the same way.

#include "game/look/ModelLook.hpp"

#include <string>
#include <vector>

class RunningGearLook : public ModelLook {
public:
    std::string gear = "steam";  // "steam", "unit" or "wagon"
    bool left = false;

    void awake() override;

    // The model of a part ("wheel", "coupling_rod", "swing_rod", "piston") of a kind of gear in an
    // era, for the right side; empty for a part that kind does not have.
    static fw::Mesh build(const std::string& part, const std::string& kind, Era era);
    static const std::vector<std::string>& gears();
    static const std::vector<std::string>& parts();

private:
    bool mirrored_ = false;
};
