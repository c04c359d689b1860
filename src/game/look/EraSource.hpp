#pragma once
// What a scene's models ask for their era: the scene's diorama is one (a component of the scenery
// module, which builds on the track and so cannot be seen from here).

#include "engine/core/Component.hpp"
#include "game/look/EraStyle.hpp"

class EraSource : public fw::Component {
public:
    virtual Era era() const = 0;
};
