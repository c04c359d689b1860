#pragma once
// The car controller, on the car body (tagged "car", with a rigid body that is kinematic while the
// car drives). Once the level runs the car drives by itself: it accelerates to its top speed, brakes
// while its front axle is on a stopping piece (a lowered barrier, a red road light) or its bumper
// touches another car, and moves its two axles along their lanes, placing and turning the body
// between them. A car hit by a train or by another car, or whose axle leaves the road, is destroyed:
// thrown forward along its way under gravity, once, granting blow_car. A destroyed car is no loss
// of the level.
//
// The model's local -y axis is its direction of travel and +z its up (see the body rotation in
// fixedUpdate); the body rides at the fixed height `y_pos`. Speeds change on the physics step's
// length.

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

#include <vector>

class CarWheelsMove;
class Parachoques;

class CarMovement : public fw::Component {
public:
    float maxSpeed = 10;          // units per second
    float walkingSnappyness = 2;  // acceleration, units per second squared; also scales braking
    int descarrilado = 0;         // 1 once destroyed
    float vel_act = 0;            // units per second
    float y_pos = 0.5439224f;     // world height of the body
    fw::Ref<CarWheelsMove> train_del, train_tras;  // front and rear axles
    fw::Ref<fw::GameObject> shadow;                // child "contact_shadow"
    fw::Ref<Parachoques> parachoq;                 // on the child "parachoques"
    std::vector<fw::Material> pinturas;            // one is drawn on the car, picked at random

    void start() override;
    void fixedUpdate() override;
    virtual void stopCar();
    virtual void descarrilar();
    void onCollisionEnter(const fw::Collision& contact) override;
};
