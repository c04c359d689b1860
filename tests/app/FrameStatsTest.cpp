// What the window says its frames cost: the percentiles and recent figures worked out by hand, the
// readout as the GUI draws it over a real scene, and the line `--frame-stats` prints at exit, parsed
// as the benchmark script parses it.

#include "KeepLibrariesLoaded.hpp"
#include "RunFerrowick.hpp"
#include "app/FramePainter.hpp"
#include "app/FrameReadout.hpp"
#include "app/FrameStats.hpp"
#include "app/GameRuntime.hpp"
#include "engine/gui/GuiRenderer.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/GlRenderer.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(FrameStats, PercentilesAreNearestRankOverTheWorkTimes) {
    struct Case {
        std::vector<double> ms;
        double median, p95;
    };
    // Nearest rank: the ceil(p/100 * n)-th smallest.
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // out of order on purpose
    const Case cases[] = {
        {{}, 0, 0},
        {{7}, 7, 7},
        {{3, 1, 2}, 2, 3},
        {{4, 1, 3, 2}, 2, 4},
        {hundred, 50, 95},
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 40}, 5, 5},  // one slow frame in 20
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 40, 40}, 5, 40},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        double at = 0;
        for (double ms : c.ms) stats.record(ms * 1e-3, 2e-3, at += 1.0 / 60);
        EXPECT_DOUBLE_EQ(stats.percentile(50), c.median * 1e-3) << c.ms.size() << " frames";
        EXPECT_DOUBLE_EQ(stats.percentile(95), c.p95 * 1e-3) << c.ms.size() << " frames";
        EXPECT_DOUBLE_EQ(stats.cpuPerFrame(), c.ms.empty() ? 0 : 2e-3);
    }
}

TEST(FrameStats, TheReadoutCountsTheLastSecondOnly) {
    FrameStats stats;
    double at = 100;
    // A slow second at 20 fps and 30 ms, then two at 50 fps and 4 ms: only the last second shows.
    for (int i = 0; i < 20; ++i) stats.record(0.030, 0.030, at += 0.05);
    for (int i = 0; i < 100; ++i) stats.record(0.004, 0.004, at += 0.02);
    EXPECT_NEAR(stats.recentFps(), 50, 1e-6);
    EXPECT_NEAR(stats.recentWork(), 0.004, 1e-12);
    EXPECT_EQ(stats.readout(), "50 fps  4.0 ms");
    EXPECT_EQ(stats.frames(), 120u);
    EXPECT_DOUBLE_EQ(stats.percentile(50), 0.004);
    EXPECT_DOUBLE_EQ(stats.percentile(95), 0.030);
}

TEST(FrameReadout, TheGuiDrawsItOverTheMenuAndAcrossSceneLoads) {
    const std::string data = ::testing::TempDir() + "ferrowick-readout-" + std::to_string(getpid());
    GameRuntime runtime({GameRuntime::defaultAssets(), {}, data, 0});
    fw::HeadlessWindow window(1280, 720);
    runtime.engine().setWindow(&window);
    FrameStats stats;
    double at = 0;
    for (int i = 0; i < 40; ++i) stats.record(0.0125, 0.0125, at += 1.0 / 30);
    FrameReadout::show(runtime.engine(), stats);
    const auto shown = [&] {
        for (const fw::GuiDrawItem& item : runtime.gui().drawList().items)
            if (item.kind == fw::GuiItemKind::Label && item.text == "30 fps  12.5 ms") return &item;
        return static_cast<const fw::GuiDrawItem*>(nullptr);
    };
    for (const char* scene : {"intro_level", "gui_demo"}) {
        ASSERT_TRUE(runtime.engine().loadSceneNow(scene));
        runtime.frame(1.0 / 30);
        runtime.frame(1.0 / 30);
        const fw::GuiDrawItem* label = shown();
        ASSERT_TRUE(label) << "no readout in " << scene;
        // In the top right corner, and the last thing drawn: over whatever the scene shows.
        EXPECT_GT(label->rect.x, 640);
        EXPECT_LT(label->rect.y + label->rect.height, 100);
        EXPECT_EQ(label, &runtime.gui().drawList().items.back()) << scene;
    }
    runtime.engine().setWindow(nullptr);
    std::filesystem::remove_all(data);
}

TEST(FrameStatsCommand, TheWindowPrintsTheLineTheBenchmarkParses) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
    const std::string data = ::testing::TempDir() + "ferrowick-stats-" + std::to_string(getpid());
    // Mesa's software driver and D-Bus leak inside themselves and are unloaded before exit, where the
    // leak checker can no longer tell their allocations from ours (as the window smoke test says);
    // the engine's own leaks are caught by the unit tests.
    const char* before = std::getenv("ASAN_OPTIONS");
    const std::string kept = before ? before : "";
    setenv("ASAN_OPTIONS", (kept.empty() ? "" : kept + ":").append("detect_leaks=0").c_str(), 1);
    const Outcome run = ferrowick("--scene intro_level --frames 30 --frame-stats --data-dir " + data);
    if (before)
        setenv("ASAN_OPTIONS", kept.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    std::filesystem::remove_all(data);
    ASSERT_EQ(run.status, 0) << run.err;
    // The line as the benchmark script reads it: every word in its place.
    const std::size_t at = run.out.find("frame-stats: frames ");
    ASSERT_NE(at, std::string::npos) << run.out;
    long frames = 0, peak = 0, drawn = 0;
    double median = 0, p95 = 0, cpu = 0, first = 0, load = 0;
    char end = 0;
    ASSERT_EQ(
        std::sscanf(run.out.c_str() + at,
                    "frame-stats: frames %ld median %lf ms p95 %lf ms cpu %lf ms/frame first %lf s load %lf "
                    "ms peak %ld MB drawn %ld%c",
                    &frames, &median, &p95, &cpu, &first, &load, &peak, &drawn, &end),
        9)
        << run.out;
    EXPECT_EQ(end, '\n');
    EXPECT_EQ(frames, 30);
    EXPECT_GT(median, 0);
    EXPECT_LE(median, p95);
    EXPECT_GT(cpu, 0);
    // The first frame ends after the program started, and within the test's own time-out.
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 120);
    EXPECT_GT(load, 0);
    EXPECT_LT(load / 1000, first) << "the scene loads before the first frame ends";
    // More than the program's own code, less than the machine.
    EXPECT_GT(peak, 10);
    EXPECT_LT(peak, 23 * 1024);
    EXPECT_NE(run.out.find("frame-stats: renderer "), std::string::npos) << run.out;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 30);
}

// A window run on a fixed frame step, so that two runs meet the same moments: the frames the
// painter drew, and the last frame on the screen as a PNG's bytes.
struct Painted {
    long frames = 0, drawn = 0;
    std::string png;
};

// Each run in a process of its own: the menu and the level keep class-wide state that a second
// run in the same process would start from.
Painted paint(const std::string& scene, long frames, bool taps, bool hold) {
    const std::string base =
        ::testing::TempDir() + "ferrowick-paint-" + std::to_string(getpid()) + (hold ? "-hold" : "-draw");
    std::filesystem::remove(base + ".txt");
    const pid_t child = fork();
    if (child == 0) {
        std::ofstream result(base + ".txt");
        try {
            GameRuntime runtime({GameRuntime::defaultAssets(), {}, base + "-data", 0});
            fw::SdlWindow window("Ferrowick", 1280, 720, fw::SdlWindow::Antialiasing::None);
            keepLibrariesLoaded();
            window.pauseOnFocusLoss = false;
            fw::Engine& engine = runtime.engine();
            engine.setWindow(&window);
            fw::GlRenderer renderer(fw::GlRenderer::optionsForDriver(window.glRenderer()));
            fw::GuiRenderer gui(runtime.text());
            long drawn = 0, held = 0;
            {
                FramePainter painter(engine, window, renderer, gui, hold);
                if (!engine.loadSceneNow(scene)) throw std::runtime_error("no scene " + scene);
                // The window's own events are left unread: when the X server's would arrive depends
                // on how long the frames took, and the two runs must meet the same input.
                for (long frame = 1; frame <= frames; ++frame) {
                    // Two taps at the middle of the screen, a second apart.
                    if (taps && (frame == 60 || frame == 120)) engine.input().pointerPressed({640, 360});
                    if (taps && (frame == 62 || frame == 122)) engine.input().pointerReleased({640, 360});
                    runtime.frame(1.0 / 60);
                }
                drawn = painter.drawn();
                held = painter.held();
            }
            std::string error;
            if (!window.saveScreenshot(base + ".png", error)) throw std::runtime_error(error);
            engine.setWindow(nullptr);
            result << drawn << ' ' << held << '\n';
        } catch (const std::exception& e) {
            result << "error " << e.what() << '\n';
        }
        result.close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Painted painted;
    painted.frames = frames;
    std::ifstream result(base + ".txt");
    std::string first;
    result >> first;
    EXPECT_NE(first, "error") << result.rdbuf();
    if (first != "error" && !first.empty()) {
        painted.drawn = std::stol(first);
        long held = 0;
        result >> held;
        EXPECT_EQ(painted.drawn + held, frames) << "every frame drawn or held";
    }
    std::ifstream png(base + ".png", std::ios::binary);
    painted.png.assign((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(base + "-data");
    std::filesystem::remove(base + ".png");
    std::filesystem::remove(base + ".txt");
    return painted;
}

TEST(FramePainter, AScreenStandingStillIsNotDrawnAgainAndShowsTheSame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
    struct Case {
        std::string what, scene;
        long frames;
        bool taps;
    };
    const Case cases[] = {
        {"the welcome, untouched", "intro_level", 150, false},
        {"the level grid after two taps", "intro_level", 240, true},
    };
    for (const Case& c : cases) {
        const Painted held = paint(c.scene, c.frames, c.taps, true),
                      drawn = paint(c.scene, c.frames, c.taps, false);
        ASSERT_FALSE(held.png.empty()) << c.what;
        // What the screen shows at the end is the same picture, byte for byte.
        EXPECT_TRUE(held.png == drawn.png) << c.what;
        EXPECT_EQ(drawn.drawn, drawn.frames) << c.what;
        // The menu stands still for most of each run; a frame is drawn only where it changed.
        EXPECT_GE(held.drawn, 1) << c.what;
        EXPECT_LT(held.drawn, held.frames / 4) << c.what;
    }
}

TEST(FrameStatsCommand, OnlyTheWindowTakesTheOptions) {
    for (const char* option : {"--frame-stats", "--frame-readout"}) {
        const Outcome run = ferrowick(std::string("sim intro_level ") + option);
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_NE(run.err.find("unknown option '" + std::string(option) + "'"), std::string::npos) << run.err;
    }
}

}  // namespace
