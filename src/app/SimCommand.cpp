#include "app/SimCommand.hpp"

#include "app/FrameClock.hpp"
#include "app/GameComponents.hpp"
#include "app/GameRuntime.hpp"
#include "app/SimScript.hpp"
#include "engine/core/Json.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "game/progress/Logros.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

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

        // A run goes on across scene loads; the scenes it went through, and when each began.
        FrameClock clock(line.seconds, line.fps, line.uneven);
        fw::Json path = fw::Json::array();
        const auto entered = [&](double time) {
            path.push(fw::Json::object(
                {{"time", fw::Json::number(time)}, {"scene", fw::Json::string(engine.sceneName())}}));
        };
        entered(0);
        while (clock.running() && !engine.quitRequested()) {
            const double frameStep = clock.beginFrame(script.nextDue(), engine.time().targetFrameRate());
            script.feed(engine, clock.now());
            const fw::Scene* before = &engine.activeScene();  // a load builds the new scene beside it
            runtime.frame(frameStep);
            if (&engine.activeScene() != before) {
                clock.sceneBegan();
                entered(clock.now());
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
