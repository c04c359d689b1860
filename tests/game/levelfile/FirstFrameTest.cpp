// What a player sees on the first frame of a compiled level, before the start: every train,
// destination and tappable piece inside the picture and clear of the band at the top (the HUD and the
// ready panel) on both screen shapes, and every tappable piece on its click-feedback plane.
#include "CompiledLevels.hpp"

#include "app/GameRuntime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Texture.hpp"
#include "game/level/Bank.hpp"
#include "game/level/Barrier.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/Rocks.hpp"
#include "game/level/Semaforo.hpp"
#include "game/level/Speedup.hpp"
#include "game/level/TrainstationPickup.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/ViasIndex.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

std::vector<std::pair<std::string, std::string>> levelFiles() {
    std::vector<std::pair<std::string, std::string>> levels;
    for (const std::filesystem::path& folder : {std::filesystem::path(FERROWICK_ASSET_DIR) / "levels",
                                                std::filesystem::path(FERROWICK_TEST_DIR) / "fixtures"})
        for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(folder))
            if (file.path().extension() == ".level")
                levels.push_back({file.path().stem().string(), readFile(file.path())});
    return levels;
}

struct Loaded {
    std::unique_ptr<fw::HeadlessWindow> window;
    std::unique_ptr<GameRuntime> runtime;
    fw::Engine& engine() { return runtime->engine(); }
};

Loaded load(const std::filesystem::path& assets, const std::filesystem::path& data, const std::string& scene,
            int width, int height, int frames = 2) {
    Loaded out;
    ViasIndex::clearInstance();
    RuntimeOptions options;
    options.assets = assets;
    options.dataDir = data;
    out.runtime = std::make_unique<GameRuntime>(options);
    out.runtime->engine().log().setEcho(false);
    out.window = std::make_unique<fw::HeadlessWindow>(width, height);
    out.runtime->engine().setWindow(out.window.get());
    EXPECT_TRUE(out.runtime->engine().loadSceneNow(scene));
    for (int i = 0; i < frames; ++i) out.runtime->frame(1.0 / 30);
    return out;
}

// What must be seen: trains, the straights where trains of a colour stop, and the tappable pieces.
std::vector<std::pair<std::string, fw::Vec3>> mustShow(fw::Engine& engine) {
    std::vector<std::pair<std::string, fw::Vec3>> out;
    auto add = [&](const fw::Component* c) {
        out.push_back({c->gameObject().name(), c->gameObject().position()});
    };
    for (const TrainMovement* t : engine.findObjectsOfType<TrainMovement>()) add(t);
    for (const Railway_1x1* r : engine.findObjectsOfType<Railway_1x1>())
        if (r->frenando && r->color > 0) add(r);
    for (const Railway_2x2_bifurc* c : engine.findObjectsOfType<Railway_2x2_bifurc>()) add(c);
    for (const Semaforo* c : engine.findObjectsOfType<Semaforo>()) add(c);
    for (const Rocks* c : engine.findObjectsOfType<Rocks>()) add(c);
    for (const Barrier* c : engine.findObjectsOfType<Barrier>()) add(c);
    for (const TrainstationPickup* c : engine.findObjectsOfType<TrainstationPickup>()) add(c);
    for (const Bank* c : engine.findObjectsOfType<Bank>()) add(c);
    for (const Speedup* c : engine.findObjectsOfType<Speedup>()) add(c);
    return out;
}

TEST(FirstFrameTest, TheCameraShowsEveryTrainDestinationAndTappablePieceClearOfTheTopBand) {
    const auto levels = levelFiles();
    ASSERT_GE(levels.size(), 9u);
    const std::filesystem::path root = scratchFolder("frame");
    CompiledLevels compiled(root, levels);
    for (const auto& [scene, text] : levels)
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
            SCOPED_TRACE(scene + " at " + std::to_string(w) + "x" + std::to_string(h));
            Loaded level = load(compiled.assets(), root / "data", scene, w, h);
            const fw::GameObject* eye = level.engine().find("Main Camera");
            ASSERT_NE(eye, nullptr);
            const fw::Camera* camera = eye->getComponent<fw::Camera>();
            EXPECT_NEAR(camera->fieldOfView, w * 3 == h * 4 ? 18.0f : 14.0f,
                        0.01f);  // the level controller's
            for (const fw::LogLine& line : level.engine().log().lines())
                EXPECT_EQ(line.level, fw::LogLevel::Info)
                    << "the level loads without a warning: " << line.text;
            const auto shown = mustShow(level.engine());
            EXPECT_GE(shown.size(), 2u);
            for (const auto& [name, at] : shown) {
                const fw::Vec3 s = camera->worldToScreen(at, w, h);
                EXPECT_GT(s.z, 0) << name;
                EXPECT_GE(s.x, 0.05 * w) << name;
                EXPECT_LE(s.x, 0.95 * w) << name;
                EXPECT_GE(s.y, 0.17 * h) << name << " is under the top band";
                // Above the tutorial box, where the level has one.
                EXPECT_LE(s.y, (text.find("\ntutorial ") != std::string::npos ? 0.8 : 0.95) * h) << name;
            }
        }
}

// From every level's camera a brake spark is seen several pixels across as it leaves the wheel, on
// the screen shape with the fewest pixels to a unit (4:3, where the level controller widens the
// view to 18 degrees). A spark is a soft puff whose middle 0.7 of its width is at least three
// quarters opaque; that middle counts, at the spray's distance from the camera (never nearer than
// its depth) and the camera's field of view, or at the spray's floor in pixels where that is more.
TEST(FirstFrameTest, FromEveryLevelsCameraABrakeSparkShowsSeveralPixelsAcross) {
    const auto levels = levelFiles();
    const std::filesystem::path root = scratchFolder("frame");
    CompiledLevels compiled(root, levels);
    const int w = 1024, h = 768;
    double fewest = 1e9;
    std::string where;
    for (const auto& [scene, text] : levels) {
        SCOPED_TRACE(scene);
        Loaded level = load(compiled.assets(), root / "data", scene, w, h, 1);
        const fw::GameObject& eye = *level.engine().find("Main Camera");
        const fw::Camera& camera = *eye.getComponent<fw::Camera>();
        const double perUnitAtOne = h / (2 * std::tan(camera.fieldOfView * 0.5 / 57.29578));
        int sprays = 0;
        for (const fw::ParticleSystem* sparks : level.engine().findObjectsOfType<fw::ParticleSystem>()) {
            if (sparks->gameObject().name() != "SparksParticles") continue;
            ++sprays;
            const double own =
                sparks->size * perUnitAtOne / glm::distance(sparks->gameObject().position(), eye.position());
            const double across = 0.7 * std::max(own, static_cast<double>(sparks->minPixels));
            if (across < fewest) fewest = across, where = scene;
        }
        int locomotives = 0;
        for (const TrainMovement* t : level.engine().findObjectsOfType<TrainMovement>())
            locomotives += !t->is_wagon;
        EXPECT_EQ(sprays, 2 * locomotives) << "one spray for each side of a locomotive";
    }
    EXPECT_GE(fewest, 3) << "pixels across, in " << where;
    RecordProperty("fewest_pixels_across", std::to_string(fewest) + " in " + where);
}

// Orange while a piece can be tapped, grey while it cannot (a station, a bank and a speed-up pad wait
// for a train inside), as the plane's colours are.
TEST(FirstFrameTest, EveryTappablePieceLiesOnItsClickFeedbackPlaneFromTheFirstFrame) {
    const std::filesystem::path root = scratchFolder("frame");
    CompiledLevels compiled(
        root,
        {{"tappables", readFile(std::filesystem::path(FERROWICK_TEST_DIR) / "fixtures/tappables.level")}});
    Loaded level = load(compiled.assets(), root / "data", "tappables", 1280, 720, 1);  // the first frame
    const fw::Color orange{0.96f, 0.35f, 0, 0.85f}, grey{0.2f, 0.2f, 0.2f, 0.7f};
    std::map<std::string, const HighlightPlane*> planes;  // by the piece they lie under
    for (const HighlightPlane* plane : level.engine().findObjectsOfType<HighlightPlane>()) {
        const fw::GameObject* piece = plane->gameObject().parent();
        while (piece->parent() && piece->parent()->name() != "piece") piece = piece->parent();
        planes[piece->name()] = plane;
    }
    const std::map<std::string, bool> usable{{"sw", true},      {"light", true},    {"rocks", true},
                                             {"barrier", true}, {"station", false}, {"bank", false},
                                             {"pad", false}};
    const fw::Camera* camera = level.engine().find("Main Camera")->getComponent<fw::Camera>();
    std::map<std::string, fw::Vec3> onScreen;
    std::map<std::string, fw::Rect> underSquare;  // the planes that lie under their piece
    for (const auto& [name, canTap] : usable) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(planes.count(name));
        const HighlightPlane* plane = planes.at(name);
        EXPECT_TRUE(plane->gameObject().activeInHierarchy());
        const fw::MeshRenderer* renderer = plane->getComponent<fw::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->visible && renderer->enabled());
        const fw::Color tint = plane->tint(), want = canTap ? orange : grey;
        EXPECT_NEAR(tint.r, want.r, 1e-4);
        EXPECT_NEAR(tint.g, want.g, 1e-4);
        EXPECT_NEAR(tint.b, want.b, 1e-4);
        if (canTap) onScreen[name] = camera->worldToScreen(plane->gameObject().position(), 1280, 720);
        // The switch's plane lies under its track, which crosses the plane's middle, and the rocks'
        // under their pile: where each shows is the rest of its rectangle.
        if (name == "sw" || name == "rocks") {
            const fw::Vec3 c = plane->gameObject().position(),
                           half = 0.45f * plane->gameObject().localScale();
            const fw::Vec3 a = camera->worldToScreen(c - fw::Vec3(half.x, 0, half.z), 1280, 720),
                           b = camera->worldToScreen(c + fw::Vec3(half.x, 0, half.z), 1280, 720);
            underSquare[name] = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                 std::abs(b.y - a.y)};
        }
    }

    // And in the window's picture: orange where each tappable plane lies.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // Mesa's own leaks, as for the window smoke test
    const std::filesystem::path shot = root / "first.png";
    const std::string command = std::string(FERROWICK_BINARY) + " --scene tappables --assets " +
                                compiled.assets().string() + " --frames 3 --screenshot " + shot.string() +
                                " --data-dir " + (root / "window").string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(status, 0);
    const fw::Texture picture = fw::Texture::load(shot.string(), "shot");
    ASSERT_EQ(picture.width(), 1280);
    for (const auto& [name, at] : onScreen) {
        int warm = 0, all = 0;
        const bool square = underSquare.count(name) > 0;
        const fw::Rect r = square ? underSquare.at(name) : fw::Rect{};
        const int x0 = square ? static_cast<int>(r.x) : static_cast<int>(at.x) - 12,
                  x1 = square ? static_cast<int>(r.x + r.width) : static_cast<int>(at.x) + 12,
                  y0 = square ? static_cast<int>(r.y) : static_cast<int>(at.y) - 4,
                  y1 = square ? static_cast<int>(r.y + r.height) : static_cast<int>(at.y) + 4;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x, ++all) {
                const std::uint8_t* p = picture.pixel(x, y);
                if (p[0] > 180 && p[1] > 50 && p[1] < 150 && p[2] < 70) ++warm;
            }
        EXPECT_GT(warm, all / 5) << name << ": " << warm << " of " << all << " pixels orange at " << at.x
                                 << "," << at.y;
    }
}

}  // namespace
