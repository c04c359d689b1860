// What a frame costs to draw: a level-sized diorama (an outer and an inner loop of track, a road
// loop with four cars, cows; 90 pieces) with four trains of a locomotive and three wagons, run by
// the game's runtime in a 1280 x 720 window and drawn by the game's renderer. Needs a display: run
// it as the README says, under the virtual X server with Mesa's software renderer on two cores.
//
// Each frame is timed whole (simulation, drawing, GUI, swap), and its phases apart: to put the
// time where it is spent, the GL work of each phase is finished (glFinish) before the next starts,
// which costs a little overlap; `--no-finish` measures frames without those waits.
//
// Usage: bench_render [--frames N] [--warmup N] [--no-finish]

#include "app/GameRuntime.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/ViasIndex.hpp"

#include <epoxy/gl.h>
#include <unistd.h>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

class Diorama {
public:
    Diorama()
        : folder_(std::filesystem::temp_directory_path() /
                  ("ferrowick-bench-render-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        RuntimeOptions options;
        options.assets = FERROWICK_ASSET_DIR;
        options.dataDir = folder_;
        runtime_ = std::make_unique<GameRuntime>(options);
        ViasIndex::clearInstance();
        fw::Engine& engine = runtime_->engine();
        engine.replaceScene(std::make_unique<fw::Scene>("bench_render", -1));
        fw::GameObject& camera = place("", "Main Camera", {47.5f, 72, -30}, {50, 0, 0});
        camera.setTag("MainCamera");
        camera.addComponent<fw::Camera>().fieldOfView = 45;
        fw::GameObject& ground = place("", "ground", {47.5f, 3.7f, 27.5f}, {0, 0, 0});
        ground.setLocalScale({240, 1, 200});
        ground.addComponent<fw::MeshRenderer>().mesh = "plane";
        ground.getComponent<fw::MeshRenderer>()->material.setColor("_Color", {0.42f, 0.6f, 0.29f, 1});
        layLoop(0, 0, 20, 12);
        layLoop(55, 10, 7, 8);
        layRoads();
        layTrains();
        layCows();
    }
    ~Diorama() {
        runtime_.reset();
        ViasIndex::clearInstance();
        std::filesystem::remove_all(folder_);
    }
    GameRuntime& runtime() { return *runtime_; }
    int pieces() const { return pieces_; }

private:
    fw::GameObject& place(const std::string& templateName, const std::string& name, fw::Vec3 at,
                          fw::Vec3 euler) {
        fw::Engine& engine = runtime_->engine();
        fw::GameObject* object = nullptr;
        if (templateName.empty()) {
            object = &engine.activeScene().addRoot(std::make_unique<fw::GameObject>(engine, name));
            object->setPosition(at);
            object->setRotation(fw::quatFromEuler(euler));
        } else {
            object = engine.instantiate(templateName, at, fw::quatFromEuler(euler));
            if (!object) throw std::runtime_error("no template " + templateName);
            ++pieces_;
        }
        object->setName(name);
        return *object;
    }
    // A loop of `w` by `h` cells with its south-west cell at (x0, z0), a quarter curve on each corner.
    void layLoop(float x0, float z0, int w, int h) {
        const float x1 = x0 + 5.0f * (w - 1), z1 = z0 + 5.0f * (h - 1);
        const auto rail = [&](float x, float z, float heading) {
            place("Railway_1x1", "rail", {x, 0, z}, {0, heading, 0});
        };
        for (float x = x0 + 10; x <= x1 - 10; x += 5) {
            rail(x, z0, 0);
            rail(x, z1, 0);
        }
        for (float z = z0 + 10; z <= z1 - 10; z += 5) {
            rail(x0, z, 90);
            rail(x1, z, 90);
        }
        place("Railway_2x2_curve", "curve", {x0 + 2.5f, 0, z0 + 2.5f}, {0, 0, 0});
        place("Railway_2x2_curve", "curve", {x1 - 2.5f, 0, z0 + 2.5f}, {0, 270, 0});
        place("Railway_2x2_curve", "curve", {x1 - 2.5f, 0, z1 - 2.5f}, {0, 180, 0});
        place("Railway_2x2_curve", "curve", {x0 + 2.5f, 0, z1 - 2.5f}, {0, 90, 0});
    }
    // Two trains on each loop, all anticlockwise at the same rates, so they never close up.
    void layTrains() {
        const struct {
            const char* family;
            fw::Vec3 at;
            float direction;  // of travel, degrees from +x towards +z
        } trains[] = {
            {"locomotive", {45, 4.4f, 0}, 0},
            {"locomotive_mod", {40, 4.4f, 55}, 180},
            {"locomotive_ave", {85, 4.4f, 37}, 90},
            {"locomotive_fut", {55, 4.4f, 18}, 270},
        };
        int color = 1;
        for (const auto& t : trains) {
            const float a = glm::radians(t.direction);
            const fw::Vec3 back(-std::cos(a), 0, -std::sin(a));
            for (int i = 0; i < 4; ++i) {
                fw::GameObject& v = place(i == 0 ? t.family : "wagon", "train", t.at + back * (5.5f * i),
                                          {270, 90 - t.direction, 0});
                v.getComponent<TrainMovement>()->color = color;
                --pieces_;  // vehicles are not pieces
            }
            ++color;
        }
    }
    void layRoads() {
        const fw::Vec3 o(8, 0, 8);
        place("Road_curve", "road", o + fw::Vec3(7.5f, 0, 7.5f), {0, 90, 0});
        place("Road_01", "road", o + fw::Vec3(17.5f, 0, 2.5f), {0, 0, 0});
        place("Road_curve", "road", o + fw::Vec3(27.5f, 0, 7.5f), {0, 0, 0});
        place("Road_01", "road", o + fw::Vec3(32.5f, 0, 17.5f), {0, 90, 0});
        place("Road_curve", "road", o + fw::Vec3(27.5f, 0, 27.5f), {0, 270, 0});
        place("Road_01", "road", o + fw::Vec3(17.5f, 0, 32.5f), {0, 180, 0});
        place("Road_curve", "road", o + fw::Vec3(7.5f, 0, 27.5f), {0, 180, 0});
        place("Road_01", "road", o + fw::Vec3(2.5f, 0, 17.5f), {0, 270, 0});
        const float y = 4.2439224f;
        for (const auto& [at, heading] : {std::pair{fw::Vec3(20, y, 0.3f), 90.0f},
                                          {fw::Vec3(14.5f, y, 0.3f), 90.0f},
                                          {fw::Vec3(17.5f, y, 4.7f), 270.0f},
                                          {fw::Vec3(34.7f, y, 17.5f), 0.0f}}) {
            place("Car", "car", o + at, {270, heading, 0});
            --pieces_;
        }
    }
    void layCows() {
        for (int i = 0; i < 12; ++i)
            place("Cow", "cow", {62.0f + 4.0f * (i % 4), 3.7f, 20.0f + 5.5f * static_cast<float>(i / 4)},
                  {0, 37.0f * i, 0});
    }

    std::filesystem::path folder_;
    std::unique_ptr<GameRuntime> runtime_;
    int pieces_ = 0;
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
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc) {
            warmup = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--no-finish")) {
            finish = false;
        } else {
            std::fprintf(stderr, "usage: bench_render [--frames N] [--warmup N] [--no-finish]\n");
            return 2;
        }
    }
    try {
        TimedWindow window;
        window.finish = finish;
        Diorama diorama;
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
        int redraws = 0;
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
        }
        int derailed = 0;
        for (const TrainMovement* t : engine.findObjectsOfType<TrainMovement>()) derailed += t->descarrilado;
        std::printf("bench_render: %d x %d, %d pieces, %zu vehicles (%d derailed), MSAA %d, GL %s, %s\n",
                    window.width(), window.height(), diorama.pieces(),
                    engine.findObjectsOfType<TrainMovement>().size(), derailed, window.msaaSamples(),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        const fw::GlRenderer::Stats& stats = renderer.stats();
        std::printf("renderers %d, draw calls %d (shadow pass %d), triangles %d\n", stats.renderers,
                    stats.drawCalls, stats.shadowDrawCalls, stats.triangles);
        std::printf("shadow casters that move %d; the still ones' map drawn again in %d of %d frames\n",
                    stats.movingCasters, redraws, frames);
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
        engine.setRenderHook(nullptr);
        engine.setWindow(nullptr);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_render: %s\n", e.what());
        return 1;
    }
}
