// What a GUI pass costs: 200 widgets with text (buttons, labels, boxes with pictures, a scroll view),
// recorded headless with their text measured, and drawn in a 1280 x 720 window (under Xvfb: Mesa's
// software renderer). Recording is the whole GUI pass of a frame; drawing is the draw list turned
// into batched quads, uploaded and drawn, finished on the GPU (glFinish).

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/GuiRenderer.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/TextureStore.hpp"
#include "engine/text/TextEngine.hpp"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A menu's worth of controls: 80 buttons, 80 labels (a fifth wrapped, half outlined), 20 picture
// boxes with captions and 20 lines in a scroll view.
class Screen : public fw::Component {
public:
    std::shared_ptr<const fw::Texture> picture;
    void onGUI() override {
        fw::Gui& gui = *engine().gui();
        fw::GuiStyle button = fw::GuiStyle::button();
        button.font = "Fonts/GLAWB";
        button.fontSize = 22;
        button.background = picture;
        fw::GuiStyle label = fw::GuiStyle::label();
        label.fontSize = 18;
        for (int i = 0; i < 80; ++i) {
            const float x = 10 + static_cast<float>(i % 8) * 158, y = 10 + static_cast<float>(i / 8) * 40;
            if (gui.button({x, y, 150, 34}, "Level " + std::to_string(i + 1), &button)) ++pressed;
        }
        for (int i = 0; i < 80; ++i) {
            label.wordWrap = i % 5 == 0;
            label.outline = i % 2 == 0 ? 2.0f : 0.0f;
            label.alignment = static_cast<fw::TextAnchor>(i % 9);
            const float x = 10 + static_cast<float>(i % 8) * 158, y = 420 + static_cast<float>(i / 8) * 24;
            gui.label({x, y, 150, 22},
                      i % 5 == 0 ? "The train waits at the red light" : "Stars: " + std::to_string(i),
                      &label);
        }
        for (int i = 0; i < 20; ++i) {
            gui.box({10 + static_cast<float>(i) * 63, 660, 60, 50}, picture.get());
            gui.label({10 + static_cast<float>(i) * 63, 690, 60, 20}, "W" + std::to_string(i), &label);
        }
        scroll = gui.beginScrollView({900, 300, 360, 100}, scroll, {0, 0, 340, 20 * 24});
        for (int i = 0; i < 20; ++i)
            gui.label({0, static_cast<float>(i) * 24, 340, 24}, "line " + std::to_string(i), &label);
        gui.endScrollView();
    }
    fw::Vec2 scroll{0, 0};
    int pressed = 0;
};

struct Scene {
    fw::Engine engine;
    fw::TextEngine text;
    fw::TextureStore textures{engine.log()};
    fw::Gui gui{engine, &text};
    Screen* screen = nullptr;
    Scene() {
        engine.setTextures(&textures);
        screen = &engine.createObject("screen").addComponent<Screen>();
        screen->picture = textures.load("Buttons/playbg");
        engine.frame(1.0 / 60);  // the first frame shapes every text and fills the atlas
    }
};

void recordHeadless(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.engine.frame(1.0 / 60);
        benchmark::DoNotOptimize(scene.gui.drawList().items.data());
    }
    state.counters["items"] = static_cast<double>(scene.gui.drawList().items.size());
}
BENCHMARK(recordHeadless)->Unit(benchmark::kMillisecond);

// Every text shaped again each pass: what a screen of text that all changes every frame costs.
void recordShapingEverything(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.text.collect();
        scene.text.collect();
        scene.engine.frame(1.0 / 60);
    }
}
BENCHMARK(recordShapingEverything)->Unit(benchmark::kMillisecond);

struct Window {
    std::unique_ptr<fw::SdlWindow> window;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<fw::GuiRenderer> renderer;
    explicit Window(benchmark::State& state) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            state.SkipWithError("no X server (run under scripts/xvfb-test)");
            return;
        }
        window = std::make_unique<fw::SdlWindow>("bench", 1280, 720);
        scene = std::make_unique<Scene>();
        scene->engine.setWindow(window.get());
        renderer = std::make_unique<fw::GuiRenderer>(scene->textures, &scene->text);
    }
    ~Window() {
        renderer.reset();
        if (scene) scene->engine.setWindow(nullptr);
        scene.reset();
    }
};

void drawInWindow(benchmark::State& state) {
    Window w(state);
    if (!w.window) return;
    w.scene->engine.frame(1.0 / 60);
    const fw::GuiDrawList list = w.scene->gui.drawList();
    w.renderer->draw(list, w.window->width(), w.window->height());  // uploads pictures and the atlas
    glFinish();
    for (auto _ : state) {
        w.renderer->draw(list, w.window->width(), w.window->height());
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(w.renderer->quadCount());
    state.counters["batches"] = static_cast<double>(w.renderer->batchCount());
    state.counters["width"] = w.window->width();
    state.counters["height"] = w.window->height();
}
BENCHMARK(drawInWindow)->Unit(benchmark::kMillisecond);

// The whole GUI of a window frame: the pass recorded and drawn, finished on the GPU (the window's own
// clear and swap are left out: the engine runs without it, on the same 1280 x 720 screen size).
void recordAndDrawInWindow(benchmark::State& state) {
    Window w(state);
    if (!w.window) return;
    w.scene->engine.setWindow(nullptr);
    w.scene->gui.setDrawHook(
        [&](const fw::GuiDrawList& list) { w.renderer->draw(list, w.window->width(), w.window->height()); });
    for (auto _ : state) {
        w.scene->engine.frame(1.0 / 60);
        glFinish();
    }
    state.counters["atlas_version"] = static_cast<double>(w.scene->text.atlas().version());
    w.scene->gui.setDrawHook(nullptr);
}
BENCHMARK(recordAndDrawInWindow)->Unit(benchmark::kMillisecond);

}  // namespace
