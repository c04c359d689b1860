#pragma once
// A car's bumper: a trigger volume reaching out in front of the car (child "parachoques"), which
// tells the car controller that another car is in the way. One flag, not a count: when any car
// leaves the volume the flag drops, even if another car is still in it; the controller then moves
// off and the bumper, still touching, raises it again only when a car next enters.

#include "engine/core/Component.hpp"

class Parachoques : public fw::Component {
public:
    bool chocando = false;  // touching another car

    void start() override;
    void onTriggerEnter(fw::Collider& other) override;
    void onTriggerExit(fw::Collider& other) override;
};
