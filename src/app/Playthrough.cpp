/*
 * Plays the whole game through its own menus and levels, with stored solutions as the player's
 * moves. LevelRun calls the Driver around each frame: `afterFrame` looks at the scene, the menu
 * state and the drawn buttons and queues a press, and `beforeFrame` sends it ahead of the next
 * frame. The target level moves on when the win panel's next button is pressed, and each level
 * scene that opens is checked against it. A false answer from `afterFrame` ends the run, either
 * with the goal reached or with an error text. The Driver writes its results straight into the
 * Playthrough's members.
 */
#include "app/Playthrough.hpp"

#include "app/GameRuntime.hpp"
#include "app/LevelRun.hpp"
#include "app/SimScript.hpp"
#include "engine/gui/Gui.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/LevelSelection.hpp"

#include <cmath>
#include <optional>

namespace {

// How long a run may stay on one screen before it is stuck: a story runs 23 s, a level's stored
// solution wins within the check's 90 s of play, the menus answer a press within a second or two.
constexpr double kLevelLimit = 120;
constexpr double kStoryLimit = 40;
// Counted per menu screen, not for the whole menu, and also used for a scene that is neither menu,
// story nor level.
constexpr double kMenuLimit = 15;
// A player's presses come apart: the menus ignore a press in the half second after a screen
// comes up, and a fade of a second or so follows most of them.
constexpr double kPressGap = 0.6;

// After the last level the target world equals `worldCount`, which has no scene name to look up.
std::string where(int world, int position) {
    if (world >= LevelSelection::worldCount) return "the credits";
    return "world " + std::to_string(world) + " level " + std::to_string(position) + " (" +
           LevelSelection::sceneName(world, position) + ")";
}

bool isStory(const std::string& scene) {
    for (int w = 0; w < LevelSelection::worldCount; ++w)
        if (scene == LevelSelection::introScene(w) || scene == LevelSelection::finalScene(w)) return true;
    return false;
}

fw::Vec2 centreOf(const fw::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The far edges are outside: on a 1280 pixel wide screen x = 1279 is in and x = 1280 is not.
bool onScreen(fw::Vec2 p, const fw::Engine& engine) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine.screenWidth()) &&
           p.y < static_cast<float>(engine.screenHeight());
}

// What the run does, decided after each frame from what the game shows, and the input it sends
// before the next one.
class Driver {
public:
    Driver(const PlaythroughOptions& options, std::filesystem::path solutions, std::string& error,
           std::vector<PlaythroughWorld>& worlds, std::vector<std::string>& scenes, std::string& missing)
        : options_(options),
          solutions_(std::move(solutions)),
          error_(error),
          worlds_(worlds),
          scenes_(scenes),
          missing_(missing) {}

    bool succeeded() const { return done_ && error_.empty(); }
    bool badInput() const { return badInput_; }

    void beforeFrame(GameRuntime& runtime, double now) {
        fw::Input& input = runtime.engine().input();
        // A tap takes two frames, pressed in one and released in the next. The release is handled
        // first, and the press gap is measured from it.
        if (release_) {
            input.pointerReleased(*release_);
            release_.reset();
            lastPress_ = now;
        } else if (press_) {
            input.pointerPressed(*press_);
            release_ = press_;
            press_.reset();
        }
        if (script_) script_->feed(runtime.engine(), now);
    }

    // False once the run is over: the goal reached, or stuck (with the error said).
    bool afterFrame(GameRuntime& runtime, double now) {
        fw::Engine& engine = runtime.engine();
        const std::string scene = engine.sceneName();
        // The address is compared as well as the name, so reloading the same scene also counts as
        // entering a new one.
        if (scenes_.empty() || scene != scenes_.back() || &engine.activeScene() != sceneSeen_) {
            scenes_.push_back(scene);
            sceneSeen_ = &engine.activeScene();
            sceneStart_ = now;
            stateStart_ = now;
            // The old level's script must not feed the new scene. A pending release is kept, so a
            // press that changed the scene is still let go.
            script_.reset();
            won_ = false;
            if (!entered(scene, now)) return false;
        }
        // While a level is open nothing below runs, so whether the next target exists in the build
        // is asked once the run has left the level.
        if (level_) return playLevel(runtime, now);
        if (world_ < LevelSelection::worldCount &&
            engine.buildIndexOf(LevelSelection::sceneName(world_, position_)) < 0) {
            if (!options_.untilMissing) return stuck("its scene is not in this build");
            missing_ = where(world_, position_);
            done_ = true;
            return false;
        }
        if (scene == LevelSelection::menuScene) return useMenu(runtime, now);
        const double limit = isStory(scene) ? kStoryLimit : kMenuLimit;
        if (now - sceneStart_ > limit)
            return stuck("the scene " + scene + " did not end in " + seconds(limit));
        return true;
    }

private:
    static std::string seconds(double s) { return std::to_string(static_cast<int>(std::lround(s))) + " s"; }

    // Returns false so that a caller can hand the result on and end the run. The message names the
    // current target, which after a press on the next button is already the following level.
    bool stuck(const std::string& why) {
        error_ = "on the way to " + where(world_, position_) + ": " + why;
        return false;
    }

    PlaythroughWorld& currentWorld(double now) {
        if (worlds_.empty() || worlds_.back().world != world_) {
            worlds_.push_back({});
            worlds_.back().world = world_;
            // A world first entered at 100 s starts at -100; its last win at 700 s adds 700 and
            // leaves 600. Menus and stories in between are therefore included, unlike in
            // `playSeconds`.
            worlds_.back().totalSeconds = -now;  // made whole at the world's last win
        }
        return worlds_.back();
    }

    // A scene was entered: a level must be the one the run is on its way to.
    bool entered(const std::string& scene, double now) {
        level_ = false;
        const std::string expected =
            world_ < LevelSelection::worldCount ? LevelSelection::sceneName(world_, position_) : "";
        // A scene that is no level at all, such as a menu or a story, passes. Any level other than
        // the target ends the run, since its solution would be played in the wrong place.
        if (scene != expected) {
            for (int w = 0; w < LevelSelection::worldCount; ++w)
                for (int p = 1; p <= LevelSelection::positionCount; ++p)
                    if (scene == LevelSelection::sceneName(w, p))
                        return stuck("the game opened " + where(w, p) + " instead");
            return true;
        }
        level_ = true;
        currentWorld(now);
        const std::filesystem::path file = solutions_ / (scene + ".solution");
        try {
            script_ = SimScript::load(file);
        } catch (const std::exception& e) {
            // Makes `run` return 2, for bad input, instead of 1.
            badInput_ = true;
            return stuck(std::string("no stored solution to play: ") + e.what());
        }
        // The run's clock has been going since the first scene, so the script is told when its
        // level began.
        script_->startAt(now);
        return true;
    }

    bool playLevel(GameRuntime& runtime, double now) {
        const WorldUpdater* level = runtime.engine().findObjectOfType<WorldUpdater>();
        if (!level) return stuck("the level has no level controller");
        // `finished` is class-wide while `end` belongs to this scene's controller; both are needed
        // to call the level decided. Here 1 is lost and 2 is won.
        if (WorldUpdater::finished && level->end == 1)
            return stuck("its stored solution lost (" +
                         (WorldUpdater::error_cause.empty() ? std::string("no reason shown")
                                                            : WorldUpdater::error_cause) +
                         ") after " + seconds(now - sceneStart_));
        if (!(WorldUpdater::finished && level->end == 2)) {
            if (now - sceneStart_ > kLevelLimit) return stuck("not won after " + seconds(kLevelLimit));
            return true;
        }
        // The win stays visible for many frames but must be counted once.
        if (!won_) {
            won_ = true;
            PlaythroughWorld& w = currentWorld(now);
            ++w.levels;
            w.playSeconds += now - sceneStart_;
            // The stored value is one above the star count: 4 adds three stars, while 1 and 0 add
            // none. Positions count from 1 here and from 0 in that call.
            w.stars += std::max(LevelSelection::isLevelComplete(world_, position_ - 1) - 1, 0);
            if (position_ == LevelSelection::positionCount) w.totalSeconds += now;
            // Compared before `advance`, while the position is still that of the level just won.
            if (options_.until && *options_.until == std::pair(world_, position_)) {
                done_ = true;
                return false;
            }
        }
        // The win panel's next button, once it is up and whole.
        if (press_ || release_ || now - lastPress_ < kPressGap) return true;
        for (const fw::GuiDrawItem& item : runtime.gui().drawList().items) {
            // A button still fading in is passed over and looked at again next frame.
            if (item.texture != "Buttons/next" || item.imageColor.a < 0.99f) continue;
            const fw::Vec2 at = centreOf(item.rect);
            if (!onScreen(at, runtime.engine()))
                return stuck("the win panel's next button is off the screen");
            press(at);
            // The target changes at the press, not at the scene change, because `entered` compares
            // the next level with it.
            advance();
            return true;
        }
        // The limit runs from the level's start, so a win at 110 s leaves the panel about 10 s to
        // show its button.
        if (now - sceneStart_ > kLevelLimit) return stuck("the win panel shows no next button");
        return true;
    }

    void advance() {
        if (position_ < LevelSelection::positionCount) {
            ++position_;
        } else {
            // After the last world this leaves `world_` equal to `worldCount`, the mark that only
            // the credits remain.
            ++world_;
            position_ = 1;
        }
    }

    bool useMenu(GameRuntime& runtime, double now) {
        const int state = MainMenu::state;
        // `afterFrame` also restarts this timer on a new scene, so coming back to the same menu
        // screen gets a full limit again.
        if (state != menuState_) {
            menuState_ = state;
            stateStart_ = now;
        }
        // The credits are the goal when all worlds are done, and an error before that.
        if (state == 9 || state == 10) {
            if (world_ >= LevelSelection::worldCount) {
                done_ = true;
                return false;
            }
            return stuck("the credits came first");
        }
        if (now - stateStart_ > kMenuLimit)
            return stuck("the menu stayed on its screen " + std::to_string(state) + " for " +
                         seconds(kMenuLimit));
        // One press at a time, and none until both the last release and the screen's arrival are
        // `kPressGap` past.
        if (press_ || release_ || now - lastPress_ < kPressGap || now - stateStart_ < kPressGap) return true;
        const fw::GuiDrawList& drawn = runtime.gui().drawList();
        fw::Engine& engine = runtime.engine();
        if (state == 0 || state == 1) {  // the welcome and its fade: a tap ends either
            press({engine.screenWidth() / 2.0f, engine.screenHeight() / 2.0f});
        } else if (state == 2) {
            for (const fw::GuiDrawItem& item : drawn.items)
                if (item.texture == "Buttons/playbg") return pressed(centreOf(item.rect), engine, "Play");
            return stuck("the main screen shows no Play button");
        } else if (state == 3) {
            // The carousel glides to the world just finished; its cards are drawn in world order.
            if (std::abs(MainMenu::scrollDest - MainMenu::scrollOffset) >= 5 ||
                MainMenu::unlocking_level >= 0 || now - stateStart_ < 1.2)
                return true;
            // Reached once the carousel is at rest, so a card is still where it was drawn when the
            // press lands. Worlds count from 0: for world 2 the third "Worlds/" item is pressed.
            int card = 0;
            for (const fw::GuiDrawItem& item : drawn.items) {
                if (item.texture.rfind("Worlds/", 0) != 0) continue;
                if (card++ == world_) return pressed(centreOf(item.rect), engine, "the world's card");
            }
            return stuck("the carousel shows no card for world " + std::to_string(world_));
        } else if (state == 4) {
            if (MainMenu::currentWorld != world_)
                return stuck("the grid of world " + std::to_string(MainMenu::currentWorld) + " opened");
            // Positions count from 1, hence the increment before the comparison. Locked buttons
            // share the prefix and are counted too, which keeps the numbering right.
            int button = 0;
            for (const fw::GuiDrawItem& item : drawn.items) {
                if (item.texture.rfind("Buttons/level", 0) != 0) continue;
                if (++button != position_) continue;
                if (item.texture != "Buttons/levelbg")
                    return stuck("its grid button is locked: it needs " +
                                 std::to_string(LevelSelection::LevelStarsNeeded[static_cast<std::size_t>(
                                     world_)][static_cast<std::size_t>(position_ - 1)]) +
                                 " stars, the world has " +
                                 std::to_string(LevelSelection::countEarnedStars(world_)));
                // A press made since this screen came up is waited on, not repeated. With the grid
                // up at 50 s and pressed at 51 s it waits; when the grid returns at 200 s, the old
                // 51 lies before it and a new press is allowed.
                if (levelPressedAt_ >= stateStart_)
                    return now - levelPressedAt_ < kMenuLimit ? true : stuck("its grid button opens nothing");
                levelPressedAt_ = now;
                return pressed(centreOf(item.rect), engine, "its grid button");
            }
            return stuck("the grid shows no button for it");
        }
        // Any other menu state is waited out under the limit above.
        return true;
    }

    bool pressed(fw::Vec2 at, const fw::Engine& engine, const std::string& what) {
        if (!onScreen(at, engine)) return stuck(what + " is off the screen");
        press(at);
        return true;
    }

    // Holds a single press, so callers first make sure that neither a press nor a release is
    // pending.
    void press(fw::Vec2 at) { press_ = at; }

    const PlaythroughOptions& options_;
    std::filesystem::path solutions_;
    std::string& error_;
    std::vector<PlaythroughWorld>& worlds_;
    std::vector<std::string>& scenes_;
    std::string& missing_;

    int world_ = 0, position_ = 1;  // the level the run is on its way to, or playing
    // Used for comparison and never dereferenced, as the scene may be gone by then.
    const fw::Scene* sceneSeen_ = nullptr;
    // Times on the run's clock. The -1 of `lastPress_` puts the last press a full second before
    // the start, more than `kPressGap`, so it delays nothing.
    double sceneStart_ = 0, stateStart_ = 0, lastPress_ = -1, levelPressedAt_ = -1;
    int menuState_ = -1;
    bool level_ = false, won_ = false, done_ = false, badInput_ = false;
    std::optional<SimScript> script_;
    std::optional<fw::Vec2> press_, release_;
};

}  // namespace

Playthrough::Playthrough(PlaythroughOptions options) : options_(std::move(options)) {}

int Playthrough::run() {
    worlds_.clear();
    scenes_.clear();
    error_.clear();
    missing_.clear();
    const std::filesystem::path assets =
        options_.assets.empty() ? GameRuntime::defaultAssets() : options_.assets;
    // The driver keeps references to these members and the callbacks refer to the driver, so it is
    // declared before the LevelRun that calls them.
    Driver driver(options_, options_.solutions.empty() ? assets / "levels" : options_.solutions, error_,
                  worlds_, scenes_, missing_);

    LevelRunOptions run;
    run.scene = "start";
    // Passed on even when empty: LevelRun picks the build's own assets for an empty path, and a
    // scratch folder for an empty data folder.
    run.assets = options_.assets;
    run.dataDir = options_.dataDir;
    run.screenWidth = options_.screenWidth;
    run.screenHeight = options_.screenHeight;
    // Seven worlds of levels, stories and menus fit in well under four hours of game time.
    run.seconds = 4 * 3600;
    run.beforeFrame = [&](GameRuntime& runtime, double now) { driver.beforeFrame(runtime, now); };
    run.afterFrame = [&](GameRuntime& runtime, double now) {
        // Kept for the message below, when the time runs out with no error said.
        simulated_ = now;
        return driver.afterFrame(runtime, now);
    };
    LevelRun level(std::move(run));
    // A failure of the run itself, such as an unknown scene, replaces whatever the driver had to
    // say.
    if (const int status = level.run(); status != 0) {
        error_ = level.error();
        return status;
    }
    if (driver.badInput()) return 2;
    if (driver.succeeded()) return 0;
    // Neither done nor stuck: the 14400 s were used up.
    if (error_.empty())
        error_ = "the run ended after " + std::to_string(simulated_) + " s without reaching its goal";
    return 1;
}
