#pragma once
// Draws the scene through OpenGL 3.3 core (the subset GLES 3.0 shares): every visible MeshRenderer
// seen from the main camera, lit by one directional light. Needs the window's GL context current
// when it is made and when it draws; the headless twin of the game simply has no renderer.

#include "engine/render/GlParticleRenderer.hpp"
#include "engine/render/Mesh.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace fw {

class Engine;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Makes a mesh drawable under `name` (replacing one of that name).
    void addMesh(const std::string& name, const Mesh& mesh);
    bool hasMesh(std::string_view name) const { return meshes_.find(name) != meshes_.end(); }

    // Draws the active and the persistent scene on a `width` x `height` drawable.
    void draw(Engine& engine, int width, int height);

    // From the ground towards the light; unit length.
    Vec3 lightDirection = glm::normalize(Vec3(-0.4f, 1.0f, -0.3f));

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
    };
    const GpuMesh* mesh(std::string_view name);
    const GpuMesh* mesh(const std::shared_ptr<const Mesh>& data);
    static void upload(GpuMesh& gpu, const Mesh& mesh);
    static void release(GpuMesh& gpu);

    unsigned program_ = 0;
    int uModel_ = -1, uViewProjection_ = -1, uColor_ = -1, uLight_ = -1;
    std::map<std::string, GpuMesh, std::less<>> meshes_;
    // Meshes made by components, kept while their owner keeps the mesh.
    struct OwnedMesh {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    std::map<const Mesh*, OwnedMesh> owned_;
    GlParticleRenderer particles_;
};

}  // namespace fw
