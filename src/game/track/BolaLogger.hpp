#pragma once
// A debug marker: a bogie with a marker template set drops a copy at every point it computes and
// writes here what it was following, so that a derailment can be read back point by point in the
// scene. Nothing in the game reads it.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

class BolaLogger : public fw::Component {
public:
    std::string tipo_via;   // the piece kind, as text
    float dist = 0;         // distance travelled on the piece, units
    fw::Vec3 pos{0, 0, 0};  // the computed point, world units
};
