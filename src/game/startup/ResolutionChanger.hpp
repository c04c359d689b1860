#pragma once
// The first scene's one component: it hands over to the splash scene at its first frame.

#include "engine/core/Component.hpp"

class ResolutionChanger : public fw::Component {
public:
    bool started = false;

    void update() override;
};
