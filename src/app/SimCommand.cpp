#include "app/SimCommand.hpp"

#include "app/GameComponents.hpp"
#include "app/GameRuntime.hpp"
#include "app/SimScript.hpp"
#include "engine/core/Json.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "game/progress/Logros.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <random>

namespace {

// A fresh data folder for one run: a sim must not depend on, or change, a player's progress.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrowick-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The virtual clock of a run told how long its frames are (`--fps`, `--uneven`). Frames are cut so
// that one ends exactly at each moment the script has something for the game, and the frame after
// such a frame, which carries a release or the next action of the same moment, lasts 1 ms. A press
// and the level's start then take effect at the physics step after the script's moment, whatever
// the frames' lengths, so the same script meets the same physics steps at any frame rate. Times are
// whole ticks, so that no sum of frames rounds a moment onto another tick: 3 000 000 a second hold
// 1/15, 1/30 and 1/60 s, the 0.02 s physics step and a millisecond exactly.
class FrameClock {
public:
    static constexpr std::int64_t kPerSecond = 3'000'000;
    static constexpr std::int64_t kShortFrame = kPerSecond / 1000;
    // The engine takes a longer frame as this, and its real clock would fall behind the script's.
    static constexpr std::int64_t kLongestFrame = kPerSecond / 3;

    FrameClock(std::optional<int> fps, std::optional<std::uint64_t> uneven)
        : fps_(fps), uneven_(uneven.has_value()), draws_(uneven.value_or(0)) {}

    // A frame of 1 / `fps` s.
    static std::int64_t frameOf(int fps) { return std::llround(static_cast<double>(kPerSecond) / fps); }
    // The length of the next frame that nothing cuts short, for the game's target frame rate: 1/N s
    // for `--fps N`, else 1 / the target frame rate; with `--uneven`, that times a factor drawn
    // evenly from 0.3 to 1.7.
    std::int64_t nextLength(int targetFrameRate) {
        const std::int64_t nominal = frameOf(fps_.value_or(targetFrameRate));
        if (!uneven_) return std::min(nominal, kLongestFrame);
        const double u = 0.3 + 1.4 * static_cast<double>(draws_() >> 11) * 0x1p-53;
        return std::clamp<std::int64_t>(std::llround(static_cast<double>(nominal) * u), 1, kLongestFrame);
    }

    static double seconds(std::int64_t ticks) { return static_cast<double>(ticks) / kPerSecond; }
    // The first tick whose time is not before `time` (seconds), compared as the script compares.
    static std::int64_t tickAt(double time) {
        if (!(time < 1e9)) return std::numeric_limits<std::int64_t>::max();
        auto t = static_cast<std::int64_t>(std::ceil(time * kPerSecond));
        while (t > 0 && seconds(t - 1) >= time) --t;
        while (seconds(t) < time) ++t;
        return t;
    }

private:
    std::optional<int> fps_;
    bool uneven_;
    std::mt19937_64 draws_;  // its own, apart from the game's --seed
};

fw::Json report(GameRuntime& runtime, const CommandLine& line, fw::Json path) {
    fw::Engine& engine = runtime.engine();
    fw::Json loads = fw::Json::array();
    for (const std::string& name : engine.sceneLoadRequests()) loads.push(fw::Json::string(name));
    fw::Json log = fw::Json::array();
    for (const fw::LogLine& l : engine.log().lines())
        log.push(fw::Json::object({{"time", fw::Json::number(l.time)},
                                   {"level", fw::Json::string(std::string(fw::logLevelName(l.level)))},
                                   {"text", fw::Json::string(l.text)}}));
    fw::Json sounds = fw::Json::array();
    for (const fw::SoundStart& s : runtime.audio().soundsStarted())
        sounds.push(fw::Json::object({{"time", fw::Json::number(s.time)},
                                      {"name", fw::Json::string(s.clip)},
                                      {"kind", fw::Json::string(s.spatial ? "3D" : "2D")},
                                      {"object", fw::Json::string(s.owner)}}));
    fw::Json result = fw::Json::object({
        {"scene", fw::Json::string(engine.sceneName())},
        {"build_index", fw::Json::number(engine.sceneBuildIndex())},
        {"seed", fw::Json::number(static_cast<double>(line.seed))},
        {"frames", fw::Json::number(static_cast<double>(engine.time().frameCount()))},
        {"game_time", fw::Json::number(engine.time().time())},
        {"real_time", fw::Json::number(engine.time().realtimeSinceStartup())},
        {"scene_loads", std::move(loads)},
        {"log", std::move(log)},
        {"sounds", std::move(sounds)},
    });
    if (line.follow) result.set("scene_path", std::move(path));
    addGameReportFields(engine, result);
    return result;
}

}  // namespace

int runSimCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    try {
        SimScript script;
        if (!line.script.empty()) script = SimScript::load(line.script);

        std::unique_ptr<ScratchFolder> scratch;
        RuntimeOptions options{line.assets.empty() ? GameRuntime::defaultAssets() : line.assets,
                               line.settings, line.dataDir, line.seed};
        if (options.dataDir.empty()) {
            scratch = std::make_unique<ScratchFolder>();
            options.dataDir = scratch->path();
        }
        GameRuntime runtime(options);
        Logros::reset();  // the report lists what this run granted
        fw::Engine& engine = runtime.engine();
        fw::HeadlessWindow window(line.screenWidth, line.screenHeight);
        window.setSystemLanguage(line.systemLanguage);
        engine.setWindow(&window);

        if (engine.buildIndexOf(line.scene) < 0) {
            errors << "ferrowick sim: no scene '" << line.scene << "' in the build list\n";
            return 2;
        }
        if (!engine.loadSceneNow(line.scene)) {
            errors << "ferrowick sim: scene '" << line.scene << "' could not be loaded (see the log above)\n";
            return 2;
        }

        std::ofstream trace;
        long step = 0;
        if (!line.trace.empty()) {
            trace.open(line.trace, std::ios::binary | std::ios::trunc);
            if (!trace) {
                errors << "ferrowick sim: cannot write the trace " << line.trace.string() << "\n";
                return 2;
            }
            engine.addFixedStepHook([&] {
                fw::Json record = fw::Json::object({{"step", fw::Json::number(static_cast<double>(++step))},
                                                    {"time", fw::Json::number(engine.time().fixedTime())}});
                addGameTraceFields(engine, record);
                trace << record.dump() << '\n';
            });
        }

        // The virtual clock: unless told otherwise, every frame lasts exactly 1 / target frame rate,
        // whatever it is now.
        // A run goes on across scene loads; the scenes it went through, and when each began.
        double realTime = 0;
        fw::Json path = fw::Json::array();
        const auto entered = [&](double time) {
            path.push(fw::Json::object(
                {{"time", fw::Json::number(time)}, {"scene", fw::Json::string(engine.sceneName())}}));
        };
        entered(0);
        if (!line.fps && !line.uneven) {
            while (realTime + 1e-9 < line.seconds && !engine.quitRequested()) {
                const double frameStep = 1.0 / engine.time().targetFrameRate();
                realTime += frameStep;
                script.feed(engine, realTime);
                const fw::Scene* before = &engine.activeScene();  // a load builds the new scene beside it
                runtime.frame(frameStep);
                if (&engine.activeScene() != before) entered(realTime);
            }
        } else {
            FrameClock clock(line.fps, line.uneven);
            const std::int64_t end = FrameClock::tickAt(line.seconds);
            std::int64_t now = 0;
            // A scene's first frame lasts 1 / target frame rate, as on the plain clock: a level stops
            // game time during it, so its length sets where the physics steps fall against the start.
            bool sceneBegins = true;
            while (now < end && !engine.quitRequested()) {
                const int target = engine.time().targetFrameRate();
                std::int64_t next =
                    now + (sceneBegins ? FrameClock::frameOf(target) : clock.nextLength(target));
                const std::int64_t due = FrameClock::tickAt(script.nextDue());
                if (due <= now)
                    next = std::min(next, now + FrameClock::kShortFrame);  // waiting for a frame of its own
                else
                    next = std::min(next, due);
                next = std::min(next, end);
                script.feed(engine, FrameClock::seconds(next));
                const fw::Scene* before = &engine.activeScene();
                runtime.frame(FrameClock::seconds(next - now));
                now = next;
                sceneBegins = &engine.activeScene() != before;
                if (sceneBegins) entered(FrameClock::seconds(now));
            }
        }
        if (!line.gui.empty()) {
            std::ofstream gui(line.gui, std::ios::binary | std::ios::trunc);
            gui << runtime.gui().drawList().toJson().dump() << '\n';
            if (!gui) {
                errors << "ferrowick sim: cannot write the GUI draw list " << line.gui.string() << "\n";
                return 2;
            }
        }
        out << report(runtime, line, std::move(path)).dump() << '\n';
        return 0;
    } catch (const std::exception& e) {
        errors << "ferrowick sim: " << e.what() << "\n";
        return 2;
    }
}
