#include "game/scenery/PieceLook.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/Bank.hpp"
#include "game/look/ModelKit.hpp"
#include "game/look/ShapeMark.hpp"
#include "game/scenery/SceneryTextures.hpp"
#include "game/track/Railway_1x1.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr float G = 3.7f;  // the ground
constexpr float R = 4.4f;  // the top of the rails
constexpr float kPi = 3.14159265358979f;

using fw::Color;
using fw::Vec3;

struct Context {
    const Palette& p;
    Era era;
    int color;
    int variant;
};

// A lump of rock: a box turned off square, flattened, in a slightly varied colour.
void boulder(ModelKit& k, Vec3 at, float size, Color c, int seed) {
    const float a = static_cast<float>((seed * 37) % 90), b = static_cast<float>((seed * 53) % 40) - 20;
    k.box(at, {size, size * 0.7f, size * 0.9f}, ModelKit::shade(c, ((seed % 3) - 1) * 0.08f),
          {b, a, b * 0.5f});
}

void station(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    const Color deck = x.era == Era::FarWest ? p.wood : p.stone;
    k.box({0, G + 0.35f, 3.4f}, {15, 0.7f, 4.4f}, deck);
    k.box({0, G + 0.72f, 1.45f}, {15, 0.05f, 0.3f}, x.era == Era::Future ? p.light : p.accent);
    // The canopy keeps to the back of the platform: the level camera looks down on the queues in
    // front of it (places 1 to 4 from the track).
    for (float px : {-6.0f, 0.0f, 6.0f}) k.cylinder({px, G + 2.3f, 4.7f}, {0.22f, 3.2f, 0.22f}, p.metal);
    k.box({0, G + 3.95f, 5.3f}, {14.4f, 0.18f, 1.8f}, p.roof, {-8, 0, 0});
    if (x.era == Era::Future) k.box({0, G + 3.82f, 4.45f}, {14.4f, 0.08f, 0.2f}, p.light);
    // The station house behind the platform.
    k.box({-2.5f, G + 1.9f, 7.4f}, {8, 3.8f, 3}, p.wall);
    k.box({-2.5f, G + 0.3f, 7.4f}, {8.1f, 0.6f, 3.1f}, p.wallTrim);
    if (x.era == Era::Future) {
        k.cylinder({-2.5f, G + 4.0f, 7.4f}, {8, 0.6f, 3}, p.roof, {0, 0, 90}, 10);
    } else {
        k.wedge({-2.5f, G + 4.5f, 7.4f}, {8.6f, 1.5f, 3.6f}, p.roof);
    }
    k.box({-2.5f, G + 1.3f, 5.88f}, {1.3f, 2.4f, 0.1f}, p.wood);
    for (float wx : {-5.3f, 0.3f}) k.box({wx, G + 2.3f, 5.88f}, {1.2f, 1.2f, 0.1f}, p.glass);
    k.box({-2.5f, G + 3.3f, 5.85f}, {3.2f, 0.6f, 0.1f}, p.wallTrim);
    // A bench and a lamp on the platform.
    k.box({4, G + 1.2f, 4.6f}, {2, 0.12f, 0.6f}, p.wood)
        .box({4, G + 0.95f, 4.6f}, {1.8f, 0.5f, 0.1f}, p.metal);
    k.cylinder({7, G + 2.2f, 2.1f}, {0.12f, 3, 0.12f}, p.dark)
        .sphere({7, G + 3.8f, 2.1f}, {0.45f, 0.45f, 0.45f}, p.light);
}

// Built standing along +z (the queue tilts it up by a quarter turn), feet at z = 2.8: where the
// platform top is once it stands in the queue.
void passenger(ModelKit& k, const Context& x) {
    const Color paint = ModelKit::trainColor(x.color);
    const Color skin{0.96f, 0.8f, 0.66f, 1};
    const float f = 2.8f;
    const Vec3 up(90, 0, 0);
    k.cylinder({-0.13f, 0, f + 0.35f}, {0.2f, 0.7f, 0.2f}, x.p.dark, up, 8);
    k.cylinder({0.13f, 0, f + 0.35f}, {0.2f, 0.7f, 0.2f}, x.p.dark, up, 8);
    k.cylinder({0, 0, f + 1.05f}, {0.6f, 0.75f, 0.45f}, paint, up, 10);
    k.sphere({0, 0, f + 1.65f}, {0.45f, 0.45f, 0.45f}, skin);
    k.cylinder({0, 0, f + 1.9f}, {0.5f, 0.12f, 0.5f}, ModelKit::shade(paint, -0.35f), up, 10);
}

void bank(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    k.box({0, G + 0.25f, 5.5f}, {10, 0.5f, 5}, p.stone);
    k.box({0, G + 2.4f, 6.2f}, {8.6f, 4, 3.6f}, p.wall);
    for (float cx : {-3.6f, -1.2f, 1.2f, 3.6f})
        k.cylinder({cx, G + 2.4f, 4.0f}, {0.5f, 3.8f, 0.5f}, p.wallTrim);
    k.box({0, G + 4.55f, 5.6f}, {9.4f, 0.4f, 4.8f}, p.wallTrim);
    k.wedge({0, G + 5.4f, 5.6f}, {9.4f, 1.3f, 4.8f}, p.roof, {0, 90, 0});
    k.box({0, G + 1.6f, 4.35f}, {1.6f, 2.4f, 0.1f}, p.wood);
    k.cylinder({0, G + 3.6f, 4.1f}, {1.0f, 0.12f, 1.0f}, p.accent, {90, 0, 0}, 16);  // a coin emblem
}

void coin(ModelKit& k, const Context& x) {
    const Color gold = ModelKit::shade(x.p.accent, 0.15f);
    k.cylinder({0, 0, 0}, {1.2f, 0.2f, 1.2f}, gold, {90, 0, 0}, 16);
    k.cylinder({0, 0, 0}, {0.8f, 0.24f, 0.8f}, ModelKit::shade(gold, -0.15f), {90, 0, 0}, 16);
}

void rocks(ModelKit& k, const Context& x) {
    const Color stone = x.era == Era::FarWest ? x.p.stone : ModelKit::shade(x.p.stone, -0.1f);
    const Vec3 at[] = {{-5, G + 1.2f, 0.3f},    {-2.5f, G + 1.8f, -0.6f}, {0, G + 2.2f, 0.4f},
                       {2.6f, G + 1.6f, -0.2f}, {5, G + 1.1f, 0.5f},      {-1, G + 3.4f, 0},
                       {1.5f, G + 3.1f, 0.6f},  {-3.8f, G + 0.8f, 1.8f},  {3.6f, G + 0.8f, -1.9f},
                       {0.5f, G + 0.9f, -2.2f}};
    const float size[] = {2.4f, 2.8f, 3.2f, 2.6f, 2.2f, 2.0f, 1.8f, 1.6f, 1.5f, 1.4f};
    for (int i = 0; i < 10; ++i) boulder(k, at[i], size[i], stone, i + 1);
}

void dynamite(ModelKit& k, const Context&) {
    const Color red{0.82f, 0.12f, 0.1f, 1}, band{0.95f, 0.92f, 0.85f, 1};
    for (float dx : {-0.22f, 0.0f, 0.22f}) k.cylinder({dx, 0.7f, 0}, {0.22f, 1.4f, 0.22f}, red, {0, 0, 0}, 8);
    k.cylinder({0, 0.9f, 0}, {0.7f, 0.15f, 0.34f}, band, {0, 0, 0}, 10);
    k.cylinder({0, 1.65f, 0}, {0.05f, 0.5f, 0.05f}, {0.2f, 0.18f, 0.15f, 1}, {0, 0, 20}, 4);
}

// A tall signal by the track: the green lamp at G + 3.5, the red one 2.4 higher (where the flare
// moves to when the light turns red). The lamps are painted on the face, which comes first: the
// light's own material (its face texture, red or green lit) paints it, the next one the housing.
void signal(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    fw::Mesh& m = k.mesh;
    // Facing -z, the camera's side; the texture's top row at the top, its left edge on the viewer's left.
    const float half = SceneryTextures::kFaceWidth / 2, bottom = G + 3.5f - SceneryTextures::kFaceGreenLamp;
    const float top = bottom + SceneryTextures::kFaceHeight;
    const Vec3 corners[] = {
        {half, bottom, -0.36f}, {-half, bottom, -0.36f}, {-half, top, -0.36f}, {half, top, -0.36f}};
    const fw::Vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back({0, 0, -1});
        m.uvs.push_back(uvs[i]);
    }
    m.indices.insert(m.indices.end(), {0, 2, 1, 0, 3, 2});  // the engine's winding, as Mesh::plane's
    m.beginSubmesh();
    k.box({0, G + 0.15f, 0}, {0.9f, 0.3f, 0.9f}, p.stone);
    k.cylinder({0, G + 1.6f, 0}, {0.25f, 3.0f, 0.25f}, p.metal);
    k.box({0, G + 4.7f, 0}, {1.0f, 3.6f, 0.7f}, p.dark);
    for (float y : {3.5f, 5.9f}) k.box({0, G + y + 0.45f, -0.55f}, {0.8f, 0.08f, 0.4f}, p.dark);  // hoods
}

void flare(ModelKit& k, const Context&) {
    k.cylinder({0, 0, 0}, {0.55f, 0.05f, 0.55f}, {1, 1, 1, 1}, {90, 0, 0}, 12);
    k.sphere({0, 0, 0.05f}, {0.3f, 0.3f, 0.2f}, {1, 1, 1, 1});
}

void barrierPost(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    k.box({0, G + 0.2f, 0}, {1.0f, 0.4f, 1.0f}, p.stone);
    k.box({0, G + 1.4f, 0}, {0.5f, 2.2f, 0.5f}, p.metal);
    k.cylinder({0, G + 1.4f, -0.3f}, {0.5f, 0.1f, 0.5f}, p.dark, {90, 0, 0}, 12);
    // The crossing's warning cross, red on white.
    for (float a : {45.0f, -45.0f}) {
        k.box({0, G + 3.2f, 0}, {1.9f, 0.34f, 0.08f}, {0.96f, 0.96f, 0.94f, 1}, {a, 0, 0});
        k.box({0, G + 3.2f, -0.05f}, {1.7f, 0.16f, 0.04f}, {0.82f, 0.1f, 0.08f, 1}, {a, 0, 0});
    }
    k.cylinder({0, G + 2.4f, 0}, {0.15f, 1.6f, 0.15f}, p.metal);
}

// Swings about its own origin (the pivot on the post); reaches 7.5 along +x.
void barrierArm(ModelKit& k, const Context&) {
    const Color red{0.85f, 0.1f, 0.08f, 1}, white{0.97f, 0.97f, 0.95f, 1};
    for (int i = 0; i < 10; ++i) k.box({0.4f + 0.75f * i, 0, 0}, {0.75f, 0.28f, 0.22f}, i % 2 ? white : red);
    k.box({-0.5f, 0, 0}, {0.9f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.27f, 1});
}

// Over the pad's two straights (x from -5 to 5): a frame between the rails, kerbs on the ground.
void speedup(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    k.box({0, R - 0.26f, 0}, {9.8f, 0.12f, 1.4f}, p.dark);
    k.box({0, R - 0.2f, 0.72f}, {9.8f, 0.1f, 0.08f}, p.accent)
        .box({0, R - 0.2f, -0.72f}, {9.8f, 0.1f, 0.08f}, p.accent);
    for (float z : {2.1f, -2.1f}) k.box({0, G + 0.1f, z}, {9.6f, 0.2f, 0.9f}, p.accent);
}

void portal(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    const Color frame = x.era == Era::Future ? p.wallTrim : p.metal;
    const int n = 18;
    for (int i = 0; i <= n / 2; ++i) {  // an arch over the track
        const float a = kPi * i / (n / 2);
        const Vec3 c(0, G + 2.2f + 3.6f * std::sin(a), -3.6f * std::cos(a));
        k.box(c, {0.9f, 0.7f, 1.4f}, i % 2 ? frame : ModelKit::shade(frame, -0.15f), {-a * 180 / kPi, 0, 0});
    }
    for (float z : {-3.6f, 3.6f}) {
        k.box({0, G + 1.1f, z}, {1.0f, 2.2f, 1.0f}, frame);
        k.box({0, G + 0.2f, z}, {1.6f, 0.4f, 1.6f}, p.stone);
        k.sphere({0, G + 2.4f, z}, {0.6f, 0.6f, 0.6f}, p.light);
    }
}

// A destination: a buffer stop in the colour at the piece's +x end, a post with the colour's mark
// on the camera's side, and coloured kerbs along the track.
void destination(ModelKit& k, const Context& x) {
    const Color paint = ModelKit::trainColor(x.color);
    const Palette& p = x.p;
    k.box({2.2f, R + 0.1f, 0}, {0.5f, 0.9f, 2.2f}, paint);
    k.box({2.6f, R - 0.2f, 0}, {0.4f, 0.8f, 1.6f}, p.dark);
    for (float z : {-0.55f, 0.55f})
        k.cylinder({1.9f, R + 0.3f, z}, {0.34f, 0.35f, 0.34f}, p.metal, {0, 0, 90}, 10);
    for (float z : {-1.95f, 1.95f}) k.box({0, G + 0.05f, z}, {5, 0.12f, 0.35f}, paint);
    k.cylinder({0, G + 1.4f, -2.4f}, {0.16f, 2.8f, 0.16f}, p.metal);
}

void tree(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    const int v = x.variant % 2;
    switch (x.era) {
        case Era::FarWest:
            if (v == 0) {  // a saguaro
                k.cylinder({0, G + 2, 0}, {0.7f, 4, 0.7f}, p.foliage, {0, 0, 0}, 8);
                k.sphere({0, G + 4, 0}, {0.7f, 0.7f, 0.7f}, p.foliage);
                k.cylinder({0.6f, G + 2, 0}, {0.45f, 0.9f, 0.45f}, p.foliage, {0, 0, 90}, 8);
                k.cylinder({1.0f, G + 2.6f, 0}, {0.45f, 1.4f, 0.45f}, p.foliageDark, {0, 0, 0}, 8);
                k.cylinder({-0.5f, G + 1.5f, 0}, {0.4f, 0.7f, 0.4f}, p.foliage, {0, 0, 90}, 8);
                k.cylinder({-0.8f, G + 2.0f, 0}, {0.4f, 1.1f, 0.4f}, p.foliageDark, {0, 0, 0}, 8);
            } else {  // a bare dry tree
                k.cylinder({0, G + 1.5f, 0}, {0.35f, 3, 0.35f}, p.trunk, {0, 0, 0}, 6);
                k.cylinder({0.5f, G + 3.2f, 0}, {0.18f, 1.6f, 0.18f}, p.trunk, {0, 0, -35}, 6);
                k.cylinder({-0.4f, G + 3.0f, 0.2f}, {0.16f, 1.4f, 0.16f}, p.trunk, {25, 0, 35}, 6);
                k.sphere({0.2f, G + 3.9f, 0}, {1.4f, 0.9f, 1.4f}, p.foliageDark);
            }
            break;
        case Era::Future:
            k.cylinder({0, G + 1.2f, 0}, {0.2f, 2.4f, 0.2f}, p.metal, {0, 0, 0}, 6);
            if (v == 0) {
                k.cone({0, G + 3.4f, 0}, {1.6f, 3.2f, 1.6f}, p.foliage, {0, 0, 0}, 6);
            } else {
                k.sphere({0, G + 3.2f, 0}, {2.2f, 2.2f, 2.2f}, p.foliage);
                k.cylinder({0, G + 3.2f, 0}, {2.3f, 0.12f, 2.3f}, p.light, {0, 0, 0}, 12);
            }
            break;
        default:
            k.cylinder({0, G + 1.0f, 0}, {0.45f, 2.0f, 0.45f}, p.trunk, {0, 0, 0}, 8);
            if (v == 0) {  // a round broadleaf
                k.sphere({0, G + 3.3f, 0}, {3.0f, 2.8f, 3.0f}, p.foliage);
                k.sphere({0.7f, G + 4.2f, 0.3f}, {1.8f, 1.6f, 1.8f}, ModelKit::shade(p.foliage, 0.08f));
            } else {  // a pine
                for (int i = 0; i < 3; ++i)
                    k.cone({0, G + 2.2f + 1.2f * i, 0}, {2.8f - 0.7f * i, 1.9f, 2.8f - 0.7f * i},
                           p.foliageDark, {0, 0, 0}, 8);
            }
    }
}

void bush(ModelKit& k, const Context& x) {
    const Color c = x.era == Era::FarWest ? x.p.foliageDark : x.p.foliage;
    k.sphere({0, G + 0.5f, 0}, {1.6f, 1.1f, 1.4f}, c);
    k.sphere({0.8f, G + 0.4f, 0.3f}, {1.0f, 0.8f, 1.0f}, ModelKit::shade(c, -0.1f));
    k.sphere({-0.6f, G + 0.35f, -0.4f}, {0.9f, 0.7f, 0.9f}, ModelKit::shade(c, 0.08f));
}

void house(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    switch (x.era) {
        case Era::FarWest:  // a plank store with a false front and a porch
            k.box({0, G + 1.6f, 0}, {4, 3.2f, 3.4f}, p.wall);
            k.box({0, G + 2.6f, -1.75f}, {4.4f, 5.2f, 0.2f}, p.wood);
            k.box({0, G + 3.6f, 0.2f}, {4, 0.2f, 3.4f}, p.roof, {-6, 0, 0});
            k.box({0, G + 2.6f, -2.6f}, {4.4f, 0.15f, 1.6f}, p.roof);
            for (float px : {-2.0f, 2.0f})
                k.cylinder({px, G + 1.3f, -3.3f}, {0.16f, 2.6f, 0.16f}, p.wood, {0, 0, 0}, 6);
            k.box({0, G + 1.1f, -1.87f}, {1.1f, 2.2f, 0.05f}, p.dark);
            k.box({0, G + 4.3f, -1.87f}, {3, 0.6f, 0.05f}, p.wallTrim);
            break;
        case Era::Future:  // a dome with a glass band
            k.cylinder({0, G + 0.6f, 0}, {4.4f, 1.2f, 4.4f}, p.wallTrim, {0, 0, 0}, 16);
            k.sphere({0, G + 1.2f, 0}, {4.2f, 3.6f, 4.2f}, p.wall);
            k.cylinder({0, G + 1.7f, 0}, {4.3f, 0.5f, 4.3f}, p.glass, {0, 0, 0}, 16);
            k.cylinder({0, G + 3.2f, 0}, {0.12f, 1.6f, 0.12f}, p.metal, {0, 0, 0}, 6);
            k.sphere({0, G + 4.0f, 0}, {0.4f, 0.4f, 0.4f}, p.light);
            break;
        default: {
            const bool industrial = x.era == Era::Industrial;
            k.box({0, G + 1.5f, 0}, {4.4f, 3, 3.4f}, p.wall);
            k.box({0, G + 0.2f, 0}, {4.5f, 0.4f, 3.5f}, p.wallTrim);
            k.wedge({0, G + 3.7f, 0}, {4.9f, 1.6f, 3.9f}, p.roof);
            k.box({1.3f, G + 4.1f, 0.6f}, {0.6f, 1.6f, 0.6f},
                  industrial ? ModelKit::shade(p.wall, -0.15f) : p.wallTrim);
            k.box({-0.9f, G + 1.1f, -1.72f}, {0.9f, 1.9f, 0.08f}, p.wood);
            for (float wx : {0.7f, 1.7f}) k.box({wx, G + 1.9f, -1.72f}, {0.7f, 0.8f, 0.08f}, p.glass);
            k.box({-1.6f, G + 2.2f, -1.72f}, {0.6f, 0.7f, 0.08f}, p.glass);
            if (industrial && x.variant % 2) {  // a works chimney behind
                k.cylinder({-1.2f, G + 5, 1.2f}, {0.9f, 10, 0.9f}, ModelKit::shade(p.wall, -0.2f), {0, 0, 0},
                           10);
                k.cylinder({-1.2f, G + 9.8f, 1.2f}, {1.1f, 0.4f, 1.1f}, p.dark, {0, 0, 0}, 10);
            }
        }
    }
}

void rock(ModelKit& k, const Context& x) {
    if (x.era == Era::FarWest && x.variant % 2) {  // a small mesa
        k.box({0, G + 1.5f, 0}, {3.4f, 3, 2.8f}, x.p.stone, {0, 12, 0});
        k.box({0, G + 3.1f, 0}, {3.0f, 0.3f, 2.4f}, ModelKit::shade(x.p.stone, 0.1f), {0, 12, 0});
        k.box({0, G + 0.8f, 0}, {3.8f, 1.6f, 3.2f}, ModelKit::shade(x.p.stone, -0.1f), {0, 12, 0});
        return;
    }
    boulder(k, {0, G + 0.6f, 0}, 2.0f, x.p.stone, 2);
    boulder(k, {1.1f, G + 0.4f, 0.6f}, 1.2f, x.p.stone, 5);
    boulder(k, {-0.9f, G + 0.3f, -0.5f}, 0.9f, x.p.stone, 7);
}

void pond(ModelKit& k, const Context& x) {
    k.cylinder({0, G + 0.02f, 0}, {6.4f, 0.04f, 5.4f}, ModelKit::shade(x.p.grassDark, -0.05f), {0, 0, 0}, 20);
    k.cylinder({0, G + 0.05f, 0}, {5.6f, 0.04f, 4.6f}, x.p.water, {0, 0, 0}, 20);
    k.cylinder({1.2f, G + 0.08f, 0.6f}, {1.2f, 0.02f, 0.8f}, ModelKit::shade(x.p.water, 0.25f), {0, 0, 0},
               10);
}

// A switch's ground frame, about the pivot of its handle (lever_handle) at G + 0.75: a plinth, two
// cheeks the handle throws between and the pin it turns on, in the era's materials.
void leverFrame(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    const Color plinth = x.era == Era::FarWest ? p.wood : x.era == Era::Future ? p.metal : p.stone;
    const Color cheek = x.era == Era::FarWest  ? ModelKit::shade(p.wood, -0.2f)
                        : x.era == Era::Modern ? p.accent
                                               : p.dark;
    k.box({0, G + 0.08f, 0}, {1.8f, 0.16f, 1.1f}, plinth)
        .box({0, G + 0.2f, 0}, {1.3f, 0.08f, 0.7f}, ModelKit::shade(plinth, -0.12f));
    for (const float z : {-0.2f, 0.2f}) k.box({0, G + 0.5f, z}, {1.0f, 0.6f, 0.08f}, cheek);
    k.cylinder({0, G + 0.75f, 0}, {0.18f, 0.56f, 0.18f}, p.metal, {90, 0, 0}, 8);
    if (x.era == Era::Future) k.box({0, G + 0.17f, 0.56f}, {1.4f, 0.05f, 0.03f}, p.light);
}

// The handle of a switch's ground frame, about its pivot, upright: a rod with its catch and a grip
// at the top.
void leverHandle(ModelKit& k, const Context& x) {
    const Palette& p = x.p;
    const Color grip = x.era == Era::Industrial ? Color{0.78f, 0.2f, 0.14f, 1}
                       : x.era == Era::Future   ? p.light
                                                : p.accent;
    k.box({0, 0.8f, 0}, {0.12f, 1.6f, 0.12f}, p.metal)
        .box({0.09f, 0.95f, 0}, {0.04f, 0.9f, 0.05f}, ModelKit::shade(p.metal, -0.25f))
        .box({0, -0.12f, 0}, {0.22f, 0.3f, 0.2f}, p.dark)
        .cylinder({0, 1.62f, 0}, {0.17f, 0.36f, 0.17f}, grip, {90, 0, 0}, 8);
}

// The arrow a switch shows on the branch it is set to, pointing along its local +x: flat, in the
// era's marking paint, made to lie between the rails over the click-feedback plane.
void routeArrow(ModelKit& k, const Context& x) {
    const Color paint = x.p.marking;
    k.box({-0.35f, 0, 0}, {1.5f, 0.06f, 0.3f}, paint)
        .box({0.43f, 0, 0.27f}, {0.9f, 0.06f, 0.28f}, paint, {0, 40, 0})
        .box({0.43f, 0, -0.27f}, {0.9f, 0.06f, 0.28f}, paint, {0, -40, 0});
}

const std::map<std::string, std::function<void(ModelKit&, const Context&)>>& builders() {
    static const std::map<std::string, std::function<void(ModelKit&, const Context&)>> table{
        {"station", station},
        {"passenger", passenger},
        {"bank", bank},
        {"coin", coin},
        {"rocks", rocks},
        {"dynamite", dynamite},
        {"signal", signal},
        {"flare", flare},
        {"barrier_post", barrierPost},
        {"barrier_arm", barrierArm},
        {"speedup", speedup},
        {"portal", portal},
        {"destination", destination},
        {"tree", tree},
        {"bush", bush},
        {"house", house},
        {"rock", rock},
        {"pond", pond},
        {"lever_frame", leverFrame},
        {"lever_handle", leverHandle},
        {"route_arrow", routeArrow}};
    return table;
}

}  // namespace

const std::vector<std::string>& PieceLook::kinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, build] : builders()) all.push_back(name);
        return all;
    }();
    return names;
}

fw::Mesh PieceLook::build(const std::string& kind, Era era, int color, int variant) {
    auto it = builders().find(kind);
    if (it == builders().end()) return {};
    ModelKit kit;
    it->second(kit, Context{EraStyle::palette(era), era, color, variant});
    return std::move(kit.mesh);
}

bool PieceLook::markPlace(const std::string& kind, Vec3& position, Vec3& degrees, float& diameter) {
    if (kind == "passenger") {  // above the head, leaning towards the track and the camera
        position = {0, 0.25f, 2.8f + 2.45f};
        degrees = {-60, 0, 0};
        diameter = 0.8f;
    } else if (kind == "destination") {  // on the post, facing the camera, tipped up
        position = {0, G + 3.2f, -2.5f};
        degrees = {-25, 180, 0};
        diameter = 1.7f;
    } else if (kind == "bank") {  // on the roof's ridge over the track, tipped up to the camera
        position = {0, G + 6.75f, 1.8f};
        degrees = {-50, 180, 0};
        diameter = 1.6f;
    } else {
        return false;
    }
    return true;
}

void PieceLook::awake() {
    if (kind.empty()) return;  // added in code, its kind not set yet
    Era style = EraStyle::ofScene(engine());
    if (!era.empty() && !EraStyle::fromName(era, style))
        engine().log().warning("PieceLook: unknown era '" + era + "' on " + gameObject().name());
    int colour = color;
    if (colour < 0) {
        const Railway_1x1* piece = getComponent<Railway_1x1>();
        if (!piece && gameObject().parent()) piece = gameObject().parent()->getComponent<Railway_1x1>();
        const Bank* bank = getComponent<Bank>();
        colour = bank ? bank->trainColor : piece ? piece->color : 0;
    }
    SceneryTextures::ensure(engine());
    fw::Mesh mesh = build(kind, style, colour, variant);
    if (mesh.positions.empty()) {
        engine().log().warning("PieceLook: unknown kind '" + kind + "' on " + gameObject().name());
        return;
    }
    fw::MeshRenderer* renderer = getComponent<fw::MeshRenderer>();
    if (!renderer) renderer = &gameObject().addComponent<fw::MeshRenderer>();
    // A model in several parts (a signal's face and housing) needs a material for each.
    while (renderer->materialCount() < mesh.submeshCount()) renderer->materials.emplace_back();
    renderer->meshData = std::make_shared<const fw::Mesh>(std::move(mesh));
    renderer->castShadows = castShadows;
    Vec3 position, degrees;
    float diameter = 1;
    if (ModelKit::shapeOf(colour) != Shape::None && markPlace(kind, position, degrees, diameter) &&
        !gameObject().findChild("shape_mark"))
        ShapeMark::attach(gameObject(), colour, position, degrees, diameter);
}
