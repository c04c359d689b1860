// What a frame costs to draw: a level-sized diorama (an outer and an inner loop of track, a road
// loop with four cars, a level's other pieces, 100 in all, cows, on the era's toy board with its
// scenery) with four trains of a locomotive and three wagons, run by
// the game's runtime in a 1280 x 720 window and drawn by the game's renderer. Needs a display: run
// it as the README says, under the virtual X server with Mesa's software renderer on two cores.
//
// Each frame is timed whole (simulation, drawing, GUI, swap), and its phases apart: to put the
// time where it is spent, the GL work of each phase is finished (glFinish) before the next starts,
// which costs a little overlap; `--no-finish` measures frames without those waits.
//
// Usage: bench_render [--frames N] [--warmup N] [--no-finish] [--screenshot FILE.png]

#include "../common/BenchLevel.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/scenery/Diorama.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/TrainMovement.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window, with its swap timed.
class TimedWindow : public fw::SdlWindow {
public:
    TimedWindow() : fw::SdlWindow("bench_render", 1280, 720) { keepFrames = false; }  // as the game plays
    bool finish = true;
    double presentMs = 0;
    void present() override {
        const auto start = Clock::now();
        fw::SdlWindow::present();
        if (finish) glFinish();
        presentMs = millisecondsSince(start);
    }
};

// An outer and an inner loop of track with two trains each, a road loop with four cars, 22 of a
// level's other pieces, twelve cows, on the level's toy board with its scenery.
class Layout {
public:
    Layout() : level_("bench_render") {
        fw::GameObject& camera = level_.place("", "Main Camera", {47.5f, 72, -30}, {50, 0, 0});
        camera.setTag("MainCamera");
        camera.addComponent<fw::Camera>().fieldOfView = 45;
        // The level's toy board, fitted to its pieces, with the scenery of its era, and the unseen
        // ground that catches derailed trains, as a level has them.
        level_.place("", "diorama", {47.5f, 3.7f, 27.5f}, {0, 0, 0}).addComponent<Diorama>();
        fw::GameObject& ground = level_.place("", "ground", {47.5f, 3.7f, 27.5f}, {0, 0, 0});
        ground.setLocalScale({240, 1, 200});
        ground.addComponent<fw::BoxCollider>().center = {0, -0.5f, 0};
        level_.layLoop(0, 0, 20, 12);
        level_.layLoop(55, 10, 7, 8);
        level_.layRoadLoop({10, 0, 10});  // on the grid of 5-unit cells, as pieces are laid
        // All anticlockwise at the same rates, so they never close up.
        level_.layTrain("locomotive", {45, 4.4f, 0}, 0, 3, 1);
        level_.layTrain("locomotive_mod", {40, 4.4f, 55}, 180, 3, 2);
        level_.layTrain("locomotive_ave", {85, 4.4f, 37}, 90, 3, 3);
        level_.layTrain("locomotive_fut", {55, 4.4f, 18}, 270, 3, 4);
        // A level's other pieces, in two rows beyond the outer loop.
        const char* others[] = {"TrainstationPickup",
                                "Bank",
                                "Semaforo",
                                "Barrier",
                                "Speedup",
                                "Portal",
                                "Rocks",
                                "Agulles",
                                "Semaforo",
                                "Destination",
                                "Bank",
                                "Portal",
                                "TrainstationPickup",
                                "Semaforo",
                                "Barrier",
                                "Speedup",
                                "Rocks",
                                "Agulles",
                                "Semaforo",
                                "Portal",
                                "Bank",
                                "Destination"};
        for (int i = 0; i < 22; ++i)
            level_.placePiece(others[i], {5.0f + 8.5f * static_cast<float>(i % 11), 0,
                                          66.0f + 10.0f * static_cast<float>(i / 11)});
        for (int i = 0; i < 12; ++i)
            level_.place(
                "Cow", "cow",
                {62.0f + 4.0f * static_cast<float>(i % 4), 3.7f, 20.0f + 5.5f * static_cast<float>(i / 4)},
                {0, 37.0f * static_cast<float>(i), 0});
    }
    GameRuntime& runtime() { return level_.runtime(); }
    int pieces() const { return level_.pieces(); }

private:
    BenchLevel level_;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t i =
        std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
    return values[i];
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, warmup = 60;
    bool finish = true;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc) {
            warmup = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--no-finish")) {
            finish = false;
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: bench_render [--frames N] [--warmup N] [--no-finish] [--screenshot FILE.png]\n");
            return 2;
        }
    }
    try {
        TimedWindow window;
        window.finish = finish;
        Layout diorama;
        fw::Engine& engine = diorama.runtime().engine();
        engine.setWindow(&window);
        fw::GlRenderer renderer(
            fw::GlRenderer::optionsForDriver(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
        renderer.finishPasses = finish;
        double renderMs = 0;
        engine.setRenderHook([&] {
            const auto start = Clock::now();
            renderer.draw(engine, window.width(), window.height());
            if (finish) glFinish();
            renderMs = millisecondsSince(start);
        });
        std::vector<double> total, render, present, other, shadow, opaque, transparent, particles;
        int redraws = 0, sceneRedraws = 0, fixes = 0;
        double fixShare = 0;
        for (int i = 0; i < warmup + frames; ++i) {
            const auto start = Clock::now();
            diorama.runtime().frame(1.0 / 60);
            const double frameMs = millisecondsSince(start);
            if (i < warmup) continue;
            total.push_back(frameMs);
            render.push_back(renderMs);
            present.push_back(window.presentMs);
            other.push_back(frameMs - renderMs - window.presentMs);
            const fw::GlRenderer::Stats& stats = renderer.stats();
            shadow.push_back(stats.shadowMs);
            opaque.push_back(stats.opaqueMs);
            transparent.push_back(stats.transparentMs);
            particles.push_back(stats.particlesMs);
            redraws += stats.shadowRedraws;
            sceneRedraws += stats.sceneRedraws;
            fixes += stats.shadowFixes;
            fixShare += stats.shadowFixShare;
        }
        int derailed = 0;
        for (const TrainMovement* t : engine.findObjectsOfType<TrainMovement>()) derailed += t->descarrilado;
        int wrecked = 0;
        for (const CarMovement* c : engine.findObjectsOfType<CarMovement>()) wrecked += c->descarrilado;
        std::printf(
            "bench_render: %d x %d, %d pieces, %zu vehicles (%d derailed), %zu cars (%d off the road), "
            "MSAA %d, GL %s, %s\n",
            window.width(), window.height(), diorama.pieces(),
            engine.findObjectsOfType<TrainMovement>().size(), derailed,
            engine.findObjectsOfType<CarMovement>().size(), wrecked, window.msaaSamples(),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        const fw::GlRenderer::Stats& stats = renderer.stats();
        std::printf("renderers %d, draw calls %d (shadow pass %d), triangles %d\n", stats.renderers,
                    stats.drawCalls, stats.shadowDrawCalls, stats.triangles);
        std::printf("shadow casters that move %d; the still ones' map drawn again in %d of %d frames\n",
                    stats.movingCasters, redraws, frames);
        std::printf(
            "the picture of what stands still drawn again in %d of %d frames; %.1f boxes a frame "
            "(%.0f%% of the screen) drawn again under moving shadows\n",
            sceneRedraws, frames, static_cast<double>(fixes) / std::max(frames, 1),
            100 * fixShare / std::max(frames, 1));
        std::printf("frames %d%s\n", frames,
                    finish ? " (each phase finished before the next)" : " (no waits)");
        std::printf("%-28s %9s %9s\n", "", "median ms", "p95 ms");
        const auto row = [](const char* name, const std::vector<double>& v) {
            std::printf("%-28s %9.2f %9.2f\n", name, percentile(v, 0.5), percentile(v, 0.95));
        };
        row("frame", total);
        row("3D scene (renderer.draw)", render);
        if (finish) {
            row("  shadow pass", shadow);
            row("  opaque pass", opaque);
            row("  see-through pass", transparent);
            row("  particles", particles);
        }
        row("swap (present)", present);
        row("simulation, GUI, rest", other);
        if (!screenshot.empty()) {
            window.keepFrames = true;
            diorama.runtime().frame(1.0 / 60);
            std::string error;
            if (!window.saveScreenshot(screenshot, error)) throw std::runtime_error(error);
        }
        engine.setRenderHook(nullptr);
        engine.setWindow(nullptr);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_render: %s\n", e.what());
        return 1;
    }
}
