#include "game/level/WorldUpdater.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/GameServicesBase.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/progress/Tracker.hpp"
#include "game/services/DateTime.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/track/NoiseMovement.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/TrainMovement.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

// Covers only the class-wide level fields. The tutorial box and the component's own finish_done
// are left to start(), so a new field that must not survive a level needs a reset in one of the
// two places.
void WorldUpdater::resetSharedState(std::int32_t numTNT, bool hasTutorial, float now) {
    state = 0;
    finished = false;
    start_time = now;
    num_clicks = 0;
    num_clicks_final = 0;
    num_tnt_restantes = numTNT;
    time_last_bomb = 0;
    gold_earned = 0;
    passengers_earned = {};
    num_trenes_equibocados = 0;
    num_trenes_descarrilados = 0;
    error_cause.clear();
    is_tutorial = hasTutorial;
    sizeFactor = 1;
}

void WorldUpdater::setErrorCause(std::string_view e) {
    if (error_cause.empty()) error_cause = e;
}

// A paused level is refused through its time scale of 0, so only state 0 needs its own test.
// startLevel() renews start_time, which keeps the press that starts the level from also counting
// as a tap: started at 12.0, a tap at 12.05 is refused and one at 12.2 is accepted.
bool WorldUpdater::tapAllowed(const fw::Time& time) {
    return time.timeScale() > 0 && state != 0 &&
           static_cast<float>(time.realtimeSinceStartup()) - start_time > 0.1f;
}

// --- set-up ---

namespace {

// Height over width of a picture; 1 for a missing one, so that the layout still has a shape.
float aspect(const WorldUpdater::TexturePtr& texture) {
    // The width test also guards the division. A picture 400 wide and 100 high gives 0.25, so
    // callers multiply a wanted width by this to get the height.
    return texture && texture->width() > 0 ? static_cast<float>(texture->height()) / texture->width() : 1.0f;
}

// The scene name is part of the key, which gives each level scene its own count of tries and its
// own time.
std::string sceneKey(const std::string& prefix, const fw::Engine& engine) {
    return prefix + engine.sceneName();
}

// World 2, level 5 gives "LevelComplete_2_5". The value under this key is the stars plus one, so
// that 0 can mean "not finished yet" and 1 "finished without stars".
std::string levelCompleteKey() {
    return "LevelComplete_" + std::to_string(LevelSelection::currentWorld) + "_" +
           std::to_string(LevelSelection::currentLevel);
}

// The achievement for finishing the last level of a world, by world index.
void grantWorldCompletion() {
    // The range test has to stand before the LevelCount lookup, which would otherwise be indexed
    // with a bad world. The table below has seven entries, so worldCount must not grow past 7
    // without extending it.
    const int world = LevelSelection::currentWorld;
    if (world < 0 || world >= LevelSelection::worldCount ||
        LevelSelection::currentLevel < LevelSelection::LevelCount[static_cast<std::size_t>(world)])
        return;
    static const std::array<const std::string*, 7> byWorld = {&Logros::unlock_farwest1,
                                                              &Logros::unlock_modern1,
                                                              &Logros::unlock_industrial2,
                                                              &Logros::unlock_industrial2,
                                                              &Logros::unlock_farwest2,
                                                              &Logros::unlock_modern2,
                                                              &Logros::win_all};
    Logros::setLogro(*byWorld[static_cast<std::size_t>(world)]);
}

// Without a precision argument std::to_chars writes the shortest text that reads back as the same
// float: 12.5 gives "12.5" and 3 gives "3". It writes no terminating zero, hence the string is
// built from the two pointers.
std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void WorldUpdater::awake() {
    // Every level camera shakes on a wreck: the trains look for the shake on the camera when they
    // start, so it is there before any of them does.
    if (!getComponent<NoiseMovement>()) gameObject().addComponent<NoiseMovement>();
    // The level's screens lie over whatever the pieces draw over the diorama: a tutorial arrow
    // still bobbing when the level is paused or over must not cover the panel and its buttons.
    setGuiDepth(GUI_DEPTH);
}

void WorldUpdater::start() {
    fw::Engine& e = engine();
    fw::Time& time = e.time();
    const auto now = static_cast<float>(time.realtimeSinceStartup());

    // 1. and 5.: the shared state of the last level goes.
    resetSharedState(numTNT, false, now);
    tutorial_on = false;
    finish_done = false;

    // 2.
    LocaleManager::loadCurrentLocale();
    time.setTargetFrameRate(30);

    // 3. and 4.
    followScreenSize();
    fitDepthRange();

    // 6. Straight from the engine's store: the player's sound switches.
    fw::PreferenceStore* store = e.preferences();
    const bool fxMuted = store && store->getInt("FX_MUTE") == 2;
    const bool musicMuted = store && store->getInt("MUSIC_MUTE") == 2;
    if (fxMuted)
        SoundManager::disableSound(e);
    else
        SoundManager::enableSound(e);
    if (musicMuted)
        SoundManager::disableMusic(e);
    else
        SoundManager::enableMusic(e);

    // 7. Nothing moves until the start.
    time.setTimeScale(0);

    // 8.
    respawns.clear();
    for (fw::GameObject* object : e.findWithTag("Player")) respawns.emplace_back(*object);
    if (fw::GameObject* wintext = e.find("wintext")) wintext->setActive(false);

    // 9.
    if (!tutorial.empty()) {
        tutorial = LocaleManager::getLiteral(tutorial);
        is_tutorial = true;
    }

    // 10.
    has_tnt = numTNT > 0;
    Tracker::trackPageView(e.sceneName() + "_30");

    // 11. and 12.
    skips_left = PlayerPrefsCustom::GetInt("NumberSkipsLeft", 3);
    loadTries();

    // 13. The camera's own source plays at 0.3, silent while the music is off.
    if (auto* source = getComponent<fw::AudioSourceComponent>()) source->setVolume(musicMuted ? 0.0f : 0.3f);
}

float WorldUpdater::fieldOfViewFor(float W, float H) {
    // Wider on screens narrower than 16:9, so that the diorama still fits: 14 degrees at 16:9 and
    // wider, 18 at 4:3 and narrower.
    const float a = (W / H - 1.7777f) * -2.25f;
    return a < 0 ? 14.0f : 14.0f + 4.0f * std::min(a, 1.0f);
}

void WorldUpdater::followScreenSize() {
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    if (W == laidOutWidth && H == laidOutHeight) return;
    if (fw::Camera* camera = getComponent<fw::Camera>()) camera->fieldOfView = fieldOfViewFor(W, H);
    layOut(W, H);
    laidOutWidth = W;
    laidOutHeight = H;
}

void WorldUpdater::fitDepthRange() {
    // A depth buffer's steps grow with the square of the distance over the near plane: with the
    // engine's 0.3 and the level camera 300 to 650 units off, they are 2 to 8 centimetres, and the
    // roads (3 cm over the board) and their markings (1 cm over the road) flicker through what they
    // lie on. Nothing of a level comes nearer the camera than a good part of the way to the board,
    // so the near plane goes out to a quarter of the distance along the view to the rails' height;
    // there the steps are a fraction of a millimetre. Done every frame, so that a camera that moves
    // (a shake, a follow camera) keeps what it looks at in front of the plane.
    //
    // The far plane goes out with the board: a tall level puts the camera a thousand units off and
    // more, and the engine's 1000 cut off all but the board's near edge, for the picture and for
    // the picker's rays alike. Framed as the level camera frames it, a board reaches at most about
    // one and a half times the distance along the view; three times leaves room.
    fw::Camera* camera = getComponent<fw::Camera>();
    if (!camera) return;
    const fw::GameObject& eye = gameObject();
    const float down = -eye.forward().y;
    const float above = eye.position().y - TrackGrid::RAIL_HEIGHT;
    float nearPlane = kNearestPlane, farPlane = kFarthestPlane;
    if (down > 0.05f && above > 0) {
        const float along = above / down;  // to the rails' height, along the view
        nearPlane = std::max(kNearestPlane, 0.25f * along);
        farPlane = std::max(kFarthestPlane, 3 * along);
    }
    camera->farClip = farPlane;
    camera->nearClip = std::min(nearPlane, 0.1f * farPlane);
}

void WorldUpdater::layOut(float W, float H) {
    fw::TextureStore* store = engine().textures();
    const auto load = [store](const char* name) { return store ? store->load(name) : TexturePtr(); };
    tex_bg = load("Textures/pause_bg");
    tex_ready = load("Textures/ready_bg");
    tex_ready3 = load("Textures/ready_bg3");
    tex_levels = load("Buttons/backlevels");
    tex_restart = load("Buttons/reload");
    tex_next = load("Buttons/next");
    tex_skip = load("Buttons/skip");
    tex_play = load("Buttons/play");
    tex_pause = load("Buttons/pause");
    tex_fast = load("Buttons/fastforward");
    tex_slow = load("Buttons/slowmotion");
    tex_star = load("Buttons/star");
    tex_bomb = load("Buttons/bomb");
    tex_gold = load("Buttons/gold");
    for (std::size_t k = 0; k < tex_passengers.size(); ++k)
        tex_passengers[k] = load(("Textures/passenger" + std::to_string(k)).c_str());
    tutorial_tex = load("Textures/tutorial_bg");
    tutorial_image_tex = tutorial_image.empty() ? TexturePtr() : load(tutorial_image.c_str());

    butstyle = fw::GuiStyle{};
    buttonstyle = fw::GuiStyle::button();
    buttonstyle.textColor = {1, 1, 1, 1};

    rect_button_levels = {0.35f * W, 0.5f * H, 0.06f * W, 0.06f * W};
    rect_button_restart = {0.59f * W, 0.5f * H, 0.06f * W, 0.06f * W};
    rect_button_next = {0.46f * W, 0.47f * H, 0.08f * W, 0.08f * W};
    rect_button_pause = {0.03f * H, 0.03f * H, 0.07f * W, 0.07f * W};
    // Beside the pause button, in the band at the top that the camera keeps clear of the board, so
    // that no press on them reaches a piece; the HUD's counters run from the right edge towards them.
    const float speedSide = 0.05f * W,
                speedTop = rect_button_pause.y + 0.5f * (rect_button_pause.height - speedSide);
    rect_button_fast = {rect_button_pause.x + rect_button_pause.width + 0.01f * W, speedTop, speedSide,
                        speedSide};
    rect_button_slow = {rect_button_fast.x + speedSide + 0.01f * W, speedTop, speedSide, speedSide};
    const float b = 0.39999998f * W, c = b * aspect(tex_bg);
    rect_bg = {0.3f * W, (H - c) * 0.5f - 0.05f * H, b, c};
    const float a = 0.5f * W * aspect(tex_ready3);
    rect_bg2 = {0, -0.4f * a, 0.5f * W, 0.5f * W * aspect(tex_ready)};
    const float shown = rect_bg2.y + rect_bg2.height;
    ready_scale = shown > READY_PANEL_BOTTOM * H ? READY_PANEL_BOTTOM * H / shown : 1;
    rect_bg2 = {0, rect_bg2.y * ready_scale, rect_bg2.width * ready_scale, rect_bg2.height * ready_scale};
    const float s = 0.75f * a;
    rect_next = {static_cast<float>(static_cast<int>(W) / 2) - 0.5f * s, 0.58f * H, s, s};
    rect_tutorial_bottom_original = {0, 0.8f * H, W, 0.2f * H};
    rect_tutorial_bottom = rect_tutorial_bottom_original;
    const float t = aspect(tutorial_tex) * W * 0.8f;
    tutorial_rect_original = {0.1f * W, 0.96f * H - t, 0.8f * W, t};
    tutorial_rect = tutorial_rect_original;
}

// --- tries ---

void WorldUpdater::loadTries() {
    fw::Engine& e = engine();
    const std::int64_t now = e.localTime();
    intents_left = PlayerPrefsCustom::GetInt(sceneKey("intents_left_", e), 8);
    intents_left_last_time = PlayerPrefsCustom::GetString(sceneKey("intentsLeftLastTime_", e), "");
    last_time = now;
    // A stored time that does not read as one is taken as no time: the tries refill.
    const std::optional<std::int64_t> stored =
        intents_left_last_time.empty() ? std::nullopt : parseTriesTime(intents_left_last_time);
    if (stored) last_time = *stored;
    if (!stored || 1800 - (now - last_time) <= 0) {
        last_time = now;
        intents_left = 8;
        intents_left_last_time = formatTriesTime(now);
        PlayerPrefsCustom::SetInt(sceneKey("intents_left_", e), 8);
        PlayerPrefsCustom::DeleteKey(sceneKey("intentsLeftLastTime_", e));
        PlayerPrefsCustom::Save();
        // A second copy of the game on the folder saves nothing, and said so once at start.
        if (!GameServicesTrain::saveAppState() && !GameServicesTrain::otherCopyOwnsFolder)
            e.log().warning("level: the save file was not written");
    }
    // Every set-up grants more tries than anyone plays: a start is never refused.
    intents_left = 99999;
}

std::string WorldUpdater::formatTriesTime(std::int64_t localSeconds) {
    // Rounds the days down for times before 1970 too, where plain division would round towards
    // zero. For -1 this gives day -1 and 86399 seconds into it, that is 1969-12-31 23:59:59.
    const std::int64_t days = localSeconds >= 0 ? localSeconds / 86400 : -((-localSeconds + 86399) / 86400);
    const DateTime t = DateTime::fromEpoch(days, localSeconds - days * 86400);
    char text[40];
    // The hour is written without a leading zero, as in "2020-03-07 9:05:00"; parseTriesTime()
    // accepts one digit or two.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::optional<std::int64_t> WorldUpdater::parseTriesTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    // The extra %c catches trailing text: "2020-03-07 9:05:00x" converts seven fields instead of
    // six and is refused, as is a text that ends early.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                    &tail) != 6)
        return std::nullopt;
    // The negative tests are needed because %2d also accepts a sign, so "-5" would read as an
    // hour.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
        hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    const DateTime date{year, month, day, hour, minute, second};
    // Converts the date to days and back: a day beyond the end of its month comes back as another
    // day and the text is refused.
    if (DateTime::fromEpoch(date.daysSinceEpoch()).day != day) return std::nullopt;  // 31 April
    return date.daysSinceEpoch() * 86400 + date.secondOfDay();
}

// --- start, pause, leave ---

void WorldUpdater::startLevel(bool forced) {
    // `forced` skips only the check for tries; the try is still deducted and stored below.
    if (intents_left <= 0 && !forced) return;
    fw::Engine& e = engine();
    SoundManager::playSound(e, "ding_clip");
    e.time().setTimeScale(timeScale);
    // From state 1 on, onGUI() passes click = false to showReadyButton(), so a press that stays
    // held does not start the level again.
    state = 1;
    // Restarted here because both the half-second fade of the ready panel and the 0.1 s guard in
    // tapAllowed() are measured from the start of play, not from the set-up.
    start_time = static_cast<float>(e.time().realtimeSinceStartup());

    intents_left = std::max(0, intents_left - 1);
    PlayerPrefsCustom::SetInt(sceneKey("intents_left_", e), intents_left);
    PlayerPrefsCustom::SetString(sceneKey("intentsLeftLastTime_", e), formatTriesTime(e.localTime()));
    if (GameServicesBase::isLoggedGames()) {
        // Starts are counted only while logged in. The tests are "greater than", so the 10th,
        // 100th and 500th start reach them first and every later counted start asks for the same
        // achievements again.
        const int n = PlayerPrefsCustom::GetInt("total_tries", 0) + 1;
        PlayerPrefsCustom::SetInt("total_tries", n);
        if (n > 9) Logros::setLogro(Logros::play_10);
        if (n > 99) Logros::setLogro(Logros::play_100);
        if (n > 499) Logros::setLogro(Logros::play_500);
    }
    PlayerPrefsCustom::Save();
}

void WorldUpdater::update() {
    // Before the GUI pass, where the pieces place their arrows through the camera.
    followScreenSize();
    fitDepthRange();
    fw::Engine& e = engine();
    const fw::Input& input = e.input();
    if (input.keyUp("escape")) {
        if (state == 0 || state == 2 || finished) {
            SoundManager::playSound(e, "click");
            goToMainMenu();
        } else {
            pauseLevel();
        }
    }
    // A freeze without the pause panel.
    if (input.keyUp("space") && state == 1 && !finished)
        e.time().setTimeScale(e.time().timeScale() > 0 ? 0 : 1);
    if (state == 1 && !finished) {
        if (input.keyUp("f")) speed.toggle(PlaySpeed::Fast);
        if (input.keyUp("s")) speed.toggle(PlaySpeed::Slow);
    }
}

int WorldUpdater::simulationFramesForShownFrame() {
    return state == 1 && !finished ? speed.framesForShownFrame() : 1;
}

// The argument is ignored, so going to the background and coming back both arrive here. The second
// call finds state 2 and does nothing.
void WorldUpdater::onApplicationPause(bool) {
    if (state == 1) pauseLevel();
}

void WorldUpdater::pauseLevel() {
    engine().time().setTimeScale(0);
    state = 2;
}

// Uses the component's timeScale, the same value startLevel() sets. start_time is left alone, so
// the fade of the ready panel does not begin anew after a pause.
void WorldUpdater::resumeLevel() {
    engine().time().setTimeScale(timeScale);
    state = 1;
}

void WorldUpdater::goToMainMenu() {
    engine().loadScene(LevelSelection::menuScene);
}

void WorldUpdater::restartLevel() {
    engine().loadScene(engine().sceneName());
}

// --- the finish ---

std::int32_t WorldUpdater::checkFinal() {
    bool all_done = true, failed = false;
    for (const fw::Ref<fw::GameObject>& respawn : respawns) {
        fw::GameObject* object = respawn.get();
        TrainMovement* t = object ? object->getComponent<TrainMovement>() : nullptr;
        if (!t) continue;
        bool fails = false;
        if (t->color >= 1 && !t->is_wagon && !t->finalizado) all_done = false;
        if (!t->is_wagon && t->finalizado && !t->finalizado_ok) fails = true;
        if (t->descarrilado == 1 && t->tiempo_descarrilado >= 3.0f) fails = true;
        // A wreck still settling holds the decision: the three seconds it is given end in the loss.
        // Without this a car that derails a wagon while every locomotive is home, or a grey engine
        // that runs into a finished train, leaves a level won with its wreck on the screen.
        if (t->descarrilado == 1) all_done = false;
        if (fails) {
            failed = true;
            goToTrain(object);
        }
    }
    bool passengers_ok = true;
    for (std::size_t k = 0; k < 4 && k < targetPassengers.size(); ++k)
        if (targetPassengers[k] >= 1 && passengers_earned[k] < targetPassengers[k]) passengers_ok = false;
    // Missing passengers are named as the reason only on the pass that loses the level, and only
    // when nothing else did: a level lost to a crash, a wrong end or rocks shows what its trains
    // reported, even while passengers are still waiting. Written on every pass, or over the trains'
    // own reason, it would blame the passengers for the crash that lost the level.
    if (failed) {
        if (!passengers_ok && error_cause.empty()) error_cause = "MISSING_PASSENGERS";
        return 1;
    }
    if (!all_done) return 0;
    if (gold_earned < static_cast<float>(targetMoney)) {
        error_cause = "NOT_ENOUGH_MONEY";
        return 1;
    }
    if (passengers_ok) return 2;
    error_cause = "MISSING_PASSENGERS";
    return 1;
}

void WorldUpdater::runFinishCheck() {
    end = checkFinal();
    if (end <= 0) return;
    fw::Engine& e = engine();
    // onGUI() stops calling this method once `finished` is set, which keeps `end` fixed and counts
    // a lost level once in "fallos".
    finished = true;
    if (end == 1) {
        PlayerPrefsCustom::SetInt("fallos", PlayerPrefsCustom::GetInt("fallos", 0) + 1);
        if (!is_yahoo) {
            // An even scene index picks clip 1, an odd one clip 2. The max matters for a negative
            // index: -1 % 2 + 1 would be 0 and ask for a clip numbered 0.
            const int index = std::max(0, e.sceneBuildIndex());
            SoundManager::playSound(e, "try_again_clip" + std::to_string(index % 2 + 1));
            is_yahoo = true;
        }
    } else {
        if (!is_yahoo) {
            cameraWin();
            SoundManager::playSound(e, "yahoo_clip");
            is_yahoo = true;
            // The zero point for the star animation in showWinPanel().
            time_finish = static_cast<float>(e.time().realtimeSinceStartup());
        }
        num_clicks_final = num_clicks;
    }
}

// Picks the first coloured locomotive that has finished. There may be none, so an override of
// goToTrain() has to accept null.
void WorldUpdater::cameraWin() {
    fw::GameObject* first = nullptr;
    for (const fw::Ref<fw::GameObject>& respawn : respawns) {
        fw::GameObject* object = respawn.get();
        const TrainMovement* t = object ? object->getComponent<TrainMovement>() : nullptr;
        if (t && !first && t->color >= 1 && !t->is_wagon && t->finalizado) first = object;
    }
    goToTrain(first);
}

void WorldUpdater::goToTrain(fw::GameObject*) {}

std::int32_t WorldUpdater::starsFor(std::int32_t taps) const {
    // With minClicks = 5, five taps give 3 stars, six give 2 and eight give 0; two taps would give
    // 6 and are cut to 3.
    return std::clamp(minClicks - taps + 3, 0, 3);
}

bool WorldUpdater::inCatalogue() {
    const int world = LevelSelection::currentWorld, level = LevelSelection::currentLevel;
    return world >= 0 && world < LevelSelection::worldCount && level >= 1 &&
           level <= LevelSelection::LevelCount[static_cast<std::size_t>(world)];
}

void WorldUpdater::recordWin() {
    if (finish_done) return;
    // A level no menu chose (a demo or mechanic level, --scene) has no place in the progress to
    // write to: it would land on a key of a level that does not exist.
    if (!inCatalogue()) {
        finish_done = true;
        return;
    }
    const std::int32_t stars = starsFor(num_clicks_final);
    const std::string key = levelCompleteKey();
    const int stored = PlayerPrefsCustom::GetInt(key, 0);
    if (stored <= stars) {
        PlayerPrefsCustom::SetInt(key, stars + 1);
        if (minClicks - num_clicks_final + 3 >= 3 && GameServicesBase::isLoggedGames())
            PlayerPrefsCustom::SetInt("total_stars_tries",
                                      PlayerPrefsCustom::GetInt("total_stars_tries", 0) + 1);
        PlayerPrefsCustom::Save();
        if (!GameServicesTrain::saveAppState() && !GameServicesTrain::otherCopyOwnsFolder)
            engine().log().warning("level: the save file was not written");
        grantWorldCompletion();
        GameServicesBase::sendScore(LevelSelection::countTotalEarnedStars(),
                                    GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    }
    GameServicesBase::sendScore(LevelSelection::currentWorld * 100 + LevelSelection::currentLevel,
                                GameServicesTrain::LEADERBOARD_ID_FERROWICK_LEVELS);
    GameServicesTrain::saveCloudDataGames();
    GameServicesTrain::reloadLeaderBoardFriendsGame();
    finish_done = true;
}

void WorldUpdater::skipLevel() {
    SoundManager::playSound(engine(), "click");
    if (!finish_done && inCatalogue()) {
        const std::string key = levelCompleteKey();
        if (PlayerPrefsCustom::GetInt(key, 0) == 0) {
            PlayerPrefsCustom::SetInt(key, 1);
            PlayerPrefsCustom::SetInt("NumberSkipsLeft", skips_left - 1);
            PlayerPrefsCustom::Save();
            grantWorldCompletion();
        }
        finish_done = true;
    }
    GoToNextLevel();
}

void WorldUpdater::GoToNextLevel() {
    const int world = LevelSelection::currentWorld;
    // Worlds outside 0 to 3 are sorted out before LevelCount is indexed and go straight to
    // loadNextLevel(). In worlds 0 to 3 the last level leads to the world's final scene instead.
    if (world > 3 || world < 0 ||
        LevelSelection::currentLevel < LevelSelection::LevelCount[static_cast<std::size_t>(world)])
        MainMenu::loadNextLevel(engine());
    else
        engine().loadScene(LevelSelection::finalScene(world));
}

// --- drawing ---

void WorldUpdater::label(float x, float y, float w, float h, float fs, const std::string& text) {
    if (fw::Gui* gui = engine().gui())
        MainMenu::showLabel(*gui, static_cast<float>(engine().screenWidth()), x, y, w, h, fs, text);
}

void WorldUpdater::box(const fw::Rect& rect, const TexturePtr& background) {
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    fw::GuiStyle style;
    style.background = background;
    gui->box(rect, "", &style);
}

void WorldUpdater::icon(const fw::Rect& rect, const TexturePtr& picture) {
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    // Overwrites the background of the shared buttonstyle, so code that draws with that style
    // directly must set its own picture first, as the hint button does.
    buttonstyle.background = picture;
    gui->button(rect, "", &buttonstyle);
}

bool WorldUpdater::imageButton(const fw::Rect& rect, const TexturePtr& picture) {
    fw::Gui* gui = engine().gui();
    // One call both draws the button and reports the press, so this has to run on each pass in
    // which the button should be visible.
    if (!gui || !gui->button(rect, picture.get(), &butstyle)) return false;
    SoundManager::playSound(engine(), "click");
    return true;
}

void WorldUpdater::onGUI() {
    // The window may have been resized since the last pass: the camera and every panel follow it.
    followScreenSize();
    fw::Engine& e = engine();
    const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
    const auto now = static_cast<float>(e.time().realtimeSinceStartup());
    fw::Gui* gui = e.gui();

    if (state == 0) {
        is_tutorial = false;
        showReadyButton(true, 1);
        showIntents();
        if (!tutorial.empty()) {
            rect_tutorial_bottom = rect_tutorial_bottom_original;
            showBGTutorialBottom();
        }
        return;
    }
    if (state == 2) {
        showBG();
        label(0, 0, W, 0.7f * H, 30 * sizeFactor, LocaleManager::getLiteral("PAUSED"));
        if (imageButton(rect_button_next, tex_play)) resumeLevel();
        levelsAndRestartButtons();
        return;
    }

    const float elapsed = now - start_time;
    if (elapsed < 0.5f) {
        if (gui) gui->color = {1, 1, 1, 1 - 2 * elapsed};
        showReadyButton(false, 1 - 2 * elapsed);
        if (gui) gui->color = {1, 1, 1, 1};
    }
    if (!finished) runFinishCheck();
    if (!finished && elapsed > 0.5f && imageButton(rect_button_pause, tex_pause)) pauseLevel();
    if (!finished && elapsed > 0.5f) {
        // The speed in force is drawn lit, the other at rest a little faded; they make no click, so
        // that a run sounds the same at every speed, as the keys do.
        const auto speedButton = [&](const fw::Rect& rect, const TexturePtr& picture, PlaySpeed::Mode mode) {
            if (!gui) return;
            gui->color = {1, 1, 1, speed.mode == mode ? 1.0f : 0.6f};
            const bool pressed = gui->button(rect, picture.get(), &butstyle);
            gui->color = {1, 1, 1, 1};
            if (pressed) speed.toggle(mode);
        };
        speedButton(rect_button_fast, tex_fast, PlaySpeed::Fast);
        speedButton(rect_button_slow, tex_slow, PlaySpeed::Slow);
    }
    showHUD();
    if (!finished) {
        if (e.time().timeScale() <= 0) showFrozen();
        showTutorialText(e);
        return;
    }
    tutorial_on = false;
    // A win's flag and fireworks show for a moment before the panel covers them; its progress is
    // stored at once all the same.
    if (end == 2 && now - time_finish < kWinPanelDelay) {
        recordWin();
        return;
    }
    showBG();
    if (end == 1)
        showLosePanel();
    else
        showWinPanel();
    levelsAndRestartButtons();
}

void WorldUpdater::showLosePanel() {
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    // The title lies inside the panel's frame, above the reason, as the win panel's does: centred
    // in the top 0.4 H of the screen it straddled the frame's top edge. Made smaller, on one line,
    // where it does not fit.
    const fw::Rect& b = rect_bg;
    const float top = b.y + LOSE_REASON_TOP * b.height;
    const fw::Rect title{b.x + WIN_TITLE_SIDE * b.width, b.y + WIN_TITLE_TOP * b.height,
                         (1 - 2 * WIN_TITLE_SIDE) * b.width, top - b.y - WIN_TITLE_TOP * b.height};
    const std::string text = LocaleManager::getLiteral("TRY_AGAIN");
    label(title.x, title.y, title.width, title.height, oneLineFitSize(text, 30 * sizeFactor, title), text);
    // The skip label lies between the skip button and the frame's inner edge at the panel's foot,
    // as wide as the boards between the bolts at its corners: 0.05 H under the button it ran onto
    // the frame. Where the panel is short (screens narrower than 16:9) the button rises to leave
    // the label LOSE_SKIP_ROOM; the label is drawn smaller, on one line, where it still does not fit.
    const float foot = b.y + (1 - LOSE_FRAME_FOOT) * b.height;
    fw::Rect skipButton = rect_button_next;
    skipButton.y = std::min(skipButton.y, foot - LOSE_SKIP_ROOM * H - skipButton.height);
    if (!error_cause.empty()) {
        // The reason ends above the panel's buttons, so a second line is drawn smaller rather than
        // hidden behind them.
        float bottom = std::min({top + 0.5f * rect_bg.height, rect_button_levels.y, rect_button_restart.y});
        if (skips_left > 0) bottom = std::min(bottom, skipButton.y);
        MainMenu::default_anchor = fw::TextAnchor::UpperCenter;
        label(0.35f * W, top, 0.3f * W, std::max(0.0f, bottom - 0.01f * H - top), 20 * sizeFactor,
              LocaleManager::getLiteral(error_cause));
    }
    if (skips_left > 0) {
        // Across the boards below the side buttons where they end above it; between them, on up to
        // two lines, where they reach down beside it.
        const float under = skipButton.y + skipButton.height + 0.002f * H;
        const float sides = std::max(rect_button_levels.yMax(), rect_button_restart.yMax());
        const bool across = under >= sides;
        const float left = across ? b.x + LOSE_FOOT_SIDE * b.width : rect_button_levels.xMax() + 0.005f * W;
        const float right = across ? b.xMax() - LOSE_FOOT_SIDE * b.width : rect_button_restart.x - 0.005f * W;
        const fw::Rect room{left, under, std::max(0.0f, right - left), std::max(0.0f, foot - under)};
        const std::string skip =
            LocaleManager::getLiteral("SKIP_LEVEL", "skips_left", std::to_string(skips_left));
        label(room.x, room.y, room.width, room.height,
              across ? oneLineFitSize(skip, 15 * sizeFactor, room) : 15 * sizeFactor, skip);
        // skipLevel plays the click itself.
        if (fw::Gui* gui = engine().gui(); gui && gui->button(skipButton, tex_skip.get(), &butstyle))
            skipLevel();
    }
}

void WorldUpdater::showWinPanel() {
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    // The title lies inside the panel's frame, over the stars: centred on the screen's width it ran
    // across the frame's top edge and past its sides. A title too long for that room is drawn
    // smaller, on one line.
    const fw::Rect& b = rect_bg;
    // The stars at 0.33 H; on a screen narrower than 16:9 the panel is lower on the screen and they
    // come down with it, so that they neither cover its top frame nor leave the title no room.
    const float starsTop = std::max(0.33f * H, b.y + WIN_STARS_TOP * b.height);
    const fw::Rect title{b.x + WIN_TITLE_SIDE * b.width, b.y + WIN_TITLE_TOP * b.height,
                         (1 - 2 * WIN_TITLE_SIDE) * b.width, starsTop - b.y - WIN_TITLE_TOP * b.height};
    const std::string text = LocaleManager::getLiteral("LEVEL_COMPLETE");
    label(title.x, title.y, title.width, title.height, oneLineFitSize(text, 40 * sizeFactor, title), text);
    if (imageButton(rect_button_next, tex_next)) GoToNextLevel();
    // The stars grow from their centres, one every half second.
    const std::int32_t n = starsFor(num_clicks_final);
    const float c = 0.07f * W;
    const float t = static_cast<float>(engine().time().realtimeSinceStartup()) - time_finish - kWinPanelDelay;
    for (int i = 0; i < n; ++i) {
        if (t < 0.5f * i) continue;
        const float p = std::min((t - 0.5f * i) * 2, 1.0f);
        const float d = c * (1 - p) * 0.5f;
        icon({1.5f * c * i + (W - 4 * c) * 0.5f + d, starsTop + d, c * p, c * p}, tex_star);
    }
    recordWin();
}

float WorldUpdater::oneLineFitSize(const std::string& text, float fs, const fw::Rect& room) {
    fw::Gui* gui = engine().gui();
    if (!gui) return fs;
    fw::GuiStyle style;
    style.font = "Fonts/GLAWB";
    style.fontSize = MainMenu::textstyleFontSize;
    style.wordWrap = false;
    const fw::Rect ink = gui->textRect({0, 0, 1e5f, 1e4f}, text, style);
    // At size fs the font's own size is scaled by fs / 80 of the screen's width over 800; the
    // outline reaches 0.002 W beyond the letters.
    const float W = static_cast<float>(engine().screenWidth());
    const float scale = fs / MainMenu::textstyleFontSize * (W / 800);
    const float wide = ink.width * scale + 0.004f * W, high = ink.height * scale + 0.004f * W;
    float k = 1;
    if (wide > room.width) k = std::min(k, room.width / wide);
    if (high > room.height) k = std::min(k, room.height / high);
    return fs * k;
}

void WorldUpdater::showFrozen() {
    // In the band at the top that the camera keeps clear of the board, between the pause button and
    // the counters; the pause button still works from here.
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    label(0.3f * W, 0, 0.4f * W, FROZEN_SIGN_BOTTOM * H, 30 * sizeFactor,
          LocaleManager::getLiteral("PAUSED"));
}

void WorldUpdater::levelsAndRestartButtons() {
    if (imageButton(rect_button_levels, tex_levels)) goToMainMenu();
    if (imageButton(rect_button_restart, tex_restart)) restartLevel();
}

void WorldUpdater::showReadyButton(bool click, float alpha) {
    fw::Engine& e = engine();
    fw::Gui* gui = e.gui();
    const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
    if (showing_hint) {
        if (gui) {
            gui->enabled = true;
            gui->color = {0, 0, 0, 0.75f};
        }
        box(rect_bg, tex_bg);
        if (gui) gui->color = {1, 1, 1, 1};
        label(0.2f * W, 0.2f * H, 0.6f * W, 0.39999998f * H, 36 * sizeFactor,
              LocaleManager::getLiteral("ONLY_ONE_TRY_LEFT"));
        buttonstyle.background = tex_next;
        if (gui && gui->button(rect_next, "", &buttonstyle)) {
            SoundManager::playSound(e, "click");
            showing_hint = false;
        }
        return;
    }
    showBG2(alpha);
    if (click && e.input().pointerHeld()) startLevel(false);
    const auto now = static_cast<float>(e.time().realtimeSinceStartup());
    if (gui) gui->color.a = (std::cos(6 * now) + 1) * 0.5f;
    MainMenu::default_anchor = fw::TextAnchor::LowerCenter;
    label(0, 0, W, 0.8f * H, 45 * sizeFactor,
          LocaleManager::getLiteral(intents_left > 0 ? "READY" : "NEED_TRAINS"));
    if (gui) gui->color.a = 1;
    // "Level N", and under it the level's own name, in the part of the panel that shows.
    const float shown = rect_bg2.y + rect_bg2.height;
    MainMenu::default_anchor = fw::TextAnchor::UpperLeft;
    label(0.02f * W, 0, rect_bg2.width, 0.8f * rect_bg2.height, 30 * ready_scale * sizeFactor,
          inCatalogue() ? LocaleManager::getLiteral("NIVEL_NUMBER", "nivel",
                                                    std::to_string(LevelSelection::currentLevel))
                        : e.sceneName());
    if (!levelName.empty()) {
        MainMenu::default_anchor = fw::TextAnchor::UpperLeft;
        label(0.02f * W, 0.55f * shown, 0.8f * rect_bg2.width, 0.4f * shown, 20 * ready_scale * sizeFactor,
              LocaleManager::getLiteral(levelName));
    }
}

// Tints the panel black at 0.55 of the given alpha, then leaves the GUI colour white at the full
// alpha for whatever the caller draws next.
void WorldUpdater::showBG2(float alpha) {
    fw::Gui* gui = engine().gui();
    if (gui) gui->color = {0, 0, 0, 0.55f * alpha};
    box(rect_bg2, tex_ready);
    if (gui) gui->color = {1, 1, 1, alpha};
}

void WorldUpdater::showBG() {
    box(rect_bg, tex_bg);
}

void WorldUpdater::showBG3(float) {}
void WorldUpdater::showIntents() {}

namespace {

// The chalkboard of the tutorial picture stretched over `r`, inside its wooden frame: the hint is
// written there, not over the frame.
fw::Rect tutorialBoard(const fw::Rect& r) {
    return {r.x + 30.0f / 1536 * r.width, r.y + 30.0f / 288 * r.height, 1476.0f / 1536 * r.width,
            216.0f / 288 * r.height};
}

}  // namespace

void WorldUpdater::showBGTutorialBottom() {
    const fw::Rect& r = rect_tutorial_bottom;
    box(r, tutorial_tex);
    const fw::Rect b = tutorialBoard(r);
    if (tutorial_image_tex) {
        drawRectTutorial(tutorial_image_tex.get());
        MainMenu::default_anchor = fw::TextAnchor::MiddleLeft;
        label(r.x + 0.2f * r.width, b.y, b.xMax() - (r.x + 0.2f * r.width), b.height, 20 * sizeFactor,
              tutorial);
    } else {
        label(b.x, b.y, b.width, b.height, 20 * sizeFactor, tutorial);
    }
}

void WorldUpdater::drawRectTutorial(const fw::Texture* tut_img) {
    fw::Gui* gui = engine().gui();
    // The height test protects the division below.
    if (!gui || !tut_img || tut_img->height() <= 0) return;
    const fw::Rect& r = rect_tutorial_bottom;
    // The picture is a fifth taller than the strip and starts a tenth above it, so it sticks out
    // equally at top and bottom. Its proportions are kept: 200 x 100 in a strip 100 high is drawn
    // 240 x 120.
    const float h = 1.2f * r.height;
    gui->drawTexture({r.x + 0.05f * r.width, r.y - 0.1f * r.height,
                      h * static_cast<float>(tut_img->width()) / static_cast<float>(tut_img->height()), h},
                     tut_img);
}

void WorldUpdater::showHUD() {
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    // From the right edge leftwards; every counter at a fixed size.
    const auto counter = [&](float x, float width, const std::string& text) {
        MainMenu::default_anchor = fw::TextAnchor::UpperLeft;
        label(x * W, 0, width * W, 0.2f * H, 30, text);
    };
    float a = 1;
    if (targetMoney > 0) {
        // The counter must end inside the screen: a figure too long for the room between its left
        // edge and the screen's right edge (less a margin) is drawn smaller.
        const std::string text = floatText(gold_earned) + "/" + std::to_string(targetMoney);
        const float room = 0.14f * W;
        float size = 30;
        if (fw::Gui* gui = engine().gui()) {
            fw::GuiStyle style;
            style.font = "Fonts/GLAWB";
            style.fontSize = MainMenu::textstyleFontSize;
            style.wordWrap = false;
            const float wide = gui->textRect({0, 0, 1e5f, 1e4f}, text, style).width *
                                   (size / MainMenu::textstyleFontSize) * (W / 800) +
                               0.002f * W;
            if (wide > room) size *= room / wide;
        }
        MainMenu::default_anchor = fw::TextAnchor::UpperLeft;
        label(0.85f * W, 0, 0.15f * W, 0.2f * H, size, text);
        icon({0.795f * W, 0, 0.05f * W, 0.05f * W}, tex_gold);
        a = 0.85f;
    }
    if (has_tnt) {
        a -= 0.09f;
        counter(a, 0.1f, std::to_string(num_tnt_restantes));
        icon({(a - 0.065f) * W, -0.01f * W, 0.06f * W, 0.06f * W}, tex_bomb);
    }
    for (std::size_t k = 0; k < 4 && k < targetPassengers.size(); ++k) {
        if (targetPassengers[k] <= 0) continue;
        a -= 0.11f;
        counter(a, 0.1f, std::to_string(passengers_earned[k]) + "/" + std::to_string(targetPassengers[k]));
        icon({(a - 0.04f) * W, 0.002f * W, 0.045f * W * 150 / 230, 0.045f * W}, tex_passengers[k]);
    }
    const float p = a - 0.11f;
    // A lost level earns no stars, whatever the taps were.
    const std::int32_t stars = finished && end == 1 ? 0 : starsFor(finished ? num_clicks_final : num_clicks);
    counter(p, 0.1f, std::to_string(stars));
    icon({(p - 0.045f) * W, 0.004f * W, 0.04f * W, 0.04f * W}, tex_star);
}

// --- the top tutorial box ---

void WorldUpdater::createTutorialText(const fw::Engine& engine, const std::string& t) {
    createTutorialText(engine, t, nullptr);
}

void WorldUpdater::createTutorialText(const fw::Engine& engine, const std::string& t, TexturePtr i) {
    // A picture without height is treated as no picture, which also protects the division. The
    // placement reads tutorial_rect, so layOut() must have run before a piece opens a box with a
    // picture.
    if (i && i->height() > 0) {
        const fw::Rect& r = tutorial_rect;
        tutorial_img_rect2 = {r.x + 0.01f * r.width, r.y - 0.2f * r.height,
                              r.height * static_cast<float>(i->width()) / static_cast<float>(i->height()),
                              r.height};
        tutorial_img_rect2_original = tutorial_img_rect2;
        tutorial_img = std::move(i);
    } else {
        tutorial_img = nullptr;
    }
    tutorial_text = t;
    // Opening a box while another is shown replaces its text and restarts its time. Real time is
    // used, so the box also ages while game time is stopped.
    tutorial_time = static_cast<float>(engine.time().realtimeSinceStartup());
    tutorial_on = true;
}

void WorldUpdater::showTutorialText(fw::Engine& engine) {
    fw::Gui* gui = engine.gui();
    if (!tutorial_on || !gui) return;
    tutorial_rect = tutorial_rect_original;
    const float e = static_cast<float>(engine.time().realtimeSinceStartup()) - tutorial_time;
    const fw::Color saved = gui->color;
    if (e < 1) gui->color.a = e;
    if (e > 5) tutorial_on = false;  // this pass still draws it
    gui->drawTexture(tutorial_rect, tutorial_tex.get());
    const float W = static_cast<float>(engine.screenWidth());
    const fw::Rect& r = tutorial_rect;
    const fw::Rect b = tutorialBoard(r);
    if (!tutorial_img) {
        MainMenu::showLabel(*gui, W, b.x, b.y, b.width, b.height, 24 * sizeFactor, tutorial_text);
    } else {
        MainMenu::showLabel(*gui, W, r.x + 0.1f * r.width, b.y, b.xMax() - (r.x + 0.1f * r.width), b.height,
                            24 * sizeFactor, tutorial_text);
        gui->drawTexture(tutorial_img_rect2, tutorial_img.get());
    }
    gui->color = saved;
}
