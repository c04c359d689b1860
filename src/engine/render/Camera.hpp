#pragma once
// A perspective camera at its object's transform, looking along its forward (+z) axis. The scene is
// drawn by the first enabled camera (tagged "MainCamera" first). World-to-screen and screen rays use
// pixels from the top-left corner, y downwards, like the GUI.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fw {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    // 0: the field of view is vertical at every aspect. Otherwise, on a screen narrower than this
    // aspect (width / height) the view keeps the width it has at this aspect and grows taller, so a
    // scene framed for a wide screen keeps its sides on a narrow one.
    float keepWidthBelowAspect = 0;
    float nearClip = 0.3f, farClip = 1000;
    Color background{0.53f, 0.74f, 0.92f, 1};

    Mat4 view() const;
    Mat4 projection(float aspect) const;
    // The vertical field of view, degrees, on a screen of this aspect.
    float verticalFieldOfView(float aspect) const;
    // Where a world point appears on a screen of `width` x `height` pixels; z is the distance in
    // front of the camera (negative behind it).
    Vec3 worldToScreen(Vec3 world, int width, int height) const;
    // The ray from the camera through a screen point.
    Ray screenRay(Vec2 screen, int width, int height) const;
};

}  // namespace fw
