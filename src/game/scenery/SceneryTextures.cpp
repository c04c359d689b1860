#include "game/scenery/SceneryTextures.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/TextureStore.hpp"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

std::uint8_t byte(float f) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, f)) * 255));
}

// colourAt gets u and v from 0 up to but not including 1, and v = 0 is the top row.
template <class F>
std::shared_ptr<const fw::Texture> paint(const std::string& name, F colourAt, int width = kSize,
                                         int height = kSize) {
    fw::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const fw::Color c = colourAt(static_cast<float>(x) / width, static_cast<float>(y) / height);
            std::uint8_t* px = image.pixel(x, y);
            px[0] = byte(c.r), px[1] = byte(c.g), px[2] = byte(c.b), px[3] = byte(c.a);
        }
    return std::make_shared<const fw::Texture>(name, std::move(image));
}

// A cheap repeatable grain: hashed lattice values, smoothly blended.
float grain(float u, float v) {
    const auto hash = [](int x, int y) {
        std::uint32_t h =
            static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffff) / 65535.0f;
    };
    const float x = u * 8, y = v * 8;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const float fx = x - ix, fy = y - iy;
    // The remainder wraps the 8 by 8 lattice, so the right edge blends back into the left and the
    // tripled u and v in make repeat without a seam. u and v must not be negative.
    const auto at = [&](int dx, int dy) { return hash((ix + dx) % 8, (iy + dy) % 8); };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx, bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

std::shared_ptr<const fw::Texture> make(const std::string& name) {
    if (name == "train_df_burn")
        return paint(name, [](float u, float v) {
            const float g = 0.12f + 0.22f * grain(u, v) + 0.1f * grain(u * 3, v * 3);
            return fw::Color{g * 1.1f, g * 0.95f, g * 0.85f, 1};
        });
    if (name == "Materials/portal_gate")
        // Three bands a tile, bent by a whole sine wave across: both edges of the tile meet the
        // next copy, so the scroll shows no seam. Light, to be tinted by the gate's colour.
        return paint(name, [](float u, float v) {
            const float w = 0.5f + 0.5f * std::cos(2 * kPi * (3 * v + 0.15f * std::sin(2 * kPi * u)));
            const float k = 0.45f + 0.55f * w * w;
            return fw::Color{k, k, k, 1};
        });
    if (name.rfind("Materials/speedup_", 0) == 0) {
        const float phase = static_cast<float>(name.back() - '0') / 4.0f;
        // Two chevrons pointing along +u, on the pad's dark ground, moving by a quarter a frame.
        return paint(name, [phase](float u, float v) {
            const float w = std::fmod((1 - u) * 2 - std::fabs(v - 0.5f) * 1.2f - phase + 4.0f, 1.0f);
            const bool lit = w > 0.55f && w < 0.85f && v > 0.12f && v < 0.88f;
            return lit ? fw::Color{1.0f, 0.78f, 0.1f, 1} : fw::Color{0.16f, 0.16f, 0.18f, 1};
        });
    }
    // A signal's face: two lenses on the dark housing, the one of this state lit and glowing, the
    // other dim. Measured in model units so that the lenses come out round on the face.
    const bool red = name == "Materials/semaforo_rojo";
    using T = SceneryTextures;
    return paint(
        name,
        [red](float u, float v) {
            const float x = (u - 0.5f) * T::kFaceWidth, y = (1 - v) * T::kFaceHeight;
            const float toRed = std::hypot(x, y - T::kFaceRedLamp) / T::kFaceLampRadius;
            const float toGreen = std::hypot(x, y - T::kFaceGreenLamp) / T::kFaceLampRadius;
            const fw::Color redLens{1.0f, 0.12f, 0.08f, 1}, greenLens{0.15f, 1.0f, 0.35f, 1};
            const fw::Color housing{0.1f, 0.1f, 0.11f, 1};
            const auto lens = [&housing](float d, fw::Color lit, bool on) {
                if (d < 1) {
                    const float k = on ? 1.0f - 0.25f * d * d : 0.22f;
                    return fw::Color{lit.r * k, lit.g * k, lit.b * k, 1};
                }
                if (d < 1.25f) return fw::Color{0.03f, 0.03f, 0.03f, 1};  // the lens's rim
                if (on && d < 1.8f) {                                     // its glow on the housing
                    const float k = 0.45f * (1.8f - d) / 0.55f;
                    return fw::Color{housing.r + lit.r * k, housing.g + lit.g * k, housing.b + lit.b * k, 1};
                }
                return housing;
            };
            return toRed < toGreen ? lens(toRed, redLens, red) : lens(toGreen, greenLens, !red);
        },
        32, 128);
}

}  // namespace

const std::vector<std::string>& SceneryTextures::names() {
    static const std::vector<std::string> all{"train_df_burn",
                                              "Materials/speedup_0",
                                              "Materials/speedup_1",
                                              "Materials/speedup_2",
                                              "Materials/speedup_3",
                                              "Materials/semaforo_rojo",
                                              "Materials/semaforo_verde",
                                              "Materials/portal_gate"};
    return all;
}

void SceneryTextures::ensure(fw::Engine& engine) {
    fw::TextureStore* store = engine.textures();
    if (!store) return;
    for (const std::string& name : names())
        if (!store->holds(name) && store->find(name).empty()) store->add(make(name));
}
