#pragma once
// The level runtime controller. Exactly one level is played at a time, and its level-wide state lives
// in class-wide fields here, read and written directly by the trains, the switch, the in-level
// screens and the interactive pieces; the set-up of each level resets them, so nothing carries over
// from one level to the next.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"
#include "game/level/PlaySpeed.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class Engine;
class GameObject;
class Gui;
class Texture;
class Time;
}  // namespace fw

// As the level's scene component (on its camera) it sets the level up, starts it on a held press,
// pauses it, judges it won or lost on every GUI pass, turns a win into stars and stored progress,
// and draws everything over the diorama: the ready panel, the HUD, the pause, lose and win panels
// and the tutorial boxes.
class WorldUpdater : public fw::Component {
public:
    using TexturePtr = std::shared_ptr<const fw::Texture>;

    // --- designer values ---
    std::string tutorial;          // locale key of the tutorial text; "" for none (then its translation)
    std::string tutorial_image;    // picture beside the tutorial text ("Textures/..."); "" for none
    std::string levelName;         // locale key of the level's own short name; "" for none
    std::int32_t minClicks = 0;    // taps that still earn three stars
    std::int32_t numTNT = 0;       // sticks of dynamite in the level
    std::int32_t targetMoney = 0;  // gold to collect; 0 = no target
    std::vector<std::int32_t> targetPassengers{0, 0, 0, 0};  // by colour - 1; 0 or less = no target
    bool showing_hint = false;  // the hint box instead of the ready panel, until its button

    // Real seconds between a win and its panel, which would hide the flag and the fireworks.
    static constexpr float kWinPanelDelay = 1.0f;
    // The camera's near plane when it cannot look down at the board (the engine's own).
    static constexpr float kNearestPlane = 0.3f;
    // The camera's far plane when the board is near (the engine's own): never closer.
    static constexpr float kFarthestPlane = 1000.0f;
    // Drawn after (over) the pieces' arrows, which draw at depth 0.
    static constexpr int GUI_DEPTH = -1;

    // --- the flow ---
    std::vector<fw::Ref<fw::GameObject>> respawns;  // every "Player" object at set-up
    bool has_tnt = false;
    std::int32_t end = 0;   // 0 running, 1 lost, 2 won; kept once finished
    bool is_yahoo = false;  // the end sound has played
    float time_finish = 0;  // real time of the win
    bool finish_done = false;
    std::int32_t skips_left = 0;
    float timeScale = 1;
    std::int32_t intents_left = 0;
    std::string intents_left_last_time;
    std::int64_t last_time = 0;  // local seconds since 1970, see fw::Engine::localTime
    // Fast-forward or slow motion while the level runs (a HUD button and a key each); every new
    // level starts at normal speed.
    PlaySpeed speed;
    // The simulation frames the window's next shown frame runs: the player's speed while the level
    // runs, one a shown frame before the start, paused and once the level is decided (the panels
    // answer at their own pace).
    int simulationFramesForShownFrame();

    // --- the layout, fixed at set-up ---
    TexturePtr tex_bg, tex_ready, tex_ready3, tex_levels, tex_restart, tex_next, tex_skip, tex_play,
        tex_pause, tex_fast, tex_slow, tex_star, tex_bomb, tex_gold, tutorial_image_tex;
    std::array<TexturePtr, 4> tex_passengers;
    fw::GuiStyle butstyle, buttonstyle;
    fw::Rect rect_button_levels, rect_button_restart, rect_button_next, rect_button_pause, rect_button_fast,
        rect_button_slow, rect_bg, rect_bg2, rect_next, rect_tutorial_bottom, rect_tutorial_bottom_original;
    // The ready panel keeps its look but lies in the band at the top of the screen that the level's
    // camera keeps clear of the board (the level file's automatic camera frames the pieces below
    // 0.17 of the height): it is shrunk, where it must be, so that what shows of it ends here.
    static constexpr float READY_PANEL_BOTTOM = 0.15f;  // of the screen's height
    float ready_scale = 1;                              // how much it was shrunk

    // --- the tutorial text box (class-wide: the pieces open and close it) ---
    static inline std::string tutorial_text;
    static inline TexturePtr tutorial_img;
    static inline TexturePtr tutorial_tex;
    static inline fw::Rect tutorial_rect, tutorial_rect_original, tutorial_img_rect2,
        tutorial_img_rect2_original;
    static inline float tutorial_time = 0;
    static inline bool tutorial_on = false;

    // --- engine callbacks ---
    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;

    // --- the flow ---
    virtual void goToMainMenu();
    virtual std::int32_t checkFinal();
    virtual void GoToNextLevel();
    virtual void startLevel(bool forced);
    virtual void cameraWin();
    virtual void goToTrain(fw::GameObject* train);
    virtual void pauseLevel();
    virtual void resumeLevel();
    virtual void restartLevel();
    virtual void skipLevel();
    virtual void layOut(float W, float H);
    // The level camera's field of view on a screen of W x H pixels.
    static float fieldOfViewFor(float W, float H);
    // Sets the camera's field of view and lays the screens out again when the screen is no longer
    // the size they were laid out for (at set-up, and after every resize of the window).
    virtual void followScreenSize();
    // Fits the camera's near and far planes to its distance to the board, every frame: the near one
    // a quarter of the way there, the far one three times as far.
    virtual void fitDepthRange();
    float laidOutWidth = 0, laidOutHeight = 0;
    virtual void loadTries();
    // The finish check of the running pass, with the end sounds and the frozen tap count.
    virtual void runFinishCheck();
    // A win's stars into stored progress and the leaderboards, once.
    virtual void recordWin();
    // Whether the level being played is a position of the catalogue, chosen by a menu; a scene
    // opened on its own (the demo and mechanic levels, --scene) is not, and stores no progress.
    static bool inCatalogue();
    // Stars of a result of `taps` taps: three up to `minClicks`, one fewer for each tap more.
    std::int32_t starsFor(std::int32_t taps) const;

    // --- drawing ---
    virtual void drawRectTutorial(const fw::Texture* tut_img);
    virtual void showHUD();
    virtual void showBGTutorialBottom();
    virtual void showBG();
    virtual void showBG2(float alpha);
    virtual void showBG3(float alpha);
    virtual void showReadyButton(bool click, float alpha);
    virtual void showIntents();
    virtual void showLosePanel();
    virtual void showWinPanel();
    virtual void levelsAndRestartButtons();
    // The sign of a game frozen with Space (running, game time stopped, no panel): "PAUSED" in the
    // top band, over nothing of the board.
    virtual void showFrozen();
    static constexpr float FROZEN_SIGN_BOTTOM = 0.12f;  // of the screen's height
    // The win and lose panels' titles inside the panel's wooden frame (fractions of the panel's
    // size), above the stars or the loss reason.
    static constexpr float WIN_TITLE_SIDE = 0.06f, WIN_TITLE_TOP = 0.07f, WIN_STARS_TOP = 0.24f;
    static constexpr float LOSE_REASON_TOP = 0.25f;  // of the panel's height
    // The frame at the panel's foot, of its height, and the bolts' reach in from its sides, of its
    // width: the picture's boards end 0.1 of its height above its foot.
    static constexpr float LOSE_FRAME_FOOT = 0.1f, LOSE_FOOT_SIDE = 0.09f;
    static constexpr float LOSE_SKIP_ROOM = 0.045f;  // of the screen's height, for the skip label
    // The size, at most `fs`, at which `text` on one line fits `room` as the label draws it.
    float oneLineFitSize(const std::string& text, float fs, const fw::Rect& room);
    // An outlined label (see MainMenu::showLabel); a box with a picture as its background; an
    // icon, a button that does nothing when pressed; a picture button that plays "click".
    void label(float x, float y, float w, float h, float fs, const std::string& text);
    void box(const fw::Rect& rect, const TexturePtr& background);
    void icon(const fw::Rect& rect, const TexturePtr& picture);
    bool imageButton(const fw::Rect& rect, const TexturePtr& picture);

    // The top tutorial box: opened by a piece with an already translated text (and a picture).
    static void createTutorialText(const fw::Engine& engine, const std::string& t);
    static void createTutorialText(const fw::Engine& engine, const std::string& t, TexturePtr i);
    static void destroyTutorial() { tutorial_on = false; }
    static void showTutorialText(fw::Engine& engine);

    // The stored form of a try's time, "yyyy-MM-dd H:mm:ss", and back; nullopt for a text that is not
    // one.
    static std::string formatTriesTime(std::int64_t localSeconds);
    static std::optional<std::int64_t> parseTriesTime(std::string_view text);

    // --- shared level state (class-wide) ---
    static inline std::int32_t state = 0;             // 0 waiting for the start, 1 running, 2 paused
    static inline bool finished = false;              // won or lost; stays until the next set-up
    static inline float start_time = 0;               // real seconds of the set-up, then of the start of play
    static inline std::int32_t num_clicks = 0;        // taps accepted so far
    static inline std::int32_t num_clicks_final = 0;  // num_clicks frozen when the level is won
    static inline std::int32_t num_tnt_restantes = 0;  // sticks of dynamite left
    static inline float time_last_bomb = 0;            // game seconds when the last stick was lit
    static inline float gold_earned = 0;
    static inline std::array<std::int32_t, 4> passengers_earned{};  // by colour - 1
    static inline std::int32_t num_trenes_equibocados = 0;          // trains stopped at a wrong colour
    static inline std::int32_t num_trenes_descarrilados = 0;        // locomotives derailed
    static inline std::string error_cause;   // locale key of the loss reason; "" = none
    static inline bool is_tutorial = false;  // the level's tutorial text is still to be shown
    static inline float sizeFactor = 1;      // multiplies every in-level font size; never changed

    // Puts every shared field back to its set-up value: `numTNT` sticks of dynamite, a tutorial
    // text to show or not, and the real time of the set-up.
    static void resetSharedState(std::int32_t numTNT, bool hasTutorial, float now);

    // Records the reason the level is lost, unless one is recorded already: the first cause wins.
    static void setErrorCause(std::string_view e);

    // The guard the bank and the switch and light tap areas apply: a tap counts only while game time
    // runs, the level has been started, and more than 0.1 s of real time have passed since
    // `start_time`.
    static bool tapAllowed(const fw::Time& time);

    // Index of a train colour (1 to 4) in the per-colour arrays; -1 for colour 0 or an unknown one.
    static int colorIndex(int color) { return color >= 1 && color <= 4 ? color - 1 : -1; }
};
