// Fast-forward and slow motion as a player uses them, through the sim's input (keys, and presses
// where the GUI's draw list shows the buttons): the level meets the same frames at every speed, so a
// stored solution played with the speed changed on the way gives the report of the run at normal
// speed, byte for byte.

#include "RunFerrowick.hpp"
#include "app/LevelRun.hpp"
#include "engine/core/Json.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string solution(const std::string& scene) {
    return readFile(std::filesystem::path(FERROWICK_ASSET_DIR) / "levels" / (scene + ".solution"));
}

// The times of a script's actions.
std::vector<double> actionTimes(const std::string& script) {
    std::vector<double> times;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') times.push_back(std::stod(line));
    return times;
}

// The first moment from `from` on, in steps of 0.05 s, at least 0.2 s away from every action of the
// solution: a press of our own then never makes one of its taps wait a frame.
double clearOf(const std::vector<double>& times, double from) {
    for (double t = from;; t += 0.05)
        if (std::all_of(times.begin(), times.end(), [&](double a) { return std::abs(a - t) >= 0.2; }))
            return t;
}

std::string writeScript(const std::string& text) {
    static int scripts = 0;
    const std::string file = ::testing::TempDir() + "speed-" + std::to_string(getpid()) + "-" +
                             std::to_string(++scripts) + ".script";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::string timeText(double t) {
    std::ostringstream s;
    s.precision(3);
    s << std::fixed << t;
    return s.str();
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

Rect rectOf(const fw::Json& array) {
    const auto& a = array.asArray();
    return {static_cast<float>(a[0].asNumber()), static_cast<float>(a[1].asNumber()),
            static_cast<float>(a[2].asNumber()), static_cast<float>(a[3].asNumber())};
}

// The GUI draw list of the last frame of `scene` played with `script` for `seconds`.
fw::Json drawList(const std::string& scene, const std::string& script, double seconds,
                  const std::string& screen) {
    static int lists = 0;
    const std::string file = ::testing::TempDir() + "speed-gui-" + std::to_string(getpid()) + "-" +
                             std::to_string(++lists) + ".json";
    const Outcome run = ferrowick("sim " + scene + " --seconds " + timeText(seconds) + " --screen " + screen +
                                  " --script " + writeScript(script) + " --gui " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    const fw::Json list = fw::Json::parse(readFile(file), file);
    std::filesystem::remove(file);
    return list;
}

// The draw list's item showing `texture`; none when it is not drawn.
std::optional<fw::Json> item(const fw::Json& list, const std::string& texture) {
    for (const fw::Json& i : list.at("items").asArray())
        if (i.find("texture") && i.at("texture").asString() == texture) return i;
    return std::nullopt;
}

std::string pressAt(double t, const Rect& r) {
    const std::string at = std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
    return timeText(t) + " down " + at + "\n" + timeText(t + 0.05) + " up " + at + "\n";
}

const char* const kFast = "Buttons/fastforward";
const char* const kSlow = "Buttons/slowmotion";

}  // namespace

TEST(PlaySpeed, StoredSolutionsGiveTheSameReportAtEverySpeed) {
    for (const std::string scene : {"level_farwest_06", "future_level_12", "level_modern_08"}) {
        const std::string taps = solution(scene);
        const std::vector<double> times = actionTimes(taps);
        ASSERT_FALSE(times.empty()) << scene;
        const double t1 = clearOf(times, times.front() + 0.8), t2 = clearOf(times, t1 + 1.5),
                     t3 = clearOf(times, t2 + 2);
        // Where the player finds the buttons once the level runs.
        const fw::Json hud = drawList(scene, taps, t1, "1280x720");
        const std::optional<fw::Json> fast = item(hud, kFast), slow = item(hud, kSlow);
        ASSERT_TRUE(fast && slow) << scene << ": the speed buttons are drawn while the level runs";
        const Rect fastRect = rectOf(fast->at("rect")), slowRect = rectOf(slow->at("rect"));

        const std::string seconds = " --seconds 60";
        const Outcome plain = ferrowick("sim " + scene + seconds + " --script " + writeScript(taps));
        ASSERT_EQ(plain.status, 0) << plain.err;
        const fw::Json report = fw::Json::parse(plain.out, "report");
        ASSERT_EQ(report.at("level").at("end").asInt(), 2) << scene << ": its stored solution wins";

        struct Variant {
            const char* name;
            std::string presses;
        };
        const Variant variants[] = {
            {"fast-forward by its key", timeText(t1) + " key f\n"},
            {"slow motion by its key", timeText(t1) + " key s\n"},
            {"fast-forward, slow motion, then normal speed by the keys",
             timeText(t1) + " key f\n" + timeText(t2) + " key s\n" + timeText(t3) + " key s\n"},
            {"fast-forward by its button", pressAt(t1, fastRect)},
            {"slow motion by its button, then fast-forward by its button",
             pressAt(t1, slowRect) + pressAt(t2, fastRect)},
        };
        for (const Variant& v : variants) {
            const Outcome run =
                ferrowick("sim " + scene + seconds + " --script " + writeScript(taps + v.presses));
            ASSERT_EQ(run.status, 0) << scene << ", " << v.name << ": " << run.err;
            EXPECT_EQ(run.out, plain.out) << scene << ", " << v.name;
        }
    }
}

TEST(PlaySpeed, TheButtonsLieInTheTopBandClearOfTheHudAndLightTheSpeedInForce) {
    // A level with the fullest HUD of the catalogue's kind: gold, passengers and the star counter.
    const std::string scene = "future_level_12";
    const std::string taps = solution(scene);
    const double t = clearOf(actionTimes(taps), 2.0);
    struct Screen {
        const char* size;
        float width, height;
    };
    for (const Screen screen : {Screen{"1280x720", 1280, 720}, Screen{"800x480", 800, 480},
                                Screen{"960x720", 960, 720}, Screen{"2560x1440", 2560, 1440}}) {
        const fw::Json before = drawList(scene, taps, t, screen.size);
        const std::optional<fw::Json> fast = item(before, kFast), slow = item(before, kSlow),
                                      pause = item(before, "Buttons/pause");
        ASSERT_TRUE(fast && slow && pause) << screen.size;
        const Rect f = rectOf(fast->at("rect")), s = rectOf(slow->at("rect"));
        for (const Rect& r : {f, s}) {
            EXPECT_GE(r.x, 0) << screen.size;
            EXPECT_LE(r.y + r.h, 0.15f * screen.height)
                << screen.size << ": in the band kept clear of the board";
            // A finger's width on a phone held sideways: at least a twentieth of the screen.
            EXPECT_GE(std::min(r.w, r.h), 0.05f * screen.width - 0.5f) << screen.size;
        }
        EXPECT_FALSE(f.overlaps(s)) << screen.size;
        // Clear of everything else drawn: the pause button, the counters' figures and icons.
        for (const fw::Json& i : before.at("items").asArray()) {
            if (i.find("texture") &&
                (i.at("texture").asString() == kFast || i.at("texture").asString() == kSlow))
                continue;
            const Rect other = rectOf(i.find("ink_rect") ? i.at("ink_rect") : i.at("rect"));
            const std::string what = i.find("texture") ? i.at("texture").asString() : i.at("text").asString();
            EXPECT_FALSE(f.overlaps(other)) << screen.size << ": fast-forward over " << what;
            EXPECT_FALSE(s.overlaps(other)) << screen.size << ": slow motion over " << what;
        }
        EXPECT_LT(fast->at("image_color").asArray()[3].asNumber(), 1) << "at rest before any press";
        EXPECT_LT(slow->at("image_color").asArray()[3].asNumber(), 1);

        // A press on the slow motion button lights it; a press on fast-forward then moves the light.
        const fw::Json slowed = drawList(scene, taps + pressAt(t, s), t + 0.3, screen.size);
        EXPECT_EQ(item(slowed, kSlow)->at("image_color").asArray()[3].asNumber(), 1) << screen.size;
        EXPECT_LT(item(slowed, kFast)->at("image_color").asArray()[3].asNumber(), 1) << screen.size;
        const fw::Json hurried =
            drawList(scene, taps + pressAt(t, s) + pressAt(t + 0.5, f), t + 0.8, screen.size);
        EXPECT_EQ(item(hurried, kFast)->at("image_color").asArray()[3].asNumber(), 1) << screen.size;
        EXPECT_LT(item(hurried, kSlow)->at("image_color").asArray()[3].asNumber(), 1) << screen.size;
    }
}

// One run per test process: the engine keeps class-wide state.
namespace {
struct ShownCase {
    const char* key;
    double shownPerFrame;  // shown frames per simulation frame after the press
};

void expectShownFrames(const ShownCase& c) {
    LevelRunOptions options;
    options.scene = "level_modern_08";
    const double press = 3.0;
    options.script =
        SimScript::parse(solution(options.scene) + timeText(press) + " key " + c.key + "\n", "script");
    options.seconds = 8;  // before the level is decided, while the speed is in force
    LevelRun run(options);
    ASSERT_EQ(run.run(), 0) << run.error();
    // Up to the key's release (the frame after its press) one shown frame a frame, then the speed's
    // share: an independent count from the run's frame rate and the press's time.
    const double frames = run.report().at("frames").asNumber();
    const double rate = frames / run.report().at("real_time").asNumber();
    const double before = std::ceil(press * rate) + 1;
    EXPECT_NEAR(static_cast<double>(run.shownFrames()), before + (frames - before) * c.shownPerFrame, 2)
        << c.key << " at " << rate << " frames a second";
}
}  // namespace

TEST(PlaySpeed, FastForwardShowsOneFrameForTwoOfTheSimulation) {
    expectShownFrames({"f", 0.5});
}
TEST(PlaySpeed, SlowMotionShowsTwoFramesForOneOfTheSimulation) {
    expectShownFrames({"s", 2.0});
}
