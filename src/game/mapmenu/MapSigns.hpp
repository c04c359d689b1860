#pragma once
// The map's signs: the text of every shown text label of the map (a station's name, its star
// requirement), translated and outlined, drawn where the label's object appears on the screen.

#include "engine/core/Component.hpp"

class MapSigns : public fw::Component {
public:
    float fontSize = 22;  // pixels on a 1280-pixel-wide screen

    void onGUI() override;
};
