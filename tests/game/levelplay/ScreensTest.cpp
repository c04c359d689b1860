// What the level's screens show the player, read from the draw list of the last frame of a sim run:
// nothing a piece draws over the diorama lies over the pause, lose and win panels.

#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = std::string(FERROWICK_TEST_DIR) + "/fixtures/";
const std::string kPieceFixtures = std::string(FERROWICK_TEST_DIR) + "/../pieces/fixtures/";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `sim` with `args` and returns the last frame's draw list; the report goes to `report`.
fw::Json simGui(const std::string& args, fw::Json* report = nullptr) {
    const std::string base = ::testing::TempDir() + "levelscreens-" + std::to_string(getpid());
    const std::string command = std::string(FERROWICK_BINARY) + " sim " + args + " --gui " + base +
                                ".json >" + base + ".out 2>" + base + ".err";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command << "\n" << readFile(base + ".err");
    if (report) *report = fw::Json::parse(readFile(base + ".out"), "report");
    return fw::Json::parse(readFile(base + ".json"), "gui");
}

std::string textureOf(const fw::Json& item) {
    return item.find("texture") ? item.at("texture").asString() : "";
}

TEST(LevelScreens, NoTutorialArrowIsDrawnOverThePausedLostOrWonPanel) {
    struct Case {
        std::string scene, script, title;
        double seconds;
        int state;     // of the level at the end: 2 paused, 1 finished
        bool arrowUp;  // the level's arrow is still on (the winning tap took the lights' away)
    };
    for (const Case& c :
         {Case{"level_lights", kPieceFixtures + "level_lights_lose.script", "Try again!", 14, 1, true},
          Case{"level_lights", kPieceFixtures + "level_lights_win.script", "Level complete!", 16, 1, false},
          Case{"level_rocks", kPieceFixtures + "level_rocks_lose.script", "Try again!", 20, 1, true},
          Case{"level_station", kFixtures + "level_station_pause.script", "Paused", 7.5, 2, true}}) {
        SCOPED_TRACE(c.scene + " " + c.script);
        fw::Json report;
        const fw::Json gui =
            simGui(c.scene + " --seconds " + std::to_string(c.seconds) + " --script " + c.script, &report);
        EXPECT_EQ(report.at("level").at("state").asInt(), c.state);
        const auto& items = gui.at("items").asArray();
        int panel = -1, title = -1, arrows = 0;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const fw::Json& item = items[static_cast<std::size_t>(i)];
            if (panel < 0 && textureOf(item) == "Textures/pause_bg") panel = i;
            if (title < 0 && item.find("text") && item.at("text").asString() == c.title) title = i;
            if (textureOf(item) != "Textures/flecha") continue;
            ++arrows;
            EXPECT_LT(i, panel < 0 ? static_cast<int>(items.size()) : panel)
                << "an arrow is drawn after (over) the panel";
        }
        ASSERT_GE(panel, 0) << "no panel on the last frame";
        EXPECT_GT(title, panel);
        // An arrow still on is there, beneath the panel.
        EXPECT_EQ(arrows, c.arrowUp ? 1 : 0);
    }
}

// The labels of the last frame that say `text`.
std::vector<const fw::Json*> labelsSaying(const fw::Json& gui, const std::string& text) {
    std::vector<const fw::Json*> found;
    for (const fw::Json& item : gui.at("items").asArray())
        if (item.at("kind").asString() == "label" && item.at("text").asString() == text)
            found.push_back(&item);
    return found;
}

TEST(LevelScreens, SpaceFreezesTheGameWithASignInTheTopBandAndASecondSpaceTakesBoth) {
    fw::Json frozenReport, thawedReport;
    const fw::Json frozen =
        simGui("level_demo1 --seconds 3 --script " + kFixtures + "level_demo1_freeze.script", &frozenReport);
    const fw::Json thawed =
        simGui("level_demo1 --seconds 3 --script " + kFixtures + "level_demo1_thaw.script", &thawedReport);
    // Frozen: running, but game time stood still from 2 s on, while the thawed run lost only the
    // half second between its two presses.
    EXPECT_EQ(frozenReport.at("level").at("state").asInt(), 1);
    EXPECT_NEAR(thawedReport.at("game_time").asNumber() - frozenReport.at("game_time").asNumber(), 0.5, 0.1);

    const auto signs = labelsSaying(frozen, "Paused");
    ASSERT_FALSE(signs.empty()) << "no sign of the freeze on the screen";
    for (const fw::Json* sign : signs) {
        // Its letters lie in the top 12 % across the middle, clear of the board and the counters.
        const auto& r = sign->at("text_rect").asArray();
        const double x = r[0].asNumber(), y = r[1].asNumber(), w = r[2].asNumber(), h = r[3].asNumber();
        EXPECT_GE(y, -3);
        EXPECT_LE(y + h, 0.12 * 720 + 3);
        EXPECT_NEAR(x + w / 2, 640, 4);
    }
    // No panel: a freeze is not the pause.
    for (const fw::Json& item : frozen.at("items").asArray()) EXPECT_NE(textureOf(item), "Textures/pause_bg");
    EXPECT_TRUE(labelsSaying(thawed, "Paused").empty());
}

std::vector<double> numbers(const fw::Json& array) {
    std::vector<double> out;
    for (const fw::Json& n : array.asArray()) out.push_back(n.asNumber());
    return out;
}

TEST(LevelScreens, TheWinPanelsTitleLiesInsideThePanelsFrameAboveTheStarsAtEverySize) {
    for (const std::string screen : {"1280x720", "960x720", "800x480", "2560x1440"}) {
        for (const std::string language : {"English", "German", "Russian", "Arabic", "Vietnamese"}) {
            SCOPED_TRACE(screen + " " + language);
            const fw::Json gui =
                simGui("level_demo1 --seconds 12 --screen " + screen + " --system-language " + language +
                       " --script " + kFixtures + "level_demo1_win.script");
            const double H = gui.at("screen").asArray()[1].asNumber();
            std::vector<double> panel;
            for (const fw::Json& item : gui.at("items").asArray())
                if (textureOf(item) == "Textures/pause_bg") panel = numbers(item.at("rect"));
            ASSERT_EQ(panel.size(), 4u) << "no win panel";
            // The panel picture's wooden frame is about 5 % of its width at the sides and 6 % of
            // its height at the top; the stars below the title, inside the frame too.
            const double left = panel[0] + 0.05 * panel[2], right = panel[0] + 0.95 * panel[2];
            const double top = panel[1] + 0.06 * panel[3];
            double starsTop = H;
            for (const fw::Json& item : gui.at("items").asArray())
                if (textureOf(item) == "Buttons/star" && numbers(item.at("rect"))[1] > panel[1])
                    starsTop = std::min(starsTop, numbers(item.at("rect"))[1]);
            ASSERT_LT(starsTop, H) << "no win stars";
            EXPECT_GE(starsTop, top);
            EXPECT_GE(starsTop, 0.33 * H - 0.5);
            int titles = 0;
            for (const fw::Json& item : gui.at("items").asArray()) {
                if (item.at("kind").asString() != "label" || !item.find("text")) continue;
                if (item.at("rect").asArray()[1].asNumber() < panel[1] - 0.1 * H) continue;  // the HUD
                if (textureOf(item) != "" || item.at("text").asString().find('/') != std::string::npos)
                    continue;
                ++titles;
                const std::vector<double> t = numbers(item.at("text_rect"));
                const double outline = 0.003 * gui.at("screen").asArray()[0].asNumber();
                EXPECT_GE(t[0], left - outline);
                EXPECT_LE(t[0] + t[2], right + outline);
                EXPECT_GE(t[1], top - outline);
                EXPECT_LE(t[1] + t[3], starsTop + outline);
            }
            EXPECT_EQ(titles, 6) << "the title and its outline";
        }
    }
}

TEST(LevelScreens, TheLosePanelsTitleLiesInsideThePanelsFrameAboveTheReasonAtEverySize) {
    for (const std::string screen : {"1280x720", "960x720", "800x480", "2560x1440"}) {
        for (const std::string language :
             {"English", "German", "Russian", "Ukrainian", "Arabic", "Vietnamese"}) {
            SCOPED_TRACE(screen + " " + language);
            const fw::Json gui =
                simGui("level_demo1 --seconds 12 --screen " + screen + " --system-language " + language +
                       " --script " + kFixtures + "level_demo1_lose.script");
            const double W = gui.at("screen").asArray()[0].asNumber();
            std::vector<double> panel;
            for (const fw::Json& item : gui.at("items").asArray())
                if (textureOf(item) == "Textures/pause_bg") panel = numbers(item.at("rect"));
            ASSERT_EQ(panel.size(), 4u) << "no lose panel";
            // The wooden frame: about 5 % of the picture's width at the sides, 6 % of its height at
            // the top. The reason's box starts a quarter down the panel.
            const double left = panel[0] + 0.05 * panel[2], right = panel[0] + 0.95 * panel[2];
            const double top = panel[1] + 0.06 * panel[3];
            double reasonTop = -1;
            std::vector<std::vector<double>> titles;
            for (const fw::Json& item : gui.at("items").asArray()) {
                if (item.at("kind").asString() != "label" || !item.find("text") || textureOf(item) != "")
                    continue;
                const std::vector<double> t = numbers(item.at("text_rect"));
                if (t[1] > panel[1] + panel[3] || t[1] + t[3] < panel[1] - 0.2 * panel[3])
                    continue;  // the HUD
                if (item.at("alignment").asString() == "upper-centre")
                    reasonTop = reasonTop < 0 ? t[1] : std::min(reasonTop, t[1]);
                else if (t[1] < panel[1] + 0.3 * panel[3])
                    titles.push_back(t);
            }
            ASSERT_GT(reasonTop, 0) << "no loss reason";
            // The skip label under the skip button, on the boards: the picture's boards end 0.904
            // of its height down, and its bolts reach 0.07 of its width in from the sides.
            std::vector<double> skipButton;
            for (const fw::Json& item : gui.at("items").asArray())
                if (textureOf(item) == "Buttons/skip") skipButton = numbers(item.at("rect"));
            ASSERT_EQ(skipButton.size(), 4u) << "no skip button";
            int skips = 0;
            for (const fw::Json& item : gui.at("items").asArray()) {
                if (item.at("kind").asString() != "label" || !item.find("ink_rect")) continue;
                const std::vector<double> ink = numbers(item.at("ink_rect"));
                if (ink[1] < skipButton[1] + skipButton[3] - 1) continue;
                ++skips;
                const double H = gui.at("screen").asArray()[1].asNumber();
                EXPECT_LE(ink[1] + ink[3], panel[1] + 0.904 * panel[3] + 0.003 * W) << "on the frame";
                EXPECT_GE(ink[0], panel[0] + 0.07 * panel[2]);
                EXPECT_LE(ink[0] + ink[2], panel[0] + 0.93 * panel[2]);
                EXPECT_GE(ink[3], 0.015 * H) << "too small to read";
            }
            EXPECT_EQ(skips, 6) << "the skip label and its outline";
            EXPECT_EQ(titles.size(), 6u) << "the title and its outline";
            const double outline = 0.003 * W;
            for (const std::vector<double>& t : titles) {
                EXPECT_GE(t[0], left - outline);
                EXPECT_LE(t[0] + t[2], right + outline);
                EXPECT_GE(t[1], top - outline);
                EXPECT_LE(t[1] + t[3], reasonTop + outline);
            }
        }
    }
}

}  // namespace
