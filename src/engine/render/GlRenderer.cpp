#include "engine/render/GlRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextureStore.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <unordered_map>

namespace fw {

namespace {

// The shader bodies use only what GLSL ES 3.00 has too; a GLES build puts "#version 300 es" and
// default precisions ("precision highp float; precision highp sampler2DShadow;") in front instead.
std::string shaderSource(const std::string& defines, const char* body) {
    return "#version 330 core\n" + defines + body;
}

// Vertex attributes: the mesh's, then one set per instance.
enum : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel = 4,  // 4 to 7: columns of the model matrix
    kTint = 8,
    kUvOffset = 9,
};
constexpr int kVertexFloats = 12;        // position, normal, uv, colour
constexpr int kInstanceFloats = 22;      // model 16, colour 4, texture offset 2
constexpr float kSmallestCaster = 0.6f;  // units: the radius of a renderer's mesh as placed
constexpr float kBackdropSize = 40.0f;

// Lit surfaces. The light is worked out at the vertices: the sun is a directional light and the
// ambient a hemisphere, both functions of the normal alone, so on the flat faces of these models
// the result is the same as per pixel and on rounded ones the difference cannot be seen, while a
// pixel costs a software rasteriser several times a vertex. The pixel keeps the shadow lookup and,
// in the textured variant, the texture; "TAPS" filtered lookups soften the shadow's edge.
const char* kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 color;
layout(location = 4) in vec4 model0;
layout(location = 5) in vec4 model1;
layout(location = 6) in vec4 model2;
layout(location = 7) in vec4 model3;
layout(location = 8) in vec4 tint;
layout(location = 9) in vec2 uvOffset;
uniform mat4 viewProjection;
uniform mat4 shadowMatrix;
uniform int unlit;
uniform vec3 eye;
uniform vec3 towardsLight;
uniform vec3 sunColor;
uniform vec3 skyColor;
uniform vec3 groundColor;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
out vec3 vAmbient;
out vec3 vSun;
void main() {
    mat4 model = mat4(model0, model1, model2, model3);
    vec4 world = model * vec4(position, 1.0);
    vUv = uv + uvOffset;
    vColor = color * tint;
    vShadow = shadowMatrix * world;
    gl_Position = viewProjection * world;
    if (unlit == 1) {
        vAmbient = vec3(1.0);
        vSun = vec3(0.0);
        return;
    }
    // Exact for rotations and for scales along the axes of boxes and planes, which is what scenes
    // use; no inverse matrix per instance.
    vec3 n = normalize(mat3(model) * normal);
    // Sheets are seen from both sides: light the side that faces the eye (closed shapes show
    // only their outer faces, where this changes nothing).
    if (dot(n, eye - world.xyz) < 0.0) n = -n;
    vSun = sunColor * max(dot(n, towardsLight), 0.0);
    vAmbient = mix(groundColor, skyColor, 0.5 + 0.5 * n.y);
}
)";

const char* kLitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
in vec3 vAmbient;
in vec3 vSun;
#ifdef TEXTURED
uniform sampler2D mainTex;
#endif
uniform sampler2DShadow shadowMap;
#ifdef TWO_MAPS
// The casters that move are in shadowMap, those that stand still in a map kept between frames.
uniform sampler2DShadow stillMap;
#endif
uniform int shadows;
uniform float shadowTexel;
uniform float shadowStrength;
out vec4 fragment;

// Each filtered lookup is already a 2 x 2 comparison; four of them half a texel and more apart
// fade the edge of a shadow over about three texels.
float lookUp(sampler2DShadow map, vec3 p) {
#if TAPS == 4
    float d = 0.75 * shadowTexel;
    return 0.25 * (texture(map, vec3(p.xy + vec2(-d, -d), p.z)) + texture(map, vec3(p.xy + vec2(d, -d), p.z)) +
                   texture(map, vec3(p.xy + vec2(-d, d), p.z)) + texture(map, vec3(p.xy + vec2(d, d), p.z)));
#else
    return texture(map, p);
#endif
}

float sunlight() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef TWO_MAPS
    return min(lookUp(shadowMap, p), lookUp(stillMap, p));
#else
    return lookUp(shadowMap, p);
#endif
}

void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(mainTex, vUv);
#else
    vec4 base = vColor;
#endif
    vec3 light = vAmbient;
    if (shadows == 1) light += vSun * mix(1.0 - shadowStrength, 1.0, sunlight());
    else light += vSun;
    fragment = vec4(base.rgb * light, base.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 4) in vec4 model0;
layout(location = 5) in vec4 model1;
layout(location = 6) in vec4 model2;
layout(location = 7) in vec4 model3;
uniform mat4 viewProjection;
void main() {
    gl_Position = viewProjection * mat4(model0, model1, model2, model3) * vec4(position, 1.0);
}
)";

const char* kDepthFragment = R"(
out vec4 fragment;
void main() {
    fragment = vec4(1.0);
}
)";

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// FNV-1a over a mesh, positions to a thousandth of a unit: pieces that build the same shape in
// their own space differ only by rounding, and share one copy.
std::uint64_t contentOf(const Mesh& mesh) {
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    const auto quantised = [&](float f, float scale) { add(std::llround(static_cast<double>(f) * scale)); };
    add(static_cast<std::int64_t>(mesh.positions.size()));
    for (Vec3 p : mesh.positions) {
        quantised(p.x, 1024), quantised(p.y, 1024), quantised(p.z, 1024);
    }
    for (Vec3 n : mesh.normals) {
        quantised(n.x, 256), quantised(n.y, 256), quantised(n.z, 256);
    }
    add(static_cast<std::int64_t>(mesh.uvs.size()));
    for (Vec2 uv : mesh.uvs) {
        quantised(uv.x, 1024), quantised(uv.y, 1024);
    }
    add(static_cast<std::int64_t>(mesh.colors.size()));
    for (const Color& c : mesh.colors) {
        quantised(c.r, 255), quantised(c.g, 255), quantised(c.b, 255), quantised(c.a, 255);
    }
    for (std::uint32_t i : mesh.indices) add(i);
    add(-1);
    for (std::uint32_t i : mesh.submeshStarts) add(i);
    add(mesh.doubleSided ? 1 : 0);
    return h;
}

void setMatrix(unsigned program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void setVec3(unsigned program, const char* name, Vec3 v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void setColor(unsigned program, const char* name, const Color& c, float scale = 1) {
    glUniform3f(glGetUniformLocation(program, name), c.r * scale, c.g * scale, c.b * scale);
}

// The camera a frame is drawn from: the one tagged "MainCamera", else the first there is.
Camera* sceneCamera(Engine& engine) {
    if (GameObject* main = engine.findWithTagFirst("MainCamera"))
        if (Camera* camera = main->getComponent<Camera>()) return camera;
    return engine.findObjectOfType<Camera>();
}

// The sun: the first light that is on; none, and the default light stands in.
const Light* sceneLight(Engine& engine) {
    for (const Light* l : engine.findObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

// What the light does to a picture: its direction, its colours and the sky's, and whether shadows
// fall. The kept still picture and the whole frame's key both depend on exactly these.
std::array<float, 19> lightingOf(Vec3 towardsLight, const Light& sun, Color sky, bool shadows) {
    return {towardsLight.x,
            towardsLight.y,
            towardsLight.z,
            sun.color.r,
            sun.color.g,
            sun.color.b,
            sun.intensity,
            sun.skyColor.r,
            sun.skyColor.g,
            sun.skyColor.b,
            sun.groundColor.r,
            sun.groundColor.g,
            sun.groundColor.b,
            sun.shadowStrength,
            sky.r,
            sky.g,
            sky.b,
            sky.a,
            shadows ? 1.0f : 0.0f};
}

// FNV-1a, continued over `size` bytes.
std::uint64_t hashed(std::uint64_t h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}
constexpr std::uint64_t kHashStart = 1469598103934665603ull;

// The sun's view: an orthographic box round what the camera sees of the ground (the screen's
// corners cast down to the lowest and a raised level, no further than `reach`), deep enough
// towards the sun to hold whatever stands there, its corner kept on whole texels so that shadows
// stay put while the camera shakes.
Mat4 fitShadow(const Camera& camera, float aspect, Vec3 towardsLight, int mapSize) {
    const Mat4 inverse = glm::inverse(camera.projection(aspect) * camera.view());
    const Vec3 eye = camera.gameObject().position();
    const float reach = std::min(camera.farClip, 260.0f);
    std::vector<Vec3> points{eye};
    for (Vec2 ndc : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
        Vec4 far = inverse * Vec4(ndc, 1, 1);
        const Vec3 direction = glm::normalize(Vec3(far) / far.w - eye);
        for (float level : {0.0f, 16.0f}) {
            float t = reach;
            if (direction.y < -1e-4f) t = std::min(reach, (level - eye.y) / direction.y);
            if (t > 0) points.push_back(eye + direction * t);
        }
    }
    const Vec3 up = std::abs(towardsLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAtLH(Vec3(0), -towardsLight, up);
    Vec3 low(1e30f), high(-1e30f);
    for (Vec3 p : points) {
        const Vec3 q = Vec3(view * Vec4(p, 1));
        low = glm::min(low, q);
        high = glm::max(high, q);
    }
    const float texel = std::max(high.x - low.x, high.y - low.y) / static_cast<float>(mapSize);
    const float side = texel * static_cast<float>(mapSize);
    low.x = std::floor(low.x / texel) * texel;
    low.y = std::floor(low.y / texel) * texel;
    const Mat4 projection =
        glm::orthoLH_NO(low.x, low.x + side, low.y, low.y + side, low.z - 120.0f, high.z + 5.0f);
    return projection * view;
}

// Whether a mesh's box (`low` to `high` in its own space, placed by `model`) reaches into what a
// view and projection shows (GL's clip space, -w..w on every axis): for each of the six planes the
// matrix's rows make, the box's nearest corner against it.
bool reaches(const Mat4& viewProjection, const Mat4& model, Vec3 low, Vec3 high) {
    const Mat4 m = viewProjection * model;
    const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 centre((low + high) * 0.5f, 1);
    const Vec3 half = (high - low) * 0.5f;
    const Vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            const Vec4 plane = w + side * row(axis);
            const float reach =
                std::abs(plane.x) * half.x + std::abs(plane.y) * half.y + std::abs(plane.z) * half.z;
            if (glm::dot(plane, centre) < -reach) return false;
        }
    return true;
}

}  // namespace

GlRenderer::Options GlRenderer::optionsForDriver(std::string_view glRenderer) {
    Options options;
    const bool software = SdlWindow::isSoftwareDriver(glRenderer);
    options.shadowMapSize = software ? 1024 : 2048;
    options.softShadows = !software;
    return options;
}

bool GlRenderer::parseShadows(std::string_view text, std::string_view glRenderer, Options& options) {
    options = optionsForDriver(glRenderer);
    if (text == "auto") return true;
    if (text == "soft" || text == "hard") {
        options.softShadows = text == "soft";
        return true;
    }
    if (text == "none") {
        options.shadowMapSize = 0;
        return true;
    }
    return false;
}

GlRenderer::GlRenderer(Options options) : options_(options) {
    const std::string taps = options_.softShadows ? "#define TAPS 4\n" : "#define TAPS 1\n";
    for (int maps = 0; maps < 2; ++maps)
        for (int textured = 0; textured < 2; ++textured) {
            const std::string defines =
                taps + (maps ? "#define TWO_MAPS\n" : "") + (textured ? "#define TEXTURED\n" : "");
            const unsigned program = linkGlProgram(shaderSource(defines, kLitVertex).c_str(),
                                                   shaderSource(defines, kLitFragment).c_str());
            litPrograms_[maps][textured] = program;
            glUseProgram(program);
            if (textured) glUniform1i(glGetUniformLocation(program, "mainTex"), 0);
            glUniform1i(glGetUniformLocation(program, "shadowMap"), 1);
            if (maps) glUniform1i(glGetUniformLocation(program, "stillMap"), 2);
        }
    glUseProgram(0);
    depthProgram_ =
        linkGlProgram(shaderSource("", kDepthVertex).c_str(), shaderSource("", kDepthFragment).c_str());
    glGenBuffers(1, &instanceBuffer_);

    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (options_.shadowMapSize > 0) {
        // Two maps: the one the pixels look up, and the one of the casters that stand still, kept
        // between frames (and looked up for the kept picture of what stands still).
        if (makeShadowMap(shadowTexture_, shadowFramebuffer_))
            makeShadowMap(stillTexture_, stillFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    for (const char* name : {"box", "plane", "cylinder", "sphere"}) addMesh(name, Mesh::primitive(name));
}

bool GlRenderer::makeShadowMap(unsigned& texture, unsigned& framebuffer) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize, options_.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Filtered, each lookup compares four texels: a software rasteriser pays for every one.
    const GLint filter = options_.softShadows ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
    return false;
}

GlRenderer::~GlRenderer() {
    for (auto& [name, m] : meshes_) release(m);
    for (auto& [key, s] : shared_) release(s.gpu);
    for (auto& [name, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (stillFramebuffer_) glDeleteFramebuffers(1, &stillFramebuffer_);
    if (stillTexture_) glDeleteTextures(1, &stillTexture_);
    releaseScene();
    glDeleteBuffers(1, &instanceBuffer_);
    for (const auto& programs : litPrograms_)
        for (unsigned program : programs) glDeleteProgram(program);
    glDeleteProgram(depthProgram_);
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
    vertices.reserve(mesh.positions.size() * kVertexFloats);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        for (float f : {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a}) vertices.push_back(f);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const auto attribute = [](unsigned location, int size, int offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, size, GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float),
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * sizeof(float))));
    };
    attribute(kPosition, 3, 0);
    attribute(kNormal, 3, 3);
    attribute(kUv, 2, 6);
    attribute(kColor, 4, 8);
    for (unsigned location = kModel; location <= kUvOffset; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    m.count = static_cast<int>(mesh.indices.size());
    m.doubleSided = mesh.doubleSided;
    m.radius = 0;
    m.low = Vec3(mesh.positions.empty() ? 0.0f : 1e30f);
    m.high = -m.low;
    for (Vec3 p : mesh.positions) {
        m.radius = std::max(m.radius, glm::length(p));
        m.low = glm::min(m.low, p);
        m.high = glm::max(m.high, p);
    }
    m.parts.clear();
    for (int k = 0; k < mesh.submeshCount(); ++k) m.parts.push_back(mesh.submesh(k));
}

const GlRenderer::GpuMesh* GlRenderer::mesh(std::string_view name) {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : &it->second;
}

const GlRenderer::GpuMesh* GlRenderer::mesh(const std::shared_ptr<const Mesh>& data) {
    auto it = owned_.find(data.get());
    if (it != owned_.end() && it->second.owner.lock() == data) return &shared_[it->second.content].gpu;
    // New, or a freed mesh's address come back for another: the weak owner tells them apart.
    if (it != owned_.end()) {
        Shared& old = shared_[it->second.content];
        if (--old.users == 0) {
            release(old.gpu);
            shared_.erase(it->second.content);
        }
        owned_.erase(it);
    }
    const std::uint64_t content = contentOf(*data);
    Shared& copy = shared_[content];
    if (copy.users++ == 0) upload(copy.gpu, *data);
    owned_.emplace(data.get(), OwnedMesh{data, content});
    return &copy.gpu;
}

unsigned GlRenderer::texture(Engine& engine, const std::string& name) {
    if (name.empty() || !engine.textures()) return whiteTexture_;
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.id && !it->second.owner.expired()) return it->second.id;
    std::shared_ptr<const Texture> picture = engine.textures()->load(name);
    if (!picture) return whiteTexture_;
    if (it == textures_.end()) it = textures_.emplace(name, GpuTexture{}).first;
    GpuTexture& t = it->second;
    if (!t.id) glGenTextures(1, &t.id);
    t.owner = picture;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture->pixels().data());
    picture->dropPixels();         // the GPU's copy is the one drawn from now on
    uploadOf_[t.id] = ++uploads_;  // a name uploaded again holds other pixels
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

void GlRenderer::collect(Engine& engine, Vec3 eye, Vec3 forward, const Mat4& viewProjection,
                         const Mat4* lightViewProjection) {
    items_.clear();
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    stats_.renderers = 0;
    std::vector<MeshRenderer*> renderers = engine.findObjectsOfType<MeshRenderer>();
    items_.reserve(renderers.size() * 2);
    for (MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled() || !r->visible) continue;
        const GpuMesh* gpu = r->meshData ? mesh(r->meshData) : mesh(r->mesh);
        if (!gpu || gpu->count == 0) continue;
        const Mat4 model = r->gameObject().localToWorld();
        const Vec3 centre(model[3]);
        const float depth = glm::dot(centre - eye, forward);
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        const float size = gpu->radius * scale;
        // What the camera does not see is not drawn, but may still cast a shadow into the view.
        const bool seen = reaches(viewProjection, model, gpu->low, gpu->high);
        // Wheels, rods and badges cast shadows too small to see at a level's distance, and each
        // costs the shadow pass its vertices all the same.
        const bool castsSeenShadow = r->castShadows && size >= kSmallestCaster && lightViewProjection &&
                                     reaches(*lightViewProjection, model, gpu->low, gpu->high);
        if (!seen && !castsSeenShadow) {
            ++stats_.culled;
            continue;
        }
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        if (seen) ++stats_.renderers;
        const int parts = std::min(r->materialCount(), static_cast<int>(gpu->parts.size()));
        for (int k = 0; k < parts; ++k) {
            if (gpu->parts[static_cast<std::size_t>(k)].second == 0) continue;
            const Material& m = *r->materialAt(k);
            const bool unlit = m.hasColor("_TintColor");
            const Color c = unlit ? m.color("_TintColor") : m.color("_Color");
            if (c.a <= 0) continue;
            const Vec2 offset = m.textureOffset("_MainTex");
            Item item{};
            item.mesh = gpu;
            item.part = k;
            item.texture = texture(engine, m.texture("_MainTex"));
            item.textured = item.texture != whiteTexture_;
            item.mirrored = mirrored;
            item.depth = depth;
            item.seen = seen;
            item.unlit = unlit;
            item.caster = castsSeenShadow && !unlit && c.a >= 1;
            item.backdrop = size > kBackdropSize;
            std::memcpy(item.instance, glm::value_ptr(model), 16 * sizeof(float));
            const float rest[6] = {c.r, c.g, c.b, c.a, offset.x, offset.y};
            std::memcpy(item.instance + 16, rest, sizeof rest);
            items_.push_back(item);
        }
    }
    // Pointers after the last push_back, which may have moved the items.
    for (Item& item : items_) {
        if (item.seen) (item.instance[19] < 1 ? transparent_ : opaque_).push_back(&item);
        if (item.caster) casters_.push_back(&item);
    }
}

// Draws runs of items that share a mesh part, a texture and a shading: one instanced call a run.
// Grouped, the runs go nearest first and so do the instances in each (backdrops last): a pixel
// that something nearer already covers fails the depth test before it is shaded. Otherwise the
// items are drawn in the order given, a run wherever neighbours share their state.
void GlRenderer::drawItems(std::vector<Item*>& items, Shading shading, bool grouped) {
    if (items.empty()) return;
    // What a run of instances shares: items that differ in any of it are drawn apart.
    const auto stateOf = [](const Item& item) {
        return std::make_tuple(item.backdrop, item.unlit, item.textured, item.mesh->doubleSided,
                               item.mirrored, item.mesh, item.part, item.texture);
    };
    if (grouped) {
        std::sort(items.begin(), items.end(), [&stateOf](const Item* a, const Item* b) {
            const auto sa = stateOf(*a), sb = stateOf(*b);
            return sa != sb ? sa < sb : a->depth < b->depth;
        });
    }
    runs_.clear();
    for (std::size_t start = 0; start < items.size();) {
        std::size_t end = start + 1;
        while (end < items.size() && stateOf(*items[end]) == stateOf(*items[start])) ++end;
        runs_.push_back({start, end});
        start = end;
    }
    if (grouped) {
        std::stable_sort(runs_.begin(), runs_.end(), [&items](const Run& a, const Run& b) {
            const Item &x = *items[a.first], &y = *items[b.first];
            return x.backdrop != y.backdrop ? x.backdrop < y.backdrop : x.depth < y.depth;
        });
    }
    instances_.resize(items.size() * kInstanceFloats);
    std::size_t at = 0;
    for (const Run& run : runs_)
        for (std::size_t i = run.first; i < run.second; ++i, ++at)
            std::memcpy(&instances_[at * kInstanceFloats], items[i]->instance,
                        kInstanceFloats * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);
    const bool lit = shading != Shading::Depth;
    // Both shadow maps where there are two, but for the picture of what stands still.
    const int maps = shading == Shading::Lit && stillFramebuffer_ ? 1 : 0;
    unsigned program = 0;
    int unlit[2] = {-1, -1};
    int culling = -1;
    at = 0;
    for (const Run& run : runs_) {
        const Item& first = *items[run.first];
        const auto count = static_cast<GLsizei>(run.second - run.first);
        const int cull = first.mesh->doubleSided ? 0 : 1;
        if (cull != culling) {
            culling = cull;
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        // A mirroring transform turns the winding of what it places.
        glFrontFace(first.mirrored ? GL_CW : GL_CCW);
        if (lit) {
            if (program != litPrograms_[maps][first.textured]) {
                program = litPrograms_[maps][first.textured];
                glUseProgram(program);
            }
            if (unlit[first.textured] != static_cast<int>(first.unlit)) {
                unlit[first.textured] = first.unlit;
                glUniform1i(glGetUniformLocation(program, "unlit"), first.unlit);
            }
            if (first.textured) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, first.texture);
            }
        }
        glBindVertexArray(first.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t base = at * kInstanceFloats * sizeof(float);
        const auto attribute = [base](unsigned location, int size, int offset) {
            glVertexAttribPointer(
                location, size, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                reinterpret_cast<const void*>(base + static_cast<std::size_t>(offset) * sizeof(float)));
        };
        for (unsigned c = 0; c < 4; ++c) attribute(kModel + c, 4, static_cast<int>(4 * c));
        attribute(kTint, 4, 16);
        attribute(kUvOffset, 2, 20);
        const auto [firstIndex, indexCount] = first.mesh->parts[static_cast<std::size_t>(first.part)];
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * 4),
                                count);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(indexCount / 3) * count;
        at += static_cast<std::size_t>(count);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlRenderer::draw(Engine& engine, int width, int height) {
    stats_ = {};
    drawnKey_ = noSceneKey(width, height);
    Camera* camera = sceneCamera(engine);
    if (!camera || width <= 0 || height <= 0) return;
    const Light* light = sceneLight(engine);
    const Light fallback;
    const Vec3 towardsLight = light ? light->towardsLight() : Light::fallbackTowardsLight();
    const Light& sun = light ? *light : fallback;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Vec3 eye = camera->gameObject().position();
    const Mat4 viewProjection = camera->projection(aspect) * camera->view();
    const bool shadows = shadowFramebuffer_ && sun.shadows && sun.shadowStrength > 0;
    Mat4 lightViewProjection(1);
    if (shadows) lightViewProjection = fitShadow(*camera, aspect, towardsLight, options_.shadowMapSize);
    collect(engine, eye, camera->gameObject().forward(), viewProjection,
            shadows ? &lightViewProjection : nullptr);
    drawnKey_ = keyOfCollected(engine, *camera, sun, towardsLight, viewProjection, lightViewProjection,
                               shadows, width, height);

    auto started = Clock::now();
    const auto lap = [&](double& into) {
        if (finishPasses) glFinish();
        into = millisecondsSince(started);
        started = Clock::now();
    };
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    if (shadows) {
        shadowPass(lightViewProjection);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    }
    lap(stats_.shadowMs);

    glViewport(0, 0, width, height);
    const Color sky = camera->background;
    glClearColor(sky.r, sky.g, sky.b, sky.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // planes are seen from both sides
    glDisable(GL_BLEND);

    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    for (const auto& programs : litPrograms_)
        for (unsigned program : programs) {
            glUseProgram(program);
            setMatrix(program, "viewProjection", viewProjection);
            setMatrix(program, "shadowMatrix", bias * lightViewProjection);
            setVec3(program, "eye", eye);
            setVec3(program, "towardsLight", towardsLight);
            setColor(program, "sunColor", sun.color, sun.intensity);
            setColor(program, "skyColor", sun.skyColor);
            setColor(program, "groundColor", sun.groundColor);
            glUniform1i(glGetUniformLocation(program, "shadows"), shadows ? 1 : 0);
            glUniform1f(glGetUniformLocation(program, "shadowStrength"), sun.shadowStrength);
            glUniform1f(
                glGetUniformLocation(program, "shadowTexel"),
                options_.shadowMapSize > 0 ? 1.0f / static_cast<float>(options_.shadowMapSize) : 0.0f);
        }
    // The moving casters' map and the still ones', or one map of all casters.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows && stillFramebuffer_ ? stillTexture_ : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    Frame frame{viewProjection, towardsLight, sky,     static_cast<unsigned>(framebuffer),
                width,          height,       shadows, 0};
    // What the light does to the kept picture: its view, the still casters' map, its colours.
    const std::array<float, 19> lighting = lightingOf(towardsLight, sun, sky, shadows);
    frame.lightKey =
        hashed(hashed(stillKey_, lighting.data(), sizeof lighting), &lightViewProjection, sizeof(Mat4));
    drawOpaque(frame);
    lap(stats_.opaqueMs);

    // See-through surfaces over the opaque ones, the farthest first.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item* a, const Item* b) { return a->depth > b->depth; });
    drawItems(transparent_, Shading::Lit, false);
    glDepthMask(GL_TRUE);
    for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    lap(stats_.transparentMs);

    const float pixelsPerUnit = 0.5f * static_cast<float>(height) * camera->projection(aspect)[1][1];
    particles_.draw(engine, viewProjection, camera->gameObject().right(), camera->gameObject().up(), eye,
                    camera->gameObject().forward(), pixelsPerUnit);
    lap(stats_.particlesMs);
    forgetUnused();
}

std::uint64_t GlRenderer::frameKey(Engine& engine, int width, int height) {
    Camera* camera = sceneCamera(engine);
    if (!camera || width <= 0 || height <= 0) return noSceneKey(width, height);
    const Light* light = sceneLight(engine);
    const Light fallback;
    const Light& sun = light ? *light : fallback;
    const Vec3 towardsLight = light ? light->towardsLight() : Light::fallbackTowardsLight();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Vec3 eye = camera->gameObject().position();
    const Mat4 viewProjection = camera->projection(aspect) * camera->view();
    const bool shadows = shadowFramebuffer_ && sun.shadows && sun.shadowStrength > 0;
    Mat4 lightViewProjection(1);
    if (shadows) lightViewProjection = fitShadow(*camera, aspect, towardsLight, options_.shadowMapSize);
    const Stats kept = stats_;  // of the last draw, which this is not
    collect(engine, eye, camera->gameObject().forward(), viewProjection,
            shadows ? &lightViewProjection : nullptr);
    stats_ = kept;
    return keyOfCollected(engine, *camera, sun, towardsLight, viewProjection, lightViewProjection, shadows,
                          width, height);
}

// No camera: draw() leaves the window's background alone.
std::uint64_t GlRenderer::noSceneKey(int width, int height) {
    const int size[] = {width, height, -1};
    return hashed(kHashStart, size, sizeof size);
}

std::uint64_t GlRenderer::keyOfCollected(Engine& engine, const Camera& camera, const Light& sun,
                                         Vec3 towardsLight, const Mat4& viewProjection,
                                         const Mat4& lightViewProjection, bool shadows, int width,
                                         int height) const {
    for (const ParticleSystem* system : engine.findObjectsOfType<ParticleSystem>())
        if (system->isActiveAndEnabled() && system->particleCount() > 0) return 0;
    const Color sky = camera.background;
    const Vec3 eye = camera.gameObject().position();
    const std::array<float, 19> lighting = lightingOf(towardsLight, sun, sky, shadows);
    const float view[] = {static_cast<float>(width), static_cast<float>(height), eye.x, eye.y, eye.z};
    std::uint64_t key = hashed(hashed(kHashStart, lighting.data(), sizeof lighting), view, sizeof view);
    key = hashed(key, &viewProjection, sizeof viewProjection);
    key = hashed(key, &lightViewProjection, sizeof lightViewProjection);
    // In collection order, which follows the scene's: the order the items are drawn in.
    for (const Item& item : items_) {
        const auto upload = uploadOf_.find(item.texture);
        const std::uint64_t one[] = {sceneKey(item), upload == uploadOf_.end() ? 0 : upload->second};
        key = hashed(key, one, sizeof one);
        const unsigned char flags[] = {item.seen, item.caster, item.mirrored, item.backdrop};
        key = hashed(key, flags, sizeof flags);
    }
    return key == 0 ? 1 : key;
}

// What a caster puts into the depth map: its mesh part where it stands.
std::uint64_t GlRenderer::casterKey(const Item& item) {
    std::uint64_t h = hashed(kHashStart, &item.mesh, sizeof item.mesh);
    h = hashed(h, &item.part, sizeof item.part);
    return hashed(h, item.instance, 16 * sizeof(float));
}

// What an item puts into the picture: its mesh part where it stands, in its colour, texture and
// shading.
std::uint64_t GlRenderer::sceneKey(const Item& item) {
    std::uint64_t h = hashed(casterKey(item), item.instance + 16, 6 * sizeof(float));
    h = hashed(h, &item.texture, sizeof item.texture);
    return hashed(h, &item.unlit, sizeof item.unlit);
}

// Most of a level stands still, and the sun and the camera with it: the casters that stand still
// are kept in a depth map of their own, drawn again only when that set or the sun's view changes;
// the casters that move are drawn into the other map each frame, and pixels look up both.
void GlRenderer::shadowPass(const Mat4& lightViewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Pushes the stored depth back a little, more on slopes, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram_);
    setMatrix(depthProgram_, "viewProjection", lightViewProjection);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    const int before = stats_.drawCalls;

    steady_.clear();
    moving_.clear();
    for (Item* item : casters_)
        (casterStillness_.stands(casterKey(*item)) ? steady_ : moving_).push_back(item);
    const std::uint64_t steadyKey = hashed(casterStillness_.endFrame(), &lightViewProjection, sizeof(Mat4));

    if (stillFramebuffer_) {
        if (!stillValid_ || steadyKey != stillKey_) {
            glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawItems(steady_, Shading::Depth, true);
            stillKey_ = steadyKey;
            stillValid_ = true;
            ++stats_.shadowRedraws;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawItems(moving_, Shading::Depth, true);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawItems(casters_, Shading::Depth, true);
    }
    stats_.shadowDrawCalls = stats_.drawCalls - before;
    stats_.movingCasters = static_cast<int>(moving_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(0);
}

void GlRenderer::releaseScene() {
    if (sceneFramebuffer_) glDeleteFramebuffers(1, &sceneFramebuffer_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFramebuffer_ = sceneColor_ = sceneDepth_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
    sceneValid_ = false;
}

// A picture of what stands still, as large as the drawable, with a depth buffer in the window's
// own format (24 bits and 8 of stencil) so that it can be copied in. False where it cannot be
// kept: a drawable with several samples a pixel, or a framebuffer the driver refuses.
bool GlRenderer::prepareScene(int width, int height) {
    if (!options_.keepStillScene || sceneRefused_) return false;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > 0) return false;
    if (sceneFramebuffer_ && sceneWidth_ == width && sceneHeight_ == height) return true;
    releaseScene();
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGenRenderbuffers(1, &sceneColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &sceneFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    if (!complete) {
        releaseScene();
        sceneRefused_ = true;
        return false;
    }
    sceneWidth_ = width;
    sceneHeight_ = height;
    return true;
}

// The opaque pass. Most of a level stands still under a camera that stands still: that part is kept
// as a picture (colour and depth), drawn again only when it, the camera or the light changes, and
// copied in each frame. Over it go, again, the still things inside the screen boxes where a moving
// thing's shadow may fall (they are lit with both shadow maps there), then what moves.
void GlRenderer::drawOpaque(const Frame& frame) {
    if (!prepareScene(frame.width, frame.height)) {
        drawItems(opaque_, Shading::Lit, true);
        return;
    }
    stillItems_.clear();
    movingItems_.clear();
    for (Item* item : opaque_)
        (sceneStillness_.stands(sceneKey(*item)) ? stillItems_ : movingItems_).push_back(item);
    std::uint64_t key = hashed(sceneStillness_.endFrame(), &frame.viewProjection, sizeof(Mat4));
    key = hashed(key, &frame.lightKey, sizeof frame.lightKey);
    key = hashed(key, &frame.width, sizeof frame.width);
    key = hashed(key, &frame.height, sizeof frame.height);

    const auto bindShadow = [&](unsigned texture) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, frame.shadows ? texture : 0);
        glActiveTexture(GL_TEXTURE0);
    };
    if (!sceneValid_ || key != sceneKey_) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
        glClearColor(frame.sky.r, frame.sky.g, frame.sky.b, frame.sky.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Lit by the still casters' shadows alone: the moving ones' fall where they are each frame.
        bindShadow(stillFramebuffer_ ? stillTexture_ : shadowTexture_);
        drawItems(stillItems_, Shading::LitByStill, true);
        sceneKey_ = key;
        sceneValid_ = true;
        ++stats_.sceneRedraws;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.framebuffer);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
    bindShadow(shadowTexture_);
    if (frame.shadows && stillFramebuffer_ && !moving_.empty()) lightMovingShadows(frame);
    drawItems(movingItems_, Shading::Lit, true);
}

namespace {

struct ScreenBox {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool whole = false;  // part of it behind the eye: take the whole screen
    void take(const Mat4& viewProjection, Vec3 p, int width, int height) {
        const Vec4 c = viewProjection * Vec4(p, 1);
        if (c.w <= 1e-4f) {
            whole = true;
            return;
        }
        const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width);
        const float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool meets(const ScreenBox& o) const {
        return whole || o.whole || (x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1);
    }
};

// The corners of a mesh box placed by `model`.
std::array<Vec3, 8> cornersOf(const Mat4& model, Vec3 low, Vec3 high) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] =
            Vec3(model * Vec4(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z, 1));
    return corners;
}

}  // namespace

// Where a moving caster's shadow may fall on what stands still: the screen box of its own box and
// of that box carried along the sun's rays down to the lowest top of a still thing (the board's,
// on a level: a shadow reaching down the board's sides is not looked for). The still things in
// those boxes are drawn again there, lit with both shadow maps.
void GlRenderer::lightMovingShadows(const Frame& frame) {
    const Mat4& vp = frame.viewProjection;
    float floor = 1e30f;
    std::vector<ScreenBox> stillBoxes(stillItems_.size());
    for (std::size_t i = 0; i < stillItems_.size(); ++i) {
        const Item& item = *stillItems_[i];
        float top = -1e30f;
        for (Vec3 c : cornersOf(glm::make_mat4(item.instance), item.mesh->low, item.mesh->high)) {
            top = std::max(top, c.y);
            stillBoxes[i].take(vp, c, frame.width, frame.height);
        }
        floor = std::min(floor, top);
    }
    std::vector<ScreenBox> boxes;
    const Vec3 sun = frame.towardsLight;
    for (const Item* caster : moving_) {
        ScreenBox box;
        for (Vec3 c : cornersOf(glm::make_mat4(caster->instance), caster->mesh->low, caster->mesh->high)) {
            box.take(vp, c, frame.width, frame.height);
            if (sun.y > 0.05f)
                box.take(vp, c - sun * ((c.y - floor) / sun.y), frame.width, frame.height);
            else
                box.whole = true;  // a sun at the horizon casts shadows without end
        }
        boxes.push_back(box);
    }
    // Boxes that overlap become one, so that nothing is drawn twice over; then, while there are
    // more than a few, the two whose union adds the least area: each box draws its still things again.
    constexpr std::size_t kMostBoxes = 6;
    const auto joined = [](const ScreenBox& a, const ScreenBox& b) {
        ScreenBox u;
        u.whole = a.whole || b.whole;
        u.x0 = std::min(a.x0, b.x0), u.y0 = std::min(a.y0, b.y0);
        u.x1 = std::max(a.x1, b.x1), u.y1 = std::max(a.y1, b.y1);
        return u;
    };
    const auto area = [](const ScreenBox& b) { return b.whole ? 1e12f : (b.x1 - b.x0) * (b.y1 - b.y0); };
    for (;;) {
        std::size_t best = 0, other = 0;
        float added = 1e30f;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const float cost = boxes[i].meets(boxes[j])
                                       ? -1.0f
                                       : area(joined(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
                if (cost < added) best = i, other = j, added = cost;
            }
        if (added == 1e30f || (added >= 0 && boxes.size() <= kMostBoxes)) break;
        boxes[best] = joined(boxes[best], boxes[other]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(other));
    }
    glEnable(GL_SCISSOR_TEST);
    for (const ScreenBox& box : boxes) {
        const int x0 = box.whole ? 0 : std::clamp(static_cast<int>(std::floor(box.x0)) - 1, 0, frame.width);
        const int y0 = box.whole ? 0 : std::clamp(static_cast<int>(std::floor(box.y0)) - 1, 0, frame.height);
        const int x1 =
            box.whole ? frame.width : std::clamp(static_cast<int>(std::ceil(box.x1)) + 1, 0, frame.width);
        const int y1 =
            box.whole ? frame.height : std::clamp(static_cast<int>(std::ceil(box.y1)) + 1, 0, frame.height);
        if (x1 <= x0 || y1 <= y0) continue;
        fixItems_.clear();
        for (std::size_t i = 0; i < stillItems_.size(); ++i)
            if (stillBoxes[i].meets(box)) fixItems_.push_back(stillItems_[i]);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        stats_.shadowFixShare +=
            static_cast<float>((x1 - x0) * (y1 - y0)) / static_cast<float>(frame.width * frame.height);
        drawItems(fixItems_, Shading::Lit, true);
        ++stats_.shadowFixes;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::forgetUnused() {
    for (auto it = owned_.begin(); it != owned_.end();) {
        if (it->second.owner.expired()) {
            Shared& copy = shared_[it->second.content];
            if (--copy.users == 0) {
                release(copy.gpu);
                shared_.erase(it->second.content);
            }
            it = owned_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fw
