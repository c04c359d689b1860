// What the window says its frames cost: the percentiles and recent figures worked out by hand, the
// readout as the GUI draws it over a real scene, and the line `--frame-stats` prints at exit, parsed
// as the benchmark script parses it.

#include "RunFerrowick.hpp"
#include "app/FrameReadout.hpp"
#include "app/FrameStats.hpp"
#include "app/GameRuntime.hpp"
#include "engine/platform/HeadlessWindow.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <regex>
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
    const Outcome run = ferrowick("--scene intro_level --frames 30 --frame-stats --data-dir " + data);
    std::filesystem::remove_all(data);
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch m;
    const std::regex pattern(
        R"(frame-stats: frames (\d+) median ([0-9.]+) ms p95 ([0-9.]+) ms cpu ([0-9.]+) ms/frame first ([0-9.]+) s load ([0-9.]+) ms peak (\d+) MB\n)");
    ASSERT_TRUE(std::regex_search(run.out, m, pattern)) << run.out;
    EXPECT_EQ(std::stoi(m[1]), 30);
    const double median = std::stod(m[2]), p95 = std::stod(m[3]), cpu = std::stod(m[4]),
                 first = std::stod(m[5]), load = std::stod(m[6]);
    const long peak = std::stol(m[7]);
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
}

TEST(FrameStatsCommand, OnlyTheWindowTakesTheOptions) {
    for (const char* option : {"--frame-stats", "--frame-readout"}) {
        const Outcome run = ferrowick(std::string("sim intro_level ") + option);
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_NE(run.err.find("unknown option '" + std::string(option) + "'"), std::string::npos) << run.err;
    }
}

}  // namespace
