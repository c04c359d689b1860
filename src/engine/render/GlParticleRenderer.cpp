#include "engine/render/GlParticleRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/ParticleSystem.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <string>

namespace fw {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
out vec4 tint;
void main() {
    tint = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 tint;
out vec4 fragment;
void main() {
    fragment = tint;
}
)";

unsigned compile(GLenum kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024];
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("particle shader does not compile: ") + text);
    }
    return shader;
}

}  // namespace

GlParticleRenderer::GlParticleRenderer() {
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("particle shader program does not link");
    uViewProjection_ = glGetUniformLocation(program_, "viewProjection");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

GlParticleRenderer::~GlParticleRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteProgram(program_);
}

void GlParticleRenderer::draw(Engine& engine, const Mat4& viewProjection, Vec3 right, Vec3 up) {
    vertices_.clear();
    for (const ParticleSystem* system : engine.findObjectsOfType<ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        for (const ParticleSystem::Particle& p : system->particles()) {
            const Color c = system->colorOf(p);
            const float half = system->sizeOf(p) * 0.5f;
            const Vec3 a = p.position + (-right - up) * half, b = p.position + (right - up) * half;
            const Vec3 d = p.position + (-right + up) * half, e = p.position + (right + up) * half;
            for (const Vec3& corner : {a, b, e, a, e, d})
                for (float f : {corner.x, corner.y, corner.z, c.r, c.g, c.b, c.a}) vertices_.push_back(f);
        }
    }
    if (vertices_.empty()) return;

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 7));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
}

}  // namespace fw
