#include "app/PlayCommand.hpp"

#include "app/FramePainter.hpp"
#include "app/FrameReadout.hpp"
#include "app/FrameStats.hpp"
#include "app/GameComponents.hpp"
#include "app/GameRuntime.hpp"
#include "app/ShownFrame.hpp"
#include "app/SimScript.hpp"
#include "engine/core/Json.hpp"
#include "engine/gui/GuiRenderer.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/GlRenderer.hpp"

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

int runPlayCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    // Before the runtime, so that the readout it draws never outlives the figures it reads.
    FrameStats stats;
    try {
        SimScript script;
        if (!line.script.empty()) script = SimScript::load(line.script);
        // A player's game starts from the clock, so that no two runs deal the same cars, cows and
        // sounds; --seed pins it, as the sim's does.
        // (32 bits of the clock's ticks, so that the report can say it exactly.)
        const auto ticks =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        const std::uint64_t seed =
            line.seedGiven ? line.seed : static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
        // Bad settings or no data folder: the player's input, not a fault of the run.
        std::unique_ptr<GameRuntime> made;
        try {
            made = std::make_unique<GameRuntime>(
                RuntimeOptions{line.assets.empty() ? GameRuntime::defaultAssets() : line.assets,
                               line.settings, line.dataDir, seed, /*headless=*/false});
        } catch (const std::exception& e) {
            errors << "ferrowick: " << e.what() << "\n";
            return 2;
        }
        GameRuntime& runtime = *made;
        fw::Engine& engine = runtime.engine();
        const auto& scenes = runtime.scenes().buildList();
        const std::string scene = line.scene.empty() && !scenes.empty() ? scenes.front() : line.scene;
        if (engine.buildIndexOf(scene) < 0) {
            errors << "ferrowick: no scene '" << scene << "' in the build list\n";
            return 2;
        }

        // "antialiasing" in the settings file: "auto" (by the driver's cost), "msaa" or "none".
        fw::SdlWindow::Antialiasing antialiasing = fw::SdlWindow::Antialiasing::Auto;
        const std::string aa = runtime.settings().text("antialiasing", "auto");
        if (!fw::SdlWindow::parseAntialiasing(aa, antialiasing))
            engine.log().warning("settings: antialiasing '" + aa +
                                 "' is none of auto, msaa, none; using auto");
        fw::SdlWindow window(runtime.settings().text("product", "Ferrowick"), line.screenWidth,
                             line.screenHeight, antialiasing);
        window.keepFrames = !line.screenshot.empty();
        window.pauseOnFocusLoss = line.script.empty();
        engine.setWindow(&window);
        // "shadows": "auto" (by the driver's cost), "soft", "hard" or "none".
        fw::GlRenderer::Options look;
        const std::string shadows = runtime.settings().text("shadows", "auto");
        if (!fw::GlRenderer::parseShadows(shadows, window.glRenderer(), look))
            engine.log().warning("settings: shadows '" + shadows +
                                 "' is none of auto, soft, hard, none; using auto");
        fw::GlRenderer renderer(look);
        fw::GuiRenderer guiRenderer(runtime.text());
        const std::string hold = runtime.settings().text("hold_still_frames", "on");
        if (hold != "on" && hold != "off")
            engine.log().warning("settings: hold_still_frames '" + hold +
                                 "' is neither on nor off; using on");
        FramePainter painter(engine, window, renderer, guiRenderer, hold != "off");
        const double loadBegan = FrameStats::wallSeconds();
        if (!engine.loadSceneNow(scene)) return 2;
        stats.setLoad(FrameStats::wallSeconds() - loadBegan);
        if (line.frameReadout || runtime.settings().text("frame_readout") == "on")
            FrameReadout::show(engine, stats);

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double step = 1.0 / engine.time().targetFrameRate();
        double realTime = 0;
        ShownFrame shownFrame;
        double cpuBefore = FrameStats::processCpuSeconds();
        for (long frame = 1;; ++frame) {
            const double began = FrameStats::wallSeconds();
            if (!window.pollEvents(engine.input()) || engine.quitRequested()) break;
            // Fast-forward and slow motion run more or fewer whole frames of this frame's step.
            const int frames = shownFrame.simulationFrames(engine);
            for (int k = 0; k < frames; ++k) {
                realTime += step;
                script.feed(engine, realTime);
                const fw::Scene* before = &engine.activeScene();
                runtime.frame(step);
                if (&engine.activeScene() != before || engine.quitRequested()) break;
            }
            const double ended = FrameStats::wallSeconds();
            const double cpu = FrameStats::processCpuSeconds();
            stats.record(ended - began, cpu - cpuBefore, ended);
            cpuBefore = cpu;
            if (frame == 1) stats.setFirstFrame(FrameStats::secondsSinceProcessStart());
            if (line.frames && frame >= *line.frames) break;
            // Paces the loop at the target frame rate; the next frame's step is the time it really took.
            const auto due = last + std::chrono::duration<double>(1.0 / engine.time().targetFrameRate());
            std::this_thread::sleep_until(due);
            const auto now = Clock::now();
            step = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (!line.screenshot.empty()) {
            std::string error;
            if (!window.saveScreenshot(line.screenshot, error)) {
                errors << "ferrowick: screenshot failed: " << error << "\n";
                return 1;
            }
        }
        if (!line.script.empty()) {
            // What the game's own report says of the run (the level, the trains), as the sim gives it.
            fw::Json report = fw::Json::object({{"scene", fw::Json::string(engine.sceneName())},
                                                {"seed", fw::Json::number(static_cast<double>(seed))}});
            addGameReportFields(engine, report);
            out << report.dump() << '\n';
        }
        if (line.frameStats)
            out << "frame-stats: renderer " << window.glRenderer() << '\n'
                << stats.line() << " drawn " << painter.drawn() << '\n';
        engine.setWindow(nullptr);
        return 0;
    } catch (const std::exception& e) {
        errors << "ferrowick: " << e.what() << "\n";
        return 1;
    }
}
