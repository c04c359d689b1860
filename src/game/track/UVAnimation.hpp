#pragma once
// Scrolls textures of one material of its object's renderer (water, a conveyor, a screen): every
// frame each named texture's offset moves by (USpeed, VSpeed) times the frame's game step. A wrong
// material index or texture name is an error in the scene, written to the log once per component
// and mistake, not on every frame.

#include "engine/core/Component.hpp"

#include <set>
#include <string>
#include <vector>

class UVAnimation : public fw::Component {
public:
    float USpeed = 0, VSpeed = 0;               // texture units per second of game time
    int numMaterial = 0;                        // which material of the renderer, 0 the first
    std::vector<std::string> typeTextureNames;  // texture properties to scroll ("_MainTex")

    void update() override;

private:
    void error(const std::string& text);
    std::set<std::string> reported_;
};
