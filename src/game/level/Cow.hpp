#pragma once
// Scenery that moos now and then and is blown away by a derailing train. The object is tagged "cow"
// and carries a rigid body with gravity off: it stands where the scene put it until `blow` throws
// it. Its own Animation's clips each start at a random point, so a herd does not move in step; its
// own AudioSource (if any) is the moo.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class Cow : public fw::Component {
public:
    // Not a behaviour of the cow itself: lets a scene start the wander (`moverseunpoquito`) at
    // set-up, the game's code never does.
    bool paseando = false;

    void start() override;
    // Moos forever: waits 10 to 50 seconds of game time (drawn anew each time), then plays the
    // cow's audio source, if it has an enabled one.
    virtual fw::Routine cantar();
    // One wander step: after 1 s, walks 10 units towards +x at 1 unit per second facing the way it
    // goes, then takes the next step. The walk goes on in physics steps of game time, so a wandering
    // cow is where it is at a moment of the game whatever the frames' lengths.
    virtual void moverseunpoquito();
    // Thrown by a train: gravity on, velocity `v` (units per second), achievement blow_cow.
    virtual void blow(fw::Vec3 v);
    void update() override {}
    void fixedUpdate() override;

private:
    bool wandering = false;
    float wait_left = 0;  // game seconds before the step's walk begins
    bool walking = false;
    fw::Vec3 walk_from{0, 0, 0}, walk_to{0, 0, 0};
    float walked = 0;  // units along the step
};
