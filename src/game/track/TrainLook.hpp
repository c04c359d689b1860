#pragma once
// The stand-in body of a train vehicle, built from primitives when it wakes: a steam engine
// (boiler, cab, chimney, dome), a diesel (hood and cab), a high-speed or a future unit (a long
// streamlined car), or a wagon (a box van). The painted shell goes to the vehicle's own renderer,
// whose main texture the train controller swaps for the burnt look; frame, roof and buffers go to a
// child "body_dark". Wheels, rods and pistons are objects of their own (they move), and so are the
// effects. The paint follows the vehicle's colour index unless `paint` is given.
//
// Built in the vehicle's model frame: forward along -y, up along +z, origin on the rails half way
// between bogies 3 units apart.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

class TrainLook : public fw::Component {
public:
    std::string family = "steam";  // "steam", "diesel", "highspeed", "future" or "wagon"
    fw::Color paint{0, 0, 0, 0};   // alpha 0: from the vehicle's colour

    void awake() override;

    // The paint of a colour index (0 none, 1 to 4).
    static fw::Color colorPaint(int color);
};
