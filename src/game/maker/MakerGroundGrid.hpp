#pragma once
// The maker's ground: a dark field under the map with the tile lines of the 27 x 27 map drawn on it,
// so the designer sees where each tile is. The lines keep about two pixels wide as the camera zooms:
// at a fixed width they were thinner than a pixel from the starting height and broke into dashes.

#include "engine/core/Component.hpp"

namespace fw {
class MeshRenderer;
}

class MakerGroundGrid : public fw::Component {
public:
    static constexpr float LINE_PIXELS = 2;         // on the screen, where the camera looks
    static constexpr float MIN_LINE_WIDTH = 0.25f;  // world units, close up

    void awake() override;
    void update() override;

    float lineWidth() const { return lineWidth_; }
    // The width in world units that shows as LINE_PIXELS where the main camera looks at the ground,
    // on a screen `screenHeight` pixels high.
    float lineWidthFor(int screenHeight) const;

private:
    void buildLines(float width);
    fw::MeshRenderer* lines_ = nullptr;
    float lineWidth_ = 0;
};
