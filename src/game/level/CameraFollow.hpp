#pragma once
// A camera that follows its target smoothly from behind and above: each frame, after every update,
// it turns towards the target's heading and rises towards the target's height plus `height`, each
// by its damping times the frame's step, keeps `distance` behind it along its new heading and
// looks at it.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class CameraFollow : public fw::Component {
public:
    fw::Ref<fw::GameObject> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void lateUpdate() override;
};
