#pragma once
// The menu scene's component ("intro_level"). It draws the whole menu in the immediate-mode GUI as a
// small state machine whose state is class-wide, so that it survives the trips to the level scenes
// and back:
//   0 welcome picture on black, 1 the welcome fading over the main screen, 2 the main screen,
//   3 the world carousel, 4 the level grid of the chosen world, 9 the credits roll, 10 credits about
//   to start.
// A settings panel of retained widgets (built in the scene file) lies over the menu and is hooked
// up at set-up. It also owns what every immediate-mode screen of the game shares: the outlined label
// and the class-wide alignment and colour that each label takes and then resets, and the loading of
// the chosen and of the next level.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class AudioSourceComponent;
class Engine;
class GameObject;
class Gui;
class Texture;
class UiWidget;
}  // namespace fw

class MainMenu : public fw::Component {
public:
    using TexturePtr = std::shared_ptr<const fw::Texture>;

    // --- class-wide state (shared with the level screens, the stories and the next-level step) ---
    static inline std::int32_t state = 0;
    static inline std::int32_t last_state = 0;  // the state the menu came from: chooses the transition
    static inline float time_start = 0;         // real time of the last state change
    static inline float bm = 0;                 // the current margin in pixels
    static inline float bw_w = 0;               // width of a world button
    static inline std::int32_t currentWorld = 0, currentLevel = 0;
    static inline float scrollOffset = 0, scrollCurrent = 0, scrollDest = 0;
    static inline std::int32_t unlocking_level = -1;  // world whose padlock dissolves; -1 none
    static inline bool world_unlocked = false;
    static inline float sizeFactor = 1;  // multiplier of every font size; stays 1
    static inline bool allUnlocked = false;
    static inline bool on_settings = false;
    static inline fw::TextAnchor default_anchor = fw::TextAnchor::MiddleCenter;  // of the next label
    static inline fw::Color default_color{1, 1, 1, 1};                           // of the next label
    static inline std::optional<fw::GuiStyle> textstyle;                         // made by the first label

    // The font's own size: a label of size 80 on an 800-pixel-wide screen is drawn at it.
    static constexpr float textstyleFontSize = 80;
    static constexpr int creditsCount = 11;

    // --- pictures ---
    TexturePtr tex_info, tex_playbg, tex_pausebg, tex_logo, tex_next, tex_play, tex_no, tex_korvane,
        tex_welcome, tex_backbutton, tex_candau, tex_new_levels, tex_level_complete, tex_level_blocked,
        tex_level_blocked_grey, tex_star;
    TexturePtr tex_yes;  // the alert's yes: a tick, since "yes, quit" is no "play"
    std::array<TexturePtr, 7> tex_worlds;

    // --- layout ---
    fw::Rect rect_button_info, rect_button_play, rect_button_exit, rect_logo, rect_next, rect_ok, rect_no,
        rect_full, rect_welcome, rect_bg, rect_button_back, rect_level, rect_star, rect_levels;
    fw::GuiStyle buttonstyle, playbuttonstyle, logostyle, levelbuttonstyle;
    float bw = 0, bh = 0, bm2 = 0, bm3 = 0;

    // --- the alert box ---
    bool alerta_visible = false;
    std::string alerta_text;
    bool alerta_buttons = false;  // yes and no instead of one continue button
    bool alerta_result = false;   // the last answer: true for yes
    bool waiting_result = false;  // someone waits for the answer to a yes/no alert

    // --- the settings panel (objects of the scene file) ---
    fw::Ref<fw::GameObject> settingsMenu, backSettings, dropDownLanguage, creditsButton, muteFXButtonGO,
        muteMusicButtonGO, musicEnabledIcon, fxEnabledIcon, musicEnabledText, fxEnabledText;
    std::string soundEnabled = "Buttons/sound_on", soundDisabled = "Buttons/sound_off";  // pictures

    // --- the credits roll ---
    std::array<std::string, creditsCount> titles{
        "",           "GAME_DESIGN", "PROGRAMMING",       "2D_ART", "3D_art", "SOUND_EFFECTS", "MUSIC",
        "QA_TESTERS", "MARKETING",   "COMMUNITY_SUPPORT", ""};
    std::array<std::string, creditsCount> credits{"KORVANE_PRODUCTION",
                                                  "Idoia Arrieta\nTomás Velarde",
                                                  "Marc Solé\nBerta Lindqvist\nKoji Tanabe",
                                                  "Nerea Oyarzun",
                                                  "Pau Castellví\nOlga Brenner",
                                                  "Ramon Quintana",
                                                  "Ramon Quintana",
                                                  "Lucía Ferrán\nJonas Ekdahl\nAmira Haddad",
                                                  "Clara Montiel",
                                                  "Dani Roig\nSara Ulloa",
                                                  "2026 Korvane Games"};
    float anim_pos = 1, anim_alpha = 0;
    std::int32_t current = 0, next = 0;

    // --- world and level selection (per menu load) ---
    std::int32_t next_level = 0;  // position being started; 0 none
    float next_level_time = 0;
    float scrollStart = 0;
    bool scrolling = false;
    float dragDistance = 0;  // pixels: the farthest the current (or last) press dragged the carousel
    float lastCw = 0;        // carousel slot after the last drag: 0, -1, ..., -6
    bool all_black = false;
    std::string menuMusic = "music_menu";  // the track the menu plays

    // Draws `text` in (x, y, w, h) as white-on-black outlined text of relative size `fs` (80 = the
    // font's own size on an 800-pixel-wide screen), in `default_anchor` and `default_color`, then
    // puts both back to middle-centre and opaque white. A negative height extends the box upwards.
    static void showLabel(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                          std::string_view text);
    // Where the letters of that label fall on the screen, in `default_anchor` (left as it is), so
    // that a picture can sit on its line whatever the script's font.
    static fw::Rect labelInk(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                             std::string_view text);

    // The size, at most `fs`, at which no word of `text` is wider than `boxWidth` pixels as
    // showLabel draws it: a long word (German compounds) is drawn smaller, never broken.
    static float wordsFitSize(fw::Gui& gui, float screenWidth, std::string_view text, float fs,
                              float boxWidth);

    // --- the alert ---
    virtual void createAlerta(const std::string& text);
    virtual void closeAlerta();
    virtual void showAlerta();
    virtual void showAlertaWindow(int windowID);

    // --- settings ---
    virtual void selectLanguage(int sel);
    virtual void muteFX(bool mute);
    virtual void muteMusic(bool mute);
    virtual void muteFXButton();
    virtual void muteMusicButton();
    virtual void closeSettings();
    // Scales the settings panel, drawn up for 1280 x 720, to a screen of `w` x `h` pixels.
    virtual void layOutSettings(float w, float h);
    // The rectangles and styles of every screen of the menu for a screen of `w` x `h` pixels; run at
    // set-up and again whenever the window's size changes.
    virtual void layOut(float w, float h);

    // --- engine callbacks ---
    void start() override;
    void update() override;
    void onGUI() override;

    // --- the screens ---
    virtual void drawCredits();
    virtual void startAnimUpdate(float v);
    virtual void start2AnimAlpha();
    virtual void startAnimAlpha(float v);
    virtual void startAnimComplete();
    virtual void startCredits();
    virtual void drawMainMenu();
    virtual void drawWorldSelection(float alpha);
    virtual bool isWorldUnlocked(int world);
    virtual void drawLevelSelection();
    virtual void preloadLevel();

    // --- starting levels (class-wide: the level controller and the stories call them) ---
    // The scene of world w, position p (1-based).
    static std::string levelScene(int world, int position);
    // The locale key of the name of the level at a 1-based position ("LEVEL_NAME_0_3"); a level
    // without one has no row in the locale table.
    static std::string levelNameKey(int world, int position);
    // Loads the chosen level, MainMenu::currentWorld and currentLevel. A level whose scene is not in
    // the build yet is logged and the menu stays as it is.
    static bool loadLevel(fw::Engine& engine);
    // After a won level (or a closing story): the next level, the closing of the world, or the
    // credits after the last world.
    static void loadNextLevel(fw::Engine& engine);
    static std::int32_t countEarnedStars();  // of MainMenu::currentWorld, through the preference table
    static std::int32_t countTotalEarnedStars();
    // The carousel's drag rule: the slot (0 to -6) a drag released at `offset` pixels comes to rest
    // on, from slot `lastSlot`, with slots `slot` pixels apart.
    static float snapSlot(float offset, float lastSlot, float slot);

    // Puts every class-wide value back to its start (tests; a new game).
    static void reset();

private:
    float now() const;
    float W() const;
    float H() const;
    void changeState(std::int32_t to, std::int32_t from);
    // A picture as a button with `buttonstyle`'s look; true when pressed.
    bool pictureButton(const fw::Rect& rect, const TexturePtr& picture);
    void label(float x, float y, float w, float h, float fs, std::string_view text);
    void startMusic();
    void setToggleLook(const fw::Ref<fw::GameObject>& icon, const fw::Ref<fw::GameObject>& text, bool muted);
    void refreshToggleTexts();
    void startCreditTweens(double delayPosition, double delayAlpha);
    void dragCarousel();
    fw::AudioSourceComponent* musicSource() const;
    // Lays the menu out again when the window is no longer the size it was laid out for.
    void followScreenSize();
    struct SettingsWidget {
        fw::Ref<fw::UiWidget> widget;
        fw::Rect rect;  // as drawn up, for 1280 x 720
        float fontSize = 0, outline = 0;
    };
    std::vector<SettingsWidget> settingsDrawnUp_;
    float settingsPanelY_ = 0;
    float laidOutWidth_ = 0, laidOutHeight_ = 0;
    bool backWasHeld_ = false;
    float musicVolume_ = 1;  // the menu music's own volume, given back when it is unmuted
};
