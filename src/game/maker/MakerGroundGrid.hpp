#pragma once
// The maker's ground: a dark field under the map with the tile lines of the 27 x 27 map drawn on it,
// so the designer sees where each tile is.

#include "engine/core/Component.hpp"

class MakerGroundGrid : public fw::Component {
public:
    void awake() override;
};
