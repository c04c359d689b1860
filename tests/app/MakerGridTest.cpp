// The maker's tile lines as the window draws them: unbroken from end to end, not dashes, from the
// camera's starting height and zoomed out. Needs an X server (scripts/xvfb-test starts one).

#include "KeepLibrariesLoaded.hpp"
#include "app/GameRuntime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlRenderer.hpp"
#include "game/maker/Map.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

float luminance(const fw::Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

// The darkest of the pixel under `at` and its two neighbours across: a line a pixel or two wide
// falls on one of them wherever the projection rounds it.
float darkestAcross(const fw::Image& image, fw::Vec2 at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    return std::min({luminance(image, x - 1, y), luminance(image, x, y), luminance(image, x + 1, y)});
}

TEST(MakerGrid, TheTileLinesAreUnbrokenAtEveryZoom) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
    const std::filesystem::path data =
        std::filesystem::path(::testing::TempDir()) / ("ferrowick-makergrid-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    auto runtime = std::make_unique<GameRuntime>(RuntimeOptions{GameRuntime::defaultAssets(), {}, data, 0});
    fw::SdlWindow window("maker grid", 1280, 720, fw::SdlWindow::Antialiasing::None);
    keepLibrariesLoaded();
    window.keepFrames = true;
    fw::Engine& engine = runtime->engine();
    engine.setWindow(&window);
    fw::GlRenderer renderer(fw::GlRenderer::optionsForDriver(window.glRenderer()));
    engine.setRenderHook([&] { renderer.draw(engine, window.width(), window.height()); });
    ASSERT_TRUE(engine.loadSceneNow("maker"));
    fw::GameObject* cameraObject = engine.find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    const fw::Camera* camera = cameraObject->getComponent<fw::Camera>();

    for (const float height : {300.0f, 420.0f}) {  // where it starts; zoomed out as far as it goes
        SCOPED_TRACE("camera at " + std::to_string(height));
        fw::Vec3 at = cameraObject->position();
        at.y = height;
        cameraObject->setPosition(at);
        for (int i = 0; i < 3; ++i) {
            window.pollEvents(engine.input());
            runtime->frame(1.0 / 30);
        }
        const std::filesystem::path file = data / "shot.png";
        std::string error;
        ASSERT_TRUE(window.saveScreenshot(file, error)) << error;
        const fw::Image shot = fw::PngFile::read(file);
        ASSERT_FALSE(shot.empty());

        // Along each line that runs away from the camera (they were the broken ones), the middle
        // of the line is darker than the field half a tile beside it, at nearly every step.
        const float depth = Map::size_z * Map::grid_size_z;
        int onLine = 0, steps = 0;
        for (int i = 1; i < Map::size_x; ++i) {
            const float x = i * Map::grid_size_x;
            for (int k = 0; k < 100; ++k) {
                const float z = depth * (0.1f + 0.8f * k / 99.0f);
                // Not where a line across meets it (the field beside is a line there too).
                const float across = std::fmod(z, Map::grid_size_z);
                if (across < 2 || across > Map::grid_size_z - 2) continue;
                const fw::Vec3 line = camera->worldToScreen({x, 0, z}, shot.width, shot.height);
                const fw::Vec3 beside =
                    camera->worldToScreen({x + Map::grid_size_x / 2, 0, z}, shot.width, shot.height);
                if (line.x < 1 || line.y < 1 || line.x >= shot.width - 1 || line.y >= shot.height - 1)
                    continue;
                if (beside.x >= shot.width - 1) continue;
                ++steps;
                if (darkestAcross(shot, {line.x, line.y}) <
                    luminance(shot, static_cast<int>(beside.x), static_cast<int>(beside.y)) - 8)
                    ++onLine;
            }
        }
        ASSERT_GT(steps, 1000);
        EXPECT_GT(static_cast<double>(onLine) / steps, 0.97)
            << onLine << " of " << steps << " steps on a line";
    }
    engine.setRenderHook(nullptr);
    engine.setWindow(nullptr);
    runtime.reset();
    std::filesystem::remove_all(data);
}

}  // namespace
