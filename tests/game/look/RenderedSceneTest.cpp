// What the window shows of a scene, judged by pixel statistics in boxes computed from the camera
// and the sun (no golden pictures): the picture is not blank, the track is where the camera says it
// is, and a standing vehicle's shadow darkens the ground in front of it by what the light says.
// Needs an X server (scripts/xvfb-test starts a virtual one).

#include "KeepLibrariesLoaded.hpp"
#include "LookFixture.hpp"

#include "engine/platform/PngFile.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlRenderer.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/track/CarMovement.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace {

struct Mean {
    float r = 0, g = 0, b = 0;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    float distance(const Mean& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// The mean colour (0..255) of the pixels within `half` of `centre`.
Mean meanAround(const fw::Image& image, fw::Vec2 centre, int half) {
    Mean m;
    int n = 0;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const std::uint8_t* p = image.pixel(x, y);
            m.r += p[0], m.g += p[1], m.b += p[2];
            ++n;
        }
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

class RenderedScene : public LookTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
    }
    // Draws the first frames of a fixture scene in a window, then whatever `then` does, and reads
    // back the last frame.
    fw::Image shoot(const std::string& scene, const std::function<void(const fw::GlRenderer&)>& then = {},
                    bool keepStillScene = true) {
        fw::SdlWindow window("look test", 960, 540, fw::SdlWindow::Antialiasing::None);
        keepLibrariesLoaded();
        fw::Engine& engine = runtime->engine();
        engine.setWindow(&window);
        fw::GlRenderer::Options options = fw::GlRenderer::optionsForDriver(window.glRenderer());
        options.keepStillScene = keepStillScene;
        fw::GlRenderer renderer(options);
        engine.setRenderHook([&] { renderer.draw(engine, window.width(), window.height()); });
        load(scene, 3);
        if (then) then(renderer);
        width = window.width(), height = window.height();
        const std::filesystem::path file = folders.root / "shot.png";
        std::string error;
        EXPECT_TRUE(window.saveScreenshot(file, error)) << error;
        engine.setRenderHook(nullptr);
        engine.setWindow(nullptr);
        // FERROWICK_KEEP_SHOT=FILE keeps the picture, to look at when the test fails.
        if (const char* keep = std::getenv("FERROWICK_KEEP_SHOT"))
            std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
        return fw::PngFile::read(file);
    }
    fw::Vec2 screenOf(fw::Vec3 world) {
        const fw::Camera* camera = object("Main Camera").getComponent<fw::Camera>();
        return fw::Vec2(camera->worldToScreen(world, width, height));
    }
    int width = 0, height = 0;
};

TEST_F(RenderedScene, TheTrackIsWhereTheCameraSaysAndAShadowFallsBesideTheTrain) {
    const fw::Image image = shoot("shadow");
    ASSERT_EQ(image.width, width);

    // Not blank: the sky where no ground reaches, and a picture with something in it.
    const Mean sky = meanAround(image, {width / 2.0f, 3}, 2);
    EXPECT_NEAR(sky.r, 0.5f * 255, 2);
    EXPECT_NEAR(sky.b, 0.9f * 255, 2);
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const double l = image.rgba[i + 1];
        sum += l, squares += l * l;
    }
    const double n = static_cast<double>(image.rgba.size() / 4);
    EXPECT_GT(std::sqrt(squares / n - (sum / n) * (sum / n)), 15) << "the picture is almost one colour";

    // Lit ground, far from the track and from the box, is the ground's colour as the light makes it:
    // a face turned up gets the sky's ambient light and the sun at its height.
    const fw::Light* sun = object("sun").getComponent<fw::Light>();
    const fw::Vec3 towards = sun->towardsLight();
    ASSERT_GT(towards.y, 0.3f);
    const float ambient = sun->skyColor.g, direct = sun->intensity * towards.y;
    const Mean lit = meanAround(image, screenOf({-14, 3.7f, 6}), 4);
    EXPECT_NEAR(lit.g, 255 * 0.7f * (ambient + direct), 8);

    // The track: along x at z = 0, rails at 4.4 on sleepers and ballast, none of them ground colour.
    for (float x : {-8.0f, 0.0f, 7.0f}) {
        const Mean track = meanAround(image, screenOf({x, 4.3f, 0}), 3);
        EXPECT_GT(track.distance(lit), 60) << "no track drawn at x = " << x;
    }
    const Mean beside = meanAround(image, screenOf({0, 3.7f, -3.5f}), 3);
    EXPECT_LT(beside.distance(lit), 12) << "something other than ground 3.5 units off the track";

    // The box stands on the ground at z 11..13, x -2..2, 3 high. Its top edge's shadow reaches
    // 3 / towards.y along the light's way back, so a point a quarter of the way out from its front
    // face is shaded; the ground there is lit by the sky alone and a fifth of the sun.
    const float reach = 3 / towards.y;
    const fw::Vec3 shaded = fw::Vec3(0, 3.7f, 11) - fw::Vec3(towards.x, 0, towards.z) * (0.25f * reach * 2);
    ASSERT_LT(shaded.z, 11) << "the sun must shine towards the camera for the shadow to show";
    const Mean shadow = meanAround(image, screenOf(shaded), 2);
    const float expected = (ambient + direct * (1 - sun->shadowStrength)) / (ambient + direct);
    EXPECT_NEAR(shadow.luminance() / lit.luminance(), expected, 0.08f)
        << "shadow " << shadow.luminance() << ", lit " << lit.luminance();
    // And on the far side of the box, where the sun shines unhindered, the ground is lit again.
    const Mean behind = meanAround(image, screenOf({0, 3.7f, 20}), 3);
    EXPECT_LT(behind.distance(lit), 12);
}

// The casters that stand still are kept in a depth map of their own between frames; one that moves
// must take its shadow along, and the still ones must keep theirs while the kept map is reused.
TEST_F(RenderedScene, AShadowMovesWithItsCasterAndStaysWhileItStandsStill) {
    fw::Vec3 towards;
    float ratio = 0;  // of shaded to lit ground
    int reusedFrames = 0;
    const auto shadeOf = [&](float x) {
        return fw::Vec3(x, 3.7f, 11) - fw::Vec3(towards.x, 0, towards.z) * (0.5f * 3 / towards.y);
    };
    fw::Image still, moved;
    still = shoot("shadow", [&](const fw::GlRenderer& renderer) {
        const fw::Light* sun = object("sun").getComponent<fw::Light>();
        towards = sun->towardsLight();
        ratio = (sun->skyColor.g + sun->intensity * towards.y * (1 - sun->shadowStrength)) /
                (sun->skyColor.g + sun->intensity * towards.y);
        // A second's frames to be taken for still, then two more.
        for (int i = 0; i < 64; ++i) {
            runtime->frame(1.0 / 60);
            if (i >= 62) reusedFrames += renderer.stats().shadowRedraws == 0;
        }
    });
    EXPECT_EQ(reusedFrames, 2) << "the still casters' map was drawn again while nothing moved";
    moved = shoot("shadow", [&](const fw::GlRenderer&) {
        for (int i = 0; i < 64; ++i) runtime->frame(1.0 / 60);
        object("train").setPosition({-9, 5.2f, 12});
        runtime->frame(1.0 / 60);
    });
    const Mean lit = meanAround(still, screenOf({-14, 3.7f, 6}), 4);
    const auto shaded = [&](const fw::Image& image, float x) {
        return meanAround(image, screenOf(shadeOf(x)), 2).luminance() / lit.luminance();
    };
    EXPECT_NEAR(shaded(still, 0), ratio, 0.08f) << "the still box lost its shadow";
    EXPECT_NEAR(shaded(moved, -9), ratio, 0.08f) << "the moved box has no shadow where it stands";
    EXPECT_NEAR(shaded(moved, 0), 1, 0.05f) << "the moved box's shadow stayed where it was";
}

// What the camera cannot see is left out of the picture, but still casts its shadow into it; what
// neither the camera nor the sun's view of the ground reaches is left out altogether.
TEST_F(RenderedScene, APillarOutOfViewIsNotDrawnButItsShadowFallsInView) {
    fw::Vec3 shadowAt(0);
    float ratio = 0;
    int drawnInView = 0, drawnOutOfView = 0, culledNear = 0, culledFar = 0;
    const fw::Image image = shoot("shadow", [&](const fw::GlRenderer& renderer) {
        // The sun turned to shine along +x, so that a shadow cast from the left runs across the picture.
        object("sun").setRotation(fw::quatFromEuler({55, 90, 0}));
        const fw::Light* sun = object("sun").getComponent<fw::Light>();
        const fw::Vec3 towards = sun->towardsLight();
        ASSERT_LT(towards.x, -0.5f);
        runtime->frame(1.0 / 60);
        ratio = (sun->skyColor.g + sun->intensity * towards.y * (1 - sun->shadowStrength)) /
                (sun->skyColor.g + sun->intensity * towards.y);
        drawnInView = renderer.stats().renderers;
        // A pillar 1 wide and 30 high, moved left along z = 12 until all of it is left of the picture.
        fw::GameObject& pillar = object("train");
        pillar.setLocalScale({1, 30, 1});
        width = 960, height = 540;
        const auto leftOfPicture = [&](float at) {
            for (int i = 0; i < 8; ++i) {
                const fw::Vec3 corner(at + (i & 1 ? 0.5f : -0.5f), i & 2 ? 33.7f : 3.7f,
                                      12 + (i & 4 ? 0.5f : -0.5f));
                if (screenOf(corner).x >= 0) return false;
            }
            return true;
        };
        float x = -10;
        while (!leftOfPicture(x)) x -= 0.5f;
        pillar.setPosition({x, 18.7f, 12});
        // Where the sun's rays through it land: the lowest point of its shadow well inside the picture.
        const fw::Vec3 away = -fw::Vec3(towards.x, 0, towards.z) / towards.y;
        for (float h = 0; h <= 28 && shadowAt == fw::Vec3(0); h += 0.5f) {
            const fw::Vec2 p = screenOf(fw::Vec3(x, 3.7f, 12) + away * h);
            if (p.x > 20 && p.x < width - 20 && p.y > 20 && p.y < height - 20)
                shadowAt = fw::Vec3(x, 3.7f, 12) + away * (h + 1);
        }
        runtime->frame(1.0 / 60);
        drawnOutOfView = renderer.stats().renderers;
        culledNear = renderer.stats().culled;
        pillar.setPosition({-900, 18.7f, 12});
        runtime->frame(1.0 / 60);
        culledFar = renderer.stats().culled;
        pillar.setPosition({x, 18.7f, 12});
        runtime->frame(1.0 / 60);
    });
    EXPECT_EQ(drawnOutOfView, drawnInView - 1) << "the pillar out of view was drawn";
    EXPECT_EQ(culledFar, culledNear + 1) << "the pillar far away was not left out";
    ASSERT_NE(shadowAt, fw::Vec3(0)) << "the pillar's shadow does not reach the picture";
    const fw::Vec2 at = screenOf(shadowAt);
    ASSERT_TRUE(at.x > 4 && at.x < width - 4 && at.y > 4 && at.y < height - 4)
        << "the shadow falls out of view";
    const Mean lit = meanAround(image, screenOf({-14, 3.7f, 6}), 4);
    EXPECT_NEAR(meanAround(image, at, 2).luminance() / lit.luminance(), ratio, 0.08f)
        << "no shadow of the pillar out of view";
}

// What stands still is kept as a picture between frames, with the still things under a moving
// shadow drawn again: the frame must be what drawing everything anew gives.
TEST_F(RenderedScene, TheKeptPictureOfWhatStandsStillShowsWhatAWholeDrawShows) {
    int kept = 0, fixes = 0;
    const auto run = [&](const fw::GlRenderer& renderer) {
        for (int i = 0; i < 64; ++i) runtime->frame(1.0 / 60);
        // The box slides along the track, its shadow over the ground and the rails.
        for (int i = 0; i < 6; ++i) {
            object("train").setPosition(
                {-1.5f * static_cast<float>(i), 5.2f, 12 - 1.2f * static_cast<float>(i)});
            runtime->frame(1.0 / 60);
            kept += renderer.stats().sceneRedraws == 0;
            fixes += renderer.stats().shadowFixes;
        }
    };
    const fw::Image withKept = shoot("shadow", run, true);
    EXPECT_GE(kept, 5) << "the picture of what stands still was not kept";
    EXPECT_GT(fixes, 0) << "no still thing was drawn again under the moving shadow";
    const fw::Image whole = shoot("shadow", run, false);
    ASSERT_EQ(withKept.rgba.size(), whole.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(whole.rgba[i + c] - withKept.rgba[i + c]));
        differing += d > 6;
    }
    // Faces that lie in one plane (a sleeper's top in the ballast) may be won by the other one
    // where they are drawn in another order: a few pixels, never a shadow or an object.
    EXPECT_LT(static_cast<double>(differing) / static_cast<double>(whole.rgba.size() / 4), 0.002)
        << differing << " pixels differ";
}

// Seen from straight above, each car's bonnet is drawn in the paint its controller gave it: of the
// car's six paints, the one nearest to the drawn colour in hue (the colour divided by its sum, so
// that light and shade drop out) is its own.

TEST_F(RenderedScene, EachCarIsDrawnInItsOwnPaint) {
    const fw::Image image = shoot("vehicles");
    ASSERT_EQ(image.width, width);
    const auto hue = [](float r, float g, float b) {
        const float sum = std::max(r + g + b, 1e-3f);
        return fw::Vec3(r, g, b) / sum;
    };
    const auto cars = runtime->engine().findObjectsOfType<CarMovement>();
    ASSERT_EQ(cars.size(), 8u);
    for (const CarMovement* car : cars) {
        SCOPED_TRACE(car->gameObject().name());
        const fw::Color own =
            car->gameObject().findChild("body")->getComponent<fw::MeshRenderer>()->material.color();
        // The bonnet, 1.5 ahead of the car's middle (its forward is its -y) on the shell's top.
        const fw::Vec2 at = screenOf(car->gameObject().transformPoint({0, -1.5f, 0.45f}));
        ASSERT_TRUE(at.x > 4 && at.y > 4 && at.x < width - 4 && at.y < height - 4) << "in view";
        const Mean drawn = meanAround(image, at, 1);
        const fw::Vec3 seen = hue(drawn.r, drawn.g, drawn.b);
        float best = std::numeric_limits<float>::max(), ownDistance = 0;
        for (const fw::Material& paint : car->pinturas) {
            const fw::Color c = paint.color();
            const float d = glm::distance(seen, hue(c.r, c.g, c.b));
            best = std::min(best, d);
            if (c == own) ownDistance = d;
        }
        EXPECT_EQ(ownDistance, best) << "drawn " << drawn.r << ", " << drawn.g << ", " << drawn.b
                                     << "; own paint " << own.r << ", " << own.g << ", " << own.b;
    }
}

}  // namespace

namespace {

// A tapped switch's white flash (held while game time stands, as before the start) lies under the
// track: the rails, sleepers and ballast over the plane still show which way the switch is set.
TEST_F(RenderedScene, ASwitchsWhiteFlashLiesUnderItsTrack) {
    HighlightPlane* plane = nullptr;
    const fw::Image image = shoot("switch_flash", [&](const fw::GlRenderer&) {
        plane = object("switch/Railway_2x2_bifurc/hilight_plane").getComponent<HighlightPlane>();
        ASSERT_NE(plane, nullptr);
        runtime->engine().time().setTimeScale(0);
        plane->setClick();
        for (int i = 0; i < 3; ++i) runtime->frame(1.0 / 60);
    });
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->tint(), (fw::Color{1, 1, 1, 1})) << "the flash must still be on for the picture";
    // The plane's square on the screen: 9.6 units across about the switch's centre.
    const fw::GameObject& planeObject = plane->gameObject();
    const fw::Vec3 c = planeObject.position();
    const fw::Vec2 a = screenOf(c + fw::Vec3(-4.6f, 0, -4.6f)), b = screenOf(c + fw::Vec3(4.6f, 0, 4.6f));
    int white = 0, all = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y <= static_cast<int>(std::max(a.y, b.y)); ++y)
        for (int x = static_cast<int>(std::min(a.x, b.x)); x <= static_cast<int>(std::max(a.x, b.x)); ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
            ++all;
        }
    ASSERT_GT(all, 1000);
    const double share = static_cast<double>(white) / all;
    // The flash shows round the track, and the track (two ballast beds 3.3 wide over the 9.6-unit
    // square, their sleepers and rails) is drawn over it.
    EXPECT_GT(share, 0.3) << "no flash to be seen";
    EXPECT_LT(share, 0.8) << "the white plane covers the track";
}

// A portal's gate, face on: its bands move up the gate while the game runs, a quarter of a second
// apart they stand elsewhere, and with the game stopped the picture a quarter of a second later is
// the same. Read down the gate's middle, from 2 above its centre to 2 below.
TEST_F(RenderedScene, APortalsGateShowsItsBandsMovingWhileTheGameRuns) {
    const auto profile = [&](int frames, bool stopped) {
        std::vector<float> line;
        runtime->engine().time().setTimeScale(stopped ? 0 : 1);  // from the scene's first frame
        const fw::Image image = shoot(
            "portal_gate",
            [&](const fw::GlRenderer&) {
                for (int i = 0; i < frames; ++i) runtime->frame(1.0 / 60);
            },
            false);
        const fw::Vec3 centre = object("portal/gate").position();
        for (float dy = -2; dy <= 2; dy += 0.1f) {
            const fw::Vec2 at = screenOf(centre + fw::Vec3(0, dy, 0));
            line.push_back(meanAround(image, at, 1).luminance());
        }
        return line;
    };
    const auto difference = [](const std::vector<float>& a, const std::vector<float>& b) {
        float most = 0;
        for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
        return most;
    };
    const std::vector<float> first = profile(30, false);
    const std::vector<float> later = profile(45, false);
    const auto [low, high] = std::minmax_element(first.begin(), first.end());
    EXPECT_GT(*high - *low, 20) << "bands to be seen on the gate";
    EXPECT_GT(difference(first, later), 10) << "the bands moved";
    const std::vector<float> stoppedFirst = profile(30, true);
    const std::vector<float> stoppedLater = profile(45, true);
    EXPECT_EQ(difference(stoppedFirst, stoppedLater), 0) << "and stand while the game stands";
}

// A spark 0.05 across, 700 units off at 14 degrees, comes to a sixth of a pixel: with no floor it
// barely shows; with a floor of eight pixels it is a round puff about that wide, opaque in its middle
// and fading to its rim.
TEST_F(RenderedScene, AFarSparkIsDrawnAtLeastItsFloorInPixelsAcross) {
    const auto litPixels = [&](float floor) {
        const fw::Image image = shoot(
            "far_spark",
            [&](const fw::GlRenderer&) {
                object("spark").getComponent<fw::ParticleSystem>()->minPixels = floor;
                runtime->frame(1.0 / 60);
            },
            false);
        const fw::Vec2 at = screenOf(object("spark").position());
        int lit = 0;
        for (int y = static_cast<int>(at.y) - 12; y <= static_cast<int>(at.y) + 12; ++y)
            for (int x = static_cast<int>(at.x) - 12; x <= static_cast<int>(at.x) + 12; ++x)
                lit += image.pixel(x, y)[0] > 128;  // at least half the spark's red
        return lit;
    };
    EXPECT_LE(litPixels(0), 1);
    // Opaque out to 0.7 of its half-width (1 - r^2 fading twice is over a half there): a disc of
    // radius 2.8, about 25 pixels, and less than the whole square of 64.
    const int floored = litPixels(8);
    EXPECT_GE(floored, 16);
    EXPECT_LE(floored, 64);
}

}  // namespace
