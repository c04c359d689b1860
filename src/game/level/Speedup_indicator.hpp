#pragma once
// The running arrows on a speed-up pad: the object's main texture steps through `textures` twelve
// times a second of real time, looping.

#include "engine/core/Component.hpp"

#include <cstdint>
#include <string>
#include <vector>

class Speedup_indicator : public fw::Component {
public:
    std::vector<std::string> textures;  // designer: texture resource paths, in order
    std::int32_t current = -1;          // index shown; -1 before the first

    void update() override;
};
