#pragma once
// A stand-in for the train controller, for tests and demo scenes only: it runs the two bogies of its
// object ("TrainPointDel" in front, "TrainPointTras" behind) at a constant speed with the calls the
// train controller makes (pair them at start; each physics step `moveNextPoint` on the front bogie,
// then on the rear one) and places them and itself on the points they computed. It does not
// accelerate, brake, judge stops, derail the vehicle or collide: a bogie that runs off the track
// raises its flag and the pair keeps coasting, which is what a test of the follower wants to see.
//
// So that a running pair can be seen in the window, it also gives its object a stand-in locomotive
// look (a child "look": frame and wheels, boiler, cab, chimney, dome, buffer beams), which rides
// where it places the object: between the bogies, facing from the rear one to the front one. The
// look is the driver's own; the train vehicles (TrainMovement) have theirs.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

class TrainWheelsMove;

class BogieDriver : public fw::Component {
public:
    float speed = 10;  // handed to the bogies as the train's speed, units per second
    fw::Ref<TrainWheelsMove> train_del, train_tras;

    // A new root object `name` between `front` and `rear` with its two bogies and a driver.
    static BogieDriver& lay(fw::Engine& engine, const std::string& name, fw::Vec3 front, fw::Vec3 rear,
                            float speed = 10);

    void start() override;
    void fixedUpdate() override;

private:
    void addLocomotiveLook();
};
