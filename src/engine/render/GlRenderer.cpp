#include "engine/render/GlRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <stdexcept>

namespace fw {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
void main() {
    worldNormal = mat3(transpose(inverse(model))) * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 light;
out vec4 fragment;
void main() {
    float diffuse = max(dot(normalize(worldNormal), light), 0.0);
    fragment = vec4(color.rgb * (0.35 + 0.65 * diffuse), color.a);
}
)";

}  // namespace

GlRenderer::GlRenderer() {
    program_ = linkGlProgram(kVertexShader, kFragmentShader);
    uModel_ = glGetUniformLocation(program_, "model");
    uViewProjection_ = glGetUniformLocation(program_, "viewProjection");
    uColor_ = glGetUniformLocation(program_, "color");
    uLight_ = glGetUniformLocation(program_, "light");
    for (const char* name : {"box", "plane", "cylinder", "sphere"}) addMesh(name, Mesh::primitive(name));
}

GlRenderer::~GlRenderer() {
    for (auto& [name, m] : meshes_) release(m);
    for (auto& [key, m] : owned_) release(m.gpu);
    glDeleteProgram(program_);
}

void GlRenderer::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    m = {};
}

void GlRenderer::addMesh(const std::string& name, const Mesh& mesh) {
    upload(meshes_[name], mesh);
}

void GlRenderer::upload(GpuMesh& m, const Mesh& mesh) {
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
    }
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        for (float f : {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, mesh.normals[i].x,
                        mesh.normals[i].y, mesh.normals[i].z})
            vertices.push_back(f);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<int>(mesh.indices.size());
}

const GlRenderer::GpuMesh* GlRenderer::mesh(std::string_view name) {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : &it->second;
}

const GlRenderer::GpuMesh* GlRenderer::mesh(const std::shared_ptr<const Mesh>& data) {
    auto it = owned_.find(data.get());
    // A freed mesh's address may come back for a new one: the weak owner tells them apart.
    if (it != owned_.end() && it->second.owner.lock() != data) {
        release(it->second.gpu);
        owned_.erase(it);
        it = owned_.end();
    }
    if (it == owned_.end()) {
        it = owned_.emplace(data.get(), OwnedMesh{data, {}}).first;
        upload(it->second.gpu, *data);
    }
    return &it->second.gpu;
}

void GlRenderer::draw(Engine& engine, int width, int height) {
    Camera* camera = nullptr;
    if (GameObject* main = engine.findWithTagFirst("MainCamera")) camera = main->getComponent<Camera>();
    if (!camera) camera = engine.findObjectOfType<Camera>();
    if (!camera || width <= 0 || height <= 0) return;

    const Color sky = camera->background;
    glClearColor(sky.r, sky.g, sky.b, sky.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // planes are seen from both sides
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_);
    const Mat4 viewProjection = camera->projection(static_cast<float>(width) / height) * camera->view();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uLight_, 1, glm::value_ptr(lightDirection));

    // Opaque first, then the see-through ones (feedback planes) over them.
    std::vector<MeshRenderer*> renderers = engine.findObjectsOfType<MeshRenderer>();
    const auto colorOf = [](const MeshRenderer* r) {
        return r->material.hasColor("_TintColor") ? r->material.color("_TintColor") : r->material.color();
    };
    std::stable_partition(renderers.begin(), renderers.end(),
                          [&](const MeshRenderer* r) { return colorOf(r).a >= 1; });
    for (MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->visible) continue;
        const GpuMesh* m = r->meshData ? mesh(r->meshData) : mesh(r->mesh);
        if (!m) continue;
        const Color c = colorOf(r);
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(r->gameObject().localToWorld()));
        glUniform4f(uColor_, c.r, c.g, c.b, c.a);
        glBindVertexArray(m->vao);
        glDrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    particles_.draw(engine, viewProjection, camera->gameObject().right(), camera->gameObject().up());

    // Meshes whose owners are gone.
    for (auto it = owned_.begin(); it != owned_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            it = owned_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fw
