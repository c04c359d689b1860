/*
 * Expands particles into camera-facing quads on the CPU and draws them all as one triangle list.
 * The constructor records the vertex layout in the vertex array, so draw only refills the buffer;
 * the nine floats it pushes per corner must match that layout and the shader's inputs. Blending
 * and the depth test stay as the caller set them.
 */
#include "engine/render/GlParticleRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/ParticleSystem.hpp"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <string>
#include <utility>

namespace fw {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 corner;
uniform mat4 viewProjection;
out vec4 tint;
out vec2 across;
void main() {
    tint = color;
    across = corner;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// With r the distance from the middle, alpha is scaled by 1 - r^4: 1 at the centre, 0.9375 halfway
// out, 0 at the rim and in the quad's corners.
const char* kFragmentShader = R"(#version 330 core
in vec4 tint;
in vec2 across;
out vec4 fragment;
// A soft round puff rather than a square: opaque in the middle, fading to nothing at the rim.
void main() {
    float fade = clamp(1.0 - dot(across, across), 0.0, 1.0);
    fragment = vec4(tint.rgb, tint.a * fade * (2.0 - fade));
}
)";

}  // namespace

GlParticleRenderer::GlParticleRenderer() {
    program_ = linkGlProgram(kVertexShader, kFragmentShader);
    uViewProjection_ = glGetUniformLocation(program_, "viewProjection");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Takes its data from the buffer bound at this moment, so vbo_ must be bound first. Colour
    // starts at float 3 and the corner at float 7 of each nine.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                          reinterpret_cast<const void*>(7 * sizeof(float)));
    glBindVertexArray(0);
}

GlParticleRenderer::~GlParticleRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteProgram(program_);
}

void GlParticleRenderer::draw(Engine& engine, const Mat4& viewProjection, Vec3 right, Vec3 up, Vec3 eye,
                              Vec3 forward, float pixelsPerUnit) {
    vertices_.clear();
    for (const ParticleSystem* system : engine.findObjectsOfType<ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        for (const ParticleSystem::Particle& p : system->particles()) {
            const Color c = system->colorOf(p);
            const float depth = glm::dot(p.position - eye, forward);
            // Pixels per unit shrink with depth: 600 at depth one is 60 at depth ten. At or behind
            // the eye 0 is passed, which avoids dividing by zero or a negative depth.
            const float half = system->drawnSize(p, depth > 0 ? pixelsPerUnit / depth : 0) * 0.5f;
            const Vec3 a = p.position + (-right - up) * half, b = p.position + (right - up) * half;
            const Vec3 d = p.position + (-right + up) * half, e = p.position + (right + up) * half;
            // Two triangles, a-b-e and a-e-d, share the diagonal and wind the same way; without an
            // index buffer a and e are repeated.
            const std::pair<Vec3, Vec2> corners[] = {{a, {-1, -1}}, {b, {1, -1}}, {e, {1, 1}},
                                                     {a, {-1, -1}}, {e, {1, 1}},  {d, {-1, 1}}};
            for (const auto& [corner, uv] : corners)
                for (float f : {corner.x, corner.y, corner.z, c.r, c.g, c.b, c.a, uv.x, uv.y})
                    vertices_.push_back(f);
        }
    }
    if (vertices_.empty()) return;

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Clearing the depth buffer obeys this mask too, so it has to be turned back on after the
    // draw.
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Nine floats make a vertex: ten particles are 540 floats, or 60 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 9));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
}

}  // namespace fw
