/*
 * Plays one scene headless under a virtual clock, feeding it a script, and gathers what happened
 * for a report, an optional trace and optional samples. Each simulated frame advances the clock,
 * delivers the input that is due, runs the game and then looks for a scene change or an end. Work
 * that belongs to the physics step, tracing and sampling, hangs on fixed-step hooks which fire
 * inside the frame. The hooks share local variables with the loop, so the order of declarations
 * and of steps within a frame matters.
 */
#include "app/LevelRun.hpp"

#include "app/FrameClock.hpp"
#include "app/GameComponents.hpp"
#include "app/GameRuntime.hpp"
#include "app/ShownFrame.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "game/level/Agulles.hpp"
#include "game/level/Bank.hpp"
#include "game/level/Barrier.hpp"
#include "game/level/BifurcClicker.hpp"
#include "game/level/Rocks.hpp"
#include "game/level/Semaforo.hpp"
#include "game/level/SemaforoClicker.hpp"
#include "game/level/Speedup.hpp"
#include "game/level/TrainstationPickup.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/progress/Logros.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/TrainWheelsMove.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// A fresh data folder for one run: a sim must not depend on, or change, a player's progress.
class ScratchFolder {
public:
    // mkdtemp replaces the X characters in place and creates the folder, so the pattern has to be
    // a writable string and holds the real path afterwards. A failure throws, and run turns that
    // into its error result.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrowick-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder");
        path_ = pattern;
    }
    // Uses the overload that reports through an error code, since an exception leaving a
    // destructor would end the program. A folder that cannot be removed is left behind without a
    // message.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Gathers the engine's load requests, log and started sounds into one object after the run. The
// scene path is passed by value and moved in when options.follow is set; otherwise it is dropped.
// The game's own fields are added last, onto the finished object.
fw::Json simReport(GameRuntime& runtime, const LevelRunOptions& options, fw::Json path) {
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
        {"seed", fw::Json::number(static_cast<double>(options.seed))},
        {"frames", fw::Json::number(static_cast<double>(engine.time().frameCount()))},
        {"game_time", fw::Json::number(engine.time().time())},
        {"real_time", fw::Json::number(engine.time().realtimeSinceStartup())},
        {"scene_loads", std::move(loads)},
        {"log", std::move(log)},
        {"sounds", std::move(sounds)},
    });
    if (options.follow) result.set("scene_path", std::move(path));
    addGameReportFields(engine, result);
    return result;
}

// The kind of piece a tap on `object` works, or "" when none of its components takes taps.
std::string tapKind(const fw::GameObject& object) {
    for (const auto& component : object.components()) {
        const fw::Component* c = component.get();
        if (dynamic_cast<const Railway_2x2_bifurc*>(c) || dynamic_cast<const BifurcClicker*>(c) ||
            dynamic_cast<const Agulles*>(c))
            return "switch";
        if (dynamic_cast<const Semaforo*>(c) || dynamic_cast<const SemaforoClicker*>(c)) return "light";
        if (dynamic_cast<const Barrier*>(c)) return "barrier";
        if (dynamic_cast<const Speedup*>(c)) return "speedup";
        if (dynamic_cast<const TrainstationPickup*>(c)) return "station";
        if (dynamic_cast<const Bank*>(c)) return "bank";
        if (dynamic_cast<const Rocks*>(c)) return "rocks";
    }
    return "";
}

// The collider a script's `tap PATH` on `object` aims at: its own, or the first of its descendants'.
const fw::Collider* tapCollider(const fw::GameObject& object) {
    // The object's own collider comes first, even if a descendant has one too. The result is null
    // when neither has any.
    const fw::Collider* collider = object.getComponent<fw::Collider>();
    return collider ? collider : object.getComponentInChildren<fw::Collider>();
}

}  // namespace

LevelRun::LevelRun(LevelRunOptions options) : options_(std::move(options)) {}

// Returns 0 with report_ filled, 1 when the trace could not be written to the end, and 2 for the
// other failures, including exceptions. On a failure error_ holds the message and report_ is not
// set by this call.
int LevelRun::run() {
    try {
        // Declared before the runtime so that it is destroyed after it: the game has let go of its
        // data folder by the time the folder is deleted.
        std::unique_ptr<ScratchFolder> scratch;
        RuntimeOptions runtimeOptions{
            options_.assets.empty() ? GameRuntime::defaultAssets() : options_.assets, options_.settings,
            options_.dataDir, options_.seed};
        // A data folder given by the caller is used as it is and is not removed at the end; just
        // the scratch one is.
        if (runtimeOptions.dataDir.empty()) {
            scratch = std::make_unique<ScratchFolder>();
            runtimeOptions.dataDir = scratch->path();
        }
        GameRuntime runtime(runtimeOptions);
        Logros::reset();  // the report lists what this run granted
        fw::Engine& engine = runtime.engine();
        fw::HeadlessWindow window(options_.screenWidth, options_.screenHeight);
        window.setSystemLanguage(options_.systemLanguage);
        engine.setWindow(&window);

        // Asked before loading so that an unknown name gets its own message, apart from a scene
        // that is listed but fails to load.
        if (engine.buildIndexOf(options_.scene) < 0) {
            error_ = "no scene '" + options_.scene + "' in the build list";
            return 2;
        }
        if (!engine.loadSceneNow(options_.scene)) {
            error_ = "scene '" + options_.scene + "' could not be loaded (see the log above)";
            return 2;
        }

        // The stream and the counter live outside the block below because the hook holds
        // references to them and goes on using them throughout the loop.
        std::ofstream trace;
        long step = 0;
        if (!options_.trace.empty()) {
            trace.open(options_.trace, std::ios::binary | std::ios::trunc);
            if (!trace) {
                error_ = "cannot write the trace " + options_.trace.string();
                return 2;
            }
            // Writes one JSON record per line for each fixed step. The counter is raised before
            // use, so the first record is step 1.
            engine.addFixedStepHook([&] {
                fw::Json record = fw::Json::object({{"step", fw::Json::number(static_cast<double>(++step))},
                                                    {"time", fw::Json::number(engine.time().fixedTime())}});
                addGameTraceFields(engine, record);
                trace << record.dump() << '\n';
            });
        }

        // A run goes on across scene loads; the scenes it went through, and when each began.
        FrameClock clock(options_.seconds, options_.fps, options_.uneven);
        double realTime = 0;  // at the end of the frame under way, for the samples
        if (options_.record) {
            // Done once, before the first frame, so the targets are those of the starting scene in
            // its loaded positions. Scenes entered later do not add to them.
            findTapTargets(runtime);
            engine.addFixedStepHook([&] { sample(runtime, realTime); });
        }
        fw::Json path = fw::Json::array();
        const auto entered = [&](double time) {
            path.push(fw::Json::object(
                {{"time", fw::Json::number(time)}, {"scene", fw::Json::string(engine.sceneName())}}));
        };
        // The first scene is already loaded, so it is entered by hand at time 0; the loop adds the
        // scenes that follow.
        entered(0);
        // The virtual clock is the simulation's: fast-forward and slow motion group its frames into
        // shown frames as the window does, and the script's times stay times of the simulation.
        ShownFrame shownFrame;
        bool ended = false;
        // The outer loop counts shown frames and the inner one simulated frames. Both test the
        // clock and the quit request, so a run can stop in the middle of a shown frame.
        while (!ended && clock.running() && !engine.quitRequested()) {
            ++shownFrames_;
            const int frames = shownFrame.simulationFrames(engine);
            for (int k = 0; k < frames && clock.running() && !engine.quitRequested(); ++k) {
                // The clock is told when the script's next action is due before it picks the
                // length of the frame. It has to move on first, because the feed below delivers
                // input by the new time.
                const double frameStep =
                    clock.beginFrame(options_.script.nextDue(), engine.time().targetFrameRate());
                // Set before the frame runs, since the sampling hook fires within it and reads
                // this variable by reference.
                realTime = clock.now();
                options_.script.feed(engine, clock.now());
                if (options_.beforeFrame) options_.beforeFrame(runtime, clock.now());
                // The comparison is by address. It works because the old scene still exists while
                // the new one is built, so the two cannot share an address.
                const fw::Scene* before = &engine.activeScene();  // a load builds the new scene beside it
                runtime.frame(frameStep);
                const bool newScene = &engine.activeScene() != before;
                if (newScene) {
                    clock.sceneBegan();
                    entered(clock.now());
                }
                // A negative value means not finished yet, so the first frame that sees the level
                // finished sets the time and later ones leave it alone.
                if (WorldUpdater::finished && finishTime_ < 0) finishTime_ = clock.now();
                // afterFrame ends the run by returning false. It is called before the
                // stopWhenFinished test, so it also sees the frame in which the level finishes.
                ended = (options_.afterFrame && !options_.afterFrame(runtime, clock.now())) ||
                        (options_.stopWhenFinished && WorldUpdater::finished);
                if (ended || newScene) break;  // a new scene's first frame begins a shown frame
            }
        }
        // A trace cut short (a full disk, a file size limit) is no trace.
        if (trace.is_open() && !trace.flush()) {
            error_ = "could not write the trace " + options_.trace.string();
            return 1;
        }
        // Looked up in the scene active at the end. If the run has moved on to a scene without a
        // WorldUpdater, end_ and minClicks_ keep their earlier values; the tap count is static and
        // is read either way.
        if (const WorldUpdater* level = engine.findObjectOfType<WorldUpdater>()) {
            end_ = level->end;
            minClicks_ = level->minClicks;
        }
        taps_ = WorldUpdater::num_clicks;
        if (!options_.gui.empty()) {
            std::ofstream gui(options_.gui, std::ios::binary | std::ios::trunc);
            gui << runtime.gui().drawList().toJson().dump() << '\n';
            // Tested after writing, so one check covers a file that did not open and an error met
            // while writing.
            if (!gui) {
                error_ = "cannot write the GUI draw list " + options_.gui.string();
                return 2;
            }
        }
        // Built while the runtime still exists, because the report reads the engine's log, times
        // and sounds.
        report_ = simReport(runtime, options_, std::move(path));
        return 0;
    } catch (const std::exception& e) {
        error_ = e.what();
        return 2;
    }
}

// Adds one row for the current fixed step, with one column per vehicle: trains first, then cars.
// vehicles_ holds the heading of each column, so both loops below must keep that same order.
void LevelRun::sample(GameRuntime& runtime, double realTime) {
    fw::Engine& engine = runtime.engine();
    const std::vector<TrainMovement*> trains = engine.findObjectsOfType<TrainMovement>();
    const std::vector<CarMovement*> cars = engine.findObjectsOfType<CarMovement>();
    // Filled at the first step that finds a vehicle. While there are none the list stays empty and
    // the search is repeated at the next step.
    if (vehicles_.empty()) {
        for (const TrainMovement* t : trains)
            vehicles_.push_back({t->gameObject().path(), true, t->is_wagon, t->color});
        for (const CarMovement* c : cars) vehicles_.push_back({c->gameObject().path(), false, false, 0});
    }
    StepSample s;
    s.realTime = realTime;
    s.levelState = WorldUpdater::state;
    s.levelFinished = WorldUpdater::finished;
    s.wrongTrains = WorldUpdater::num_trenes_equibocados;
    // Vehicles made or destroyed during the run (none in today's levels) would shift the columns:
    // only the ones seen at the first step are followed.
    for (const TrainMovement* t : trains) {
        if (s.vehicles.size() >= vehicles_.size()) break;
        VehicleSample v;
        const TrainWheelsMove* front = t->train_del.get();
        // The position is that of the front wheels when the train has them, which matches the cell
        // and piece read from the same object. Without them the train's own position is used, and
        // cell and piece keep their defaults.
        const fw::Vec3 p = front ? front->gameObject().position() : t->gameObject().position();
        v.x = p.x;
        v.z = p.z;
        if (front) {
            v.cellX = front->currentViaX;
            v.cellZ = front->currentViaZ;
            if (const Railway* piece = front->currentVia.get()) {
                // Gives each piece a number the first time a train stands on it: the third
                // different piece gets 2. The path is pushed at the same moment, so v.piece is the
                // index of its name in pieces_.
                const auto [known, added] = pieceIndex_.try_emplace(piece, static_cast<int>(pieces_.size()));
                if (added) pieces_.push_back(piece->gameObject().path());
                v.piece = known->second;
            }
        }
        v.speed = t->vel_act;
        v.state = t->estado_tren;
        v.finished = t->finalizado;
        v.derailed = t->descarrilado != 0;
        s.vehicles.push_back(v);
    }
    for (const CarMovement* c : cars) {
        if (s.vehicles.size() >= vehicles_.size()) break;
        VehicleSample v;
        const fw::Vec3 p = c->gameObject().position();
        v.x = p.x;
        v.z = p.z;
        // Cars carry just position, speed and derailment; the other fields of the sample keep
        // their defaults.
        v.speed = c->vel_act;
        v.derailed = c->descarrilado != 0;
        s.vehicles.push_back(v);
    }
    // Fills up the row with default samples if vehicles have gone, so every row is as long as
    // vehicles_ and can be indexed by column.
    s.vehicles.resize(vehicles_.size());
    steps_.push_back(std::move(s));
}

// Lists each object that has both a tappable component and an enabled collider of its own. An
// object whose collider sits on a child is not listed itself, though its path may still be used as
// the child's name.
void LevelRun::findTapTargets(GameRuntime& runtime) {
    fw::Engine& engine = runtime.engine();
    engine.activeScene().forEachObject(false, [&](fw::GameObject& object) {
        const std::string kind = tapKind(object);
        const fw::Collider* collider = object.getComponent<fw::Collider>();
        if (kind.empty() || !collider || !collider->enabled()) return true;
        // Named as a designer would: by the outermost object whose tap collider this is.
        const fw::GameObject* named = &object;
        // Climbs to the root without stopping at a mismatch, so the last match, the outermost,
        // gives the name. A parent with no collider of its own whose first descendant collider is
        // this one lends its path to the target.
        for (const fw::GameObject* o = object.parent(); o; o = o->parent())
            if (tapCollider(*o) == collider) named = o;
        // The 1 in the fourth component makes the matrix apply its translation as well as its
        // rotation and scale. Of the result just x and z are kept, the same two axes the vehicle
        // samples use.
        const fw::Vec4 world = object.localToWorld() * fw::Vec4(collider->shape().center, 1);
        tapTargets_.push_back({named->path(), kind, world.x, world.z});
        return true;
    });
}
