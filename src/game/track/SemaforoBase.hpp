#pragma once
// What a straight needs of the traffic light that controls it: the light's one action. The light
// itself belongs to the level's interactive pieces and derives from this, so that the track does
// not depend on the level code that depends on it.

#include "engine/core/Component.hpp"

class SemaforoBase : public fw::Component {
public:
    virtual void changeSemaforo() = 0;
};
