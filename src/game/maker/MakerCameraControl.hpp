#pragma once
// The maker's camera: held with the secondary button it pans so that the ground point grabbed stays
// under the pointer; the wheel moves it along its view towards the ground under the screen centre,
// by a share of the distance (`sensitivity` a notch), while its height stays within the limits.

#include "engine/core/Component.hpp"
#include "game/maker/Map.hpp"

class MakerCameraControl : public fw::Component {
public:
    Map::Plane ground;  // y = 0
    bool dragging = false;
    fw::Vec3 start_offset{0}, start_pos{0};
    float sensitivity = 0.1f;
    float minHeight = 20, maxHeight = 400;  // units

    void update() override;
};
