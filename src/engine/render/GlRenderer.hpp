#pragma once
// Draws the scene through OpenGL 3.3 core, in shaders kept to what GLES 3.0 shares with it (so that
// a phone build compiles the same sources under "#version 300 es"):
//
// 1. shadow pass: the shadow-casting renderers whose shadow can fall in view into depth maps seen
//    from the sun (the scene's Light), fitted to the part of the ground the camera sees: those that
//    stand still into a map kept between frames, those that move into one drawn each frame;
// 2. opaque pass, nearest first, back faces of closed meshes left out: lit by the sun (with soft
//    shadows, four filtered taps of the depth maps, or hard ones on a software rasteriser) and a
//    hemisphere of ambient light worked out at the vertices, in colour = material "_Color" x
//    vertex colour x "_MainTex" (its texture offset scrolls it). What stands still is kept as a
//    picture between frames (without multisampling), with what moves and its shadows drawn over;
// 3. see-through pass, back to front, depth tested but not written: materials with a "_TintColor"
//    (feedback planes, flares: unlit, in that tint) or an alpha below 1;
// 4. particles.
// What the camera's view and the sun's box do not reach is left out. Each material of a renderer
// draws the mesh part of its index. Renderers that share a mesh and a texture are drawn together,
// one instanced call for all of them; meshes that components make with the same content share one
// GPU copy, so a level's straights are one call a part.
//
// Needs the window's GL context current when it is made and when it draws; the headless twin of
// the game simply has no renderer.

#include "engine/render/GlParticleRenderer.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Stillness.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class Texture;
struct Material;

class GlRenderer {
public:
    struct Options {
        int shadowMapSize = 2048;  // texels a side; 0 turns shadows off
        bool softShadows = true;   // four filtered lookups a pixel; else one, unfiltered (hard edges)
        // Keep a picture of what stands still between frames (not with several samples a pixel).
        bool keepStillScene = true;
    };
    GlRenderer() : GlRenderer(Options{}) {}
    explicit GlRenderer(Options options);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The shadows a driver affords: software rasterisers (Mesa's llvmpipe, softpipe) pay for every
    // texel and every lookup on the CPU, so they get a smaller map and one lookup a pixel.
    static Options optionsForDriver(std::string_view glRenderer);
    // The options of the settings' "shadows": "auto" (the driver's), "soft", "hard" or "none" (the
    // map size the driver's); false, with the driver's options, for any other text.
    static bool parseShadows(std::string_view text, std::string_view glRenderer, Options& options);

    // Makes a mesh drawable under `name` (replacing one of that name).
    void addMesh(const std::string& name, const Mesh& mesh);
    bool hasMesh(std::string_view name) const { return meshes_.find(name) != meshes_.end(); }

    // Draws the active and the persistent scene on a `width` x `height` drawable.
    void draw(Engine& engine, int width, int height);

    // A key of the picture draw() would make now: the camera's view, the sun, the sky and every
    // item in view or casting a shadow into it, where it stands and in what colours. Two frames with
    // the same key draw the same pixels, so a window may leave the one it shows on the screen. Zero
    // when that cannot be told (particles in flight, no camera).
    std::uint64_t frameKey(Engine& engine, int width, int height);
    // The key of what the last draw() drew (zero as above).
    std::uint64_t drawnKey() const { return drawnKey_; }

    // What the last draw did, and (with `finishPasses`) how long each pass took on the GPU as well:
    // for benchmarks, which want the time put where it is spent.
    struct Stats {
        int renderers = 0;  // drawn in the opaque and see-through passes
        int culled = 0;     // neither in view nor casting a shadow into it
        int drawCalls = 0;  // all passes
        int shadowDrawCalls = 0;
        int triangles = 0;         // all passes
        int shadowRedraws = 0;     // times the still casters' depth map was drawn again (0 or 1)
        int movingCasters = 0;     // casters drawn over the still ones
        int sceneRedraws = 0;      // times the picture of what stands still was drawn again (0 or 1)
        int shadowFixes = 0;       // screen boxes where still things were drawn again under moving shadows
        float shadowFixShare = 0;  // of the screen those boxes cover, together
        double shadowMs = 0, opaqueMs = 0, transparentMs = 0, particlesMs = 0;
    };
    const Stats& stats() const { return stats_; }
    bool finishPasses = false;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> parts;  // first index, count
        float radius = 0;      // of the sphere about the origin that holds every vertex
        Vec3 low{0}, high{0};  // the box that holds every vertex
        bool doubleSided = false;
    };
    struct Shared {  // one GPU copy of meshes with the same content
        GpuMesh gpu;
        int users = 0;
    };
    struct OwnedMesh {  // a mesh made by a component, kept while its owner keeps the mesh
        std::weak_ptr<const Mesh> owner;
        std::uint64_t content = 0;
    };
    struct Item {  // one material of one renderer, this frame
        const GpuMesh* mesh;
        int part;
        unsigned texture;
        float instance[22];  // model, colour, texture offset
        float depth;         // along the camera's view, for sorting see-through items
        bool seen;           // in the camera's view (else only a shadow caster)
        bool unlit;
        bool textured;  // else the white texture: the untextured shader, which samples nothing
        bool mirrored;  // placed by a transform that mirrors, which turns the winding
        bool caster;
        bool backdrop;  // ground and boards, drawn after the rest so that little of them is shaded
    };

    const GpuMesh* mesh(std::string_view name);
    const GpuMesh* mesh(const std::shared_ptr<const Mesh>& data);
    void upload(GpuMesh& gpu, const Mesh& mesh);
    static void release(GpuMesh& gpu);
    unsigned texture(Engine& engine, const std::string& name);
    // The items of the renderers the camera sees, and of those whose shadow may fall in its view
    // (none without `lightViewProjection`).
    void collect(Engine& engine, Vec3 eye, Vec3 forward, const Mat4& viewProjection,
                 const Mat4* lightViewProjection);
    // Into a shadow map; lit with the shadows of every caster; or lit with those of the casters
    // that stand still alone (the picture kept of what stands still).
    enum class Shading { Depth, Lit, LitByStill };
    void drawItems(std::vector<Item*>& items, Shading shading, bool grouped);
    void shadowPass(const Mat4& lightViewProjection);
    static std::uint64_t casterKey(const Item& item);
    static std::uint64_t sceneKey(const Item& item);
    bool makeShadowMap(unsigned& texture, unsigned& framebuffer);
    struct Frame {  // what the opaque pass draws with
        Mat4 viewProjection;
        Vec3 towardsLight;
        Color sky;
        unsigned framebuffer;
        int width, height;
        bool shadows;
        std::uint64_t lightKey;
    };
    static std::uint64_t noSceneKey(int width, int height);
    std::uint64_t keyOfCollected(Engine& engine, const Camera& camera, const Light& sun, Vec3 towardsLight,
                                 const Mat4& viewProjection, const Mat4& lightViewProjection, bool shadows,
                                 int width, int height) const;
    void drawOpaque(const Frame& frame);
    void lightMovingShadows(const Frame& frame);
    bool prepareScene(int width, int height);
    void releaseScene();
    void forgetUnused();

    Options options_;
    // By the shadow maps they look up (one, or the moving and the still casters' apart), then
    // untextured and textured.
    unsigned litPrograms_[2][2] = {{0, 0}, {0, 0}};
    unsigned depthProgram_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0, whiteTexture_ = 0;
    // The depth map of the casters that stood still: its key, and last frame's casters with the
    // frames each has stood where it is.
    unsigned stillFramebuffer_ = 0, stillTexture_ = 0;
    std::uint64_t stillKey_ = 0;
    bool stillValid_ = false;
    // A caster, or an opaque item, stands still after a second's frames where it is: a train moves
    // only in the frames that run a physics step, and a cow pauses between its moves, and either
    // would otherwise go in and out of what is kept, which is then drawn again each time.
    Stillness casterStillness_{60}, sceneStillness_{60};
    std::vector<Item*> steady_, moving_;
    // The kept picture of the opaque things that stand still.
    unsigned sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    std::uint64_t sceneKey_ = 0;
    bool sceneValid_ = false, sceneRefused_ = false;
    std::vector<Item*> stillItems_, movingItems_, fixItems_;
    std::map<std::string, GpuMesh, std::less<>> meshes_;
    std::map<const Mesh*, OwnedMesh> owned_;
    std::map<std::uint64_t, Shared> shared_;
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
    };
    std::map<std::string, GpuTexture, std::less<>> textures_;
    std::vector<Item> items_;
    std::vector<Item*> opaque_, transparent_, casters_;
    std::vector<float> instances_;
    struct Run {
        std::size_t first, second;  // items [first, second)
    };
    std::vector<Run> runs_;
    GlParticleRenderer particles_;
    Stats stats_;
    std::uint64_t drawnKey_ = 0;
    std::uint64_t uploads_ = 0;                             // pictures uploaded so far
    std::unordered_map<unsigned, std::uint64_t> uploadOf_;  // GL name to the upload it holds now
};

}  // namespace fw
