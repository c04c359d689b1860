#pragma once
// Keeps its object at a fixed offset from another, the one taken at the first frame.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

class CameraFollow2 : public fw::Component {
public:
    fw::Ref<fw::GameObject> anchor;
    fw::Vec3 offset{0, 0, 0};

    void start() override;
    void update() override;
};
