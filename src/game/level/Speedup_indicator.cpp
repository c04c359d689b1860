/*
 * Derives the frame from the clock instead of counting updates, so its pace does not depend on the
 * frame rate.
 */
#include "game/level/Speedup_indicator.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <cmath>

void Speedup_indicator::update() {
    // An empty list would make the modulo below divide by zero.
    if (textures.empty()) return;
    const double frames = std::floor(engine().time().realtimeSinceStartup() * 12);
    const auto i =
        static_cast<std::int32_t>(static_cast<long long>(frames) % static_cast<long long>(textures.size()));
    if (i == current) return;
    if (fw::MeshRenderer* renderer = getComponent<fw::MeshRenderer>())
        renderer->material.setTexture("_MainTex", textures[static_cast<std::size_t>(i)]);
    current = i;
}
