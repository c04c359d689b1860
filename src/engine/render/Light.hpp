#pragma once
// The scene's light: one sun shining along its object's forward (+z) axis, casting soft shadows, and
// a hemisphere of ambient light, `skyColor` from above fading to `groundColor` from below, so that
// faces turned away from the sun still read. The first enabled Light of the scenes is used; a scene
// without one gets the default Light shining from the fallback direction: from the front left, high.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fw {

class Light : public Component {
public:
    Color color{1.0f, 0.93f, 0.8f, 1};  // of the sun
    float intensity = 0.7f;
    Color skyColor{0.42f, 0.46f, 0.54f, 1};
    Color groundColor{0.27f, 0.24f, 0.2f, 1};
    bool shadows = true;
    float shadowStrength = 0.8f;  // 1: no sunlight at all in the shade

    // Where the sun is when a scene has no Light: front left, about 50 degrees up.
    static Vec3 fallbackTowardsLight() { return glm::normalize(Vec3(-0.55f, 1.0f, -0.45f)); }

    // From the lit surface towards the sun; unit length.
    Vec3 towardsLight() const;
};

}  // namespace fw
