#pragma once
// The shape of a train colour on a round plate, so that a colour-blind player can tell the trains,
// stations and destinations apart: a child "shape_mark" of the vehicle or piece, facing along its
// object's +z axis. It builds its own renderer when it wakes.

#include "engine/core/Component.hpp"
#include "game/look/ModelKit.hpp"

class ShapeMark : public fw::Component {
public:
    int color = 0;       // the colour index (1 to 4) whose shape and paint it shows
    float diameter = 1;  // of the plate, units

    Shape shape() const { return ModelKit::shapeOf(color); }
    void awake() override;

    // Adds a mark child named "shape_mark" to `parent` at `position`, turned by `degrees`.
    static ShapeMark& attach(fw::GameObject& parent, int color, fw::Vec3 position, fw::Vec3 degrees,
                             float diameter);
};
