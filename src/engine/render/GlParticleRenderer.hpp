#pragma once
// Draws every emitting particle system's live particles as soft round puffs facing the camera, unlit, over
// the opaque scene, in one batch per frame. Made and used by GlRenderer with its GL context current.

#include "engine/core/Math.hpp"

#include <vector>

namespace fw {

class Engine;

class GlParticleRenderer {
public:
    GlParticleRenderer();
    ~GlParticleRenderer();
    GlParticleRenderer(const GlParticleRenderer&) = delete;
    GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

    // `right`, `up` and `forward` are the camera's world axes and `eye` its position;
    // `pixelsPerUnit` is how many pixels a unit at a depth of one comes to (half the picture's
    // height over the tangent of half the field of view), for the particles' floor in pixels.
    // Depth is tested, not written, so particles never hide each other.
    void draw(Engine& engine, const Mat4& viewProjection, Vec3 right, Vec3 up, Vec3 eye, Vec3 forward,
              float pixelsPerUnit);

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewProjection_ = -1;
    std::vector<float> vertices_;  // x, y, z, r, g, b, a, u, v for six corners a particle
};

}  // namespace fw
