/*
 * Runs the whole menu as one state machine drawn afresh on every GUI pass: 0 is the welcome
 * picture, 1 its fade into the main screen, 2 the main screen, 3 the world carousel, 4 the level
 * grid, 9 the credits and 10 a request to start them. changeState() stamps the time, and the fades
 * and slides are worked out from the time since then and from the state left behind. start() loads
 * pictures and lays out the rectangles, update() takes the back key and the carousel drag, and
 * onGUI() draws and takes clicks. loadNextLevel() sets the state in which the menu scene reopens,
 * so start() must leave it alone.
 */
#include "game/menu/MainMenu.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiDropdown.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "engine/tween/TweenPlayer.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/services/LocaleTextReplacer.hpp"
#include "game/services/SoundManager.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Height over width of a picture; 1 for a missing one, so that a lost file still leaves a square.
float aspect(const MainMenu::TexturePtr& texture) {
    return texture && texture->width() > 0 ? static_cast<float>(texture->height()) / texture->width() : 1.0f;
}

float widthOverHeight(const MainMenu::TexturePtr& texture) {
    return texture && texture->height() > 0 ? static_cast<float>(texture->width()) / texture->height() : 1.0f;
}

fw::Rect moved(fw::Rect r, float dx) {
    r.x += dx;
    return r;
}

std::string stars(int n) {
    return std::to_string(n);
}

// Positions count from 1. The stored number is 0 for a level not completed, and otherwise one more
// than its stars: 1 is completed with no star, 3 completed with two.
int progressValue(int world, int position) {
    return PlayerPrefsCustom::GetInt("LevelComplete_" + std::to_string(world) + "_" +
                                     std::to_string(position));
}

// A negative number would turn into a huge index, so a world or level that may be out of range has
// to be checked before it comes here.
std::size_t index(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

// --- the shared label ---

namespace {
// The style is built once and then kept, so a different fontSize has no effect until reset() drops
// the style.
void makeLabelStyle(std::optional<fw::GuiStyle>& textstyle, float fontSize) {
    if (!textstyle) {
        textstyle.emplace();
        textstyle->font = "Fonts/GLAWB";
        textstyle->fontSize = fontSize;
        textstyle->textColor = {1, 1, 1, 1};
        textstyle->wordWrap = true;
        // Translations run longer than the English the boxes were drawn for: such a text is drawn
        // smaller until it fits, down to 60 % of its size.
        textstyle->minFontScale = 0.6f;
    }
}
}  // namespace

// Gives the rectangle, in screen pixels, that the letters of a label would cover. It reads
// default_anchor but does not put it back, so a showLabel() call right after it uses the same
// alignment.
fw::Rect MainMenu::labelInk(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                            std::string_view text) {
    makeLabelStyle(textstyle, textstyleFontSize);
    fw::GuiStyle style = *textstyle;
    style.alignment = default_anchor;
    const float s = fs / 80 * (screenWidth / 800);
    const fw::Rect ink = gui.inkRect({x / s, y / s, w / s, h / s}, text, style);
    return {ink.x * s, ink.y * s, ink.width * s, ink.height * s};
}

// Draws one outlined text. default_anchor and default_color are requests for the next label alone:
// they go back to centred and white at the end, so a caller has to set them again before each
// label that needs something else.
void MainMenu::showLabel(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                         std::string_view text) {
    makeLabelStyle(textstyle, textstyleFontSize);
    textstyle->alignment = default_anchor;

    // Drawn at the font's own size under a uniform scale, so that every size keeps the same shapes.
    const float s = fs / 80 * (screenWidth / 800);
    const fw::Mat4 saved = gui.matrix;
    // This replaces the current matrix instead of adding to it, so a label ignores a slide in
    // progress. That is why the screens leave out their labels while they are sliding away.
    gui.matrix = glm::scale(fw::Mat4(1.0f), fw::Vec3(s, s, 1));
    const float X = x / s, Y = y / s, width = w / s, height = h / s;
    const float d = 0.001f / s * screenWidth;  // 0.001 W on screen

    textstyle->textColor = {0, 0, 0, 1};
    // Black copies one step to each side make the outline, and the one two steps down and right
    // makes the shadow. On a screen 1000 pixels wide a step is one pixel.
    for (const fw::Vec2 offset :
         {fw::Vec2(2 * d, 2 * d), fw::Vec2(-d, 0), fw::Vec2(d, 0), fw::Vec2(0, -d), fw::Vec2(0, d)})
        gui.label({X + offset.x, Y + offset.y, width, height}, text, &*textstyle);
    textstyle->textColor = default_color;
    gui.label({X - 0.2f * d, Y - 0.2f * d, width, height}, text, &*textstyle);

    gui.matrix = saved;
    default_anchor = fw::TextAnchor::MiddleCenter;
    default_color = {1, 1, 1, 1};
}

// --- small helpers ---

float MainMenu::wordsFitSize(fw::Gui& gui, float screenWidth, std::string_view text, float fs,
                             float boxWidth) {
    // Word wrap is off because each word is measured alone. What matters is the longest word, as a
    // line can be broken between words but not within one.
    fw::GuiStyle style;
    style.font = "Fonts/GLAWB";
    style.fontSize = textstyleFontSize;
    style.wordWrap = false;
    float widest = 0;  // at the font's own size
    std::size_t from = 0;
    while (from <= text.size()) {
        // Without a further separator the search gives npos, which the minimum turns into the end
        // of the text. Two separators in a row give an empty piece, which is skipped.
        const std::size_t to = std::min(text.find_first_of(" \n", from), text.size());
        if (to > from)
            widest =
                std::max(widest, gui.textRect({0, 0, 1e5f, 1e4f}, text.substr(from, to - from), style).width);
        from = to + 1;
    }
    // The outline reaches 0.002 of the screen's width beyond the letters.
    const float wide = widest * fs / 80 * (screenWidth / 800) + 0.003f * screenWidth;
    // A size of 24 whose widest word needs 250 pixels in a box of 200 comes out as 24 * 200 / 250
    // = 19.2. Text that fits keeps its size.
    return wide > boxWidth ? fs * boxWidth / wide : fs;
}

// Real time, so the menu's fades do not depend on the time scale.
float MainMenu::now() const {
    return static_cast<float>(engine().time().realtimeSinceStartup());
}

float MainMenu::W() const {
    return static_cast<float>(engine().screenWidth());
}

float MainMenu::H() const {
    return static_cast<float>(engine().screenHeight());
}

// The state being left is passed in, not read, because it picks the transition: onGUI() slides the
// old screen away only for certain pairs. Setting time_start restarts the clock that the
// transitions and the back key's one-second pause are measured by.
void MainMenu::changeState(std::int32_t to, std::int32_t from) {
    state = to;
    last_state = from;
    time_start = now();
}

// Draws the picture and tells whether it was clicked. It leaves the picture in the shared
// buttonstyle, so later users of that style must set or clear the background themselves. The GUI
// must exist, which onGUI() checks before drawing anything.
bool MainMenu::pictureButton(const fw::Rect& rect, const TexturePtr& picture) {
    buttonstyle.background = picture;
    return engine().gui()->button(rect, "", &buttonstyle);
}

void MainMenu::label(float x, float y, float w, float h, float fs, std::string_view text) {
    showLabel(*engine().gui(), W(), x, y, w, h, fs * sizeFactor, text);
}

fw::AudioSourceComponent* MainMenu::musicSource() const {
    return getComponent<fw::AudioSourceComponent>();
}

void MainMenu::startMusic() {
    if (!SoundManager::getMusicEnabled(engine())) return;
    if (fw::AudioSourceComponent* music = musicSource(); music && !music->isPlaying()) music->play();
}

// Clearing bm and bw_w as well makes the next layOut() count as the first one, so it does not
// rescale the scroll positions.
void MainMenu::reset() {
    state = last_state = 0;
    time_start = bm = bw_w = 0;
    currentWorld = currentLevel = 0;
    scrollOffset = scrollCurrent = scrollDest = 0;
    unlocking_level = -1;
    world_unlocked = allUnlocked = on_settings = false;
    default_anchor = fw::TextAnchor::MiddleCenter;
    default_color = {1, 1, 1, 1};
    textstyle.reset();
}

// --- set-up ---

void MainMenu::start() {
    fw::Engine& e = engine();
    if (!GameServicesTrain::loadAppState()) e.log().warning("menu: no saved progress was loaded");
    LocaleManager::loadCurrentLocale();
    e.time().setTargetFrameRate(30);

    // Read before muteMusic() below, which may set the source's volume to 0; the level to return
    // to would be lost otherwise.
    if (const fw::AudioSourceComponent* music = musicSource()) musicVolume_ = music->volume;
    fw::PreferenceStore* store = e.preferences();
    // In the preferences 2 means muted. Any other value, or no store at all, counts as sound on,
    // and muteFX() writes the outcome back as 1 or 2.
    muteFX(store && store->getInt("FX_MUTE") == 2);
    muteMusic(store && store->getInt("MUSIC_MUTE") == 2);

    fw::TextureStore* textures = e.textures();
    const auto load = [textures](const std::string& name) {
        return textures ? textures->load(name) : TexturePtr();
    };
    tex_info = load("Buttons/wrench");
    tex_playbg = load("Buttons/playbg");
    tex_pausebg = load("Textures/pause_bg");
    tex_logo = load("Buttons/logo_fw");
    tex_next = load("Buttons/next");
    tex_play = load("Buttons/play");
    tex_no = load("Buttons/no");
    tex_yes = load("Buttons/yes");
    tex_korvane = load("Textures/korvane");
    tex_welcome = load("Textures/welcome");
    tex_backbutton = load("Buttons/back");
    tex_candau = load("Buttons/candau");
    tex_new_levels = load("Buttons/new_levels");
    tex_level_complete = load("Buttons/levelbg");
    tex_level_blocked = load("Buttons/levelblockbg");
    tex_level_blocked_grey = load("Buttons/levelblockbg_grey");
    tex_star = load("Buttons/star");
    for (int i = 0; i < LevelSelection::worldCount; ++i)
        tex_worlds[index(i)] = load("Worlds/" + LevelSelection::LevelButton[index(i)]);

    // Must follow the loading of the pictures, because several rectangles take their height from a
    // picture's proportions.
    layOut(W(), H());
    time_start = now();
    e.time().setTimeScale(1);

    // A carousel that reopens on a world lets the next drag count from that world's slot.
    lastCw = std::round(scrollDest / (bw_w + bm));

    // The handlers are hooked up together or not at all: one unset reference leaves the whole
    // panel without them.
    if (backSettings && creditsButton && muteFXButtonGO && muteMusicButtonGO && dropDownLanguage) {
        const auto hook = [](const fw::Ref<fw::GameObject>& object, std::function<void()> handler) {
            if (auto* button = object->getComponent<fw::UiButton>())
                button->addClickHandler(std::move(handler));
        };
        hook(backSettings, [this] { closeSettings(); });
        hook(creditsButton, [this] { startCredits(); });
        hook(muteFXButtonGO, [this] { muteFXButton(); });
        hook(muteMusicButtonGO, [this] { muteMusicButton(); });
        if (auto* list = dropDownLanguage->getComponent<fw::UiDropdown>()) {
            std::vector<std::string> names;
            int chosen = 0;
            const std::string stored = store ? store->getString("LANGUAGE") : "";
            for (std::size_t i = 0; i < LocaleManager::available_languages.size(); ++i) {
                names.push_back(LocaleManager::available_languages[i].second);
                if (LocaleManager::available_languages[i].first == stored) chosen = static_cast<int>(i);
            }
            list->setOptions(std::move(names));
            // Showing the stored language is not a choice by the player, so it must not run
            // selectLanguage(), which would write the preference and refresh the texts.
            list->setValueWithoutNotify(chosen);
            list->addValueHandler([this](int sel) { selectLanguage(sel); });
        }
    }
    // The panel belongs to this visit of the menu: coming back from the map (opened from it) or a
    // level does not find it open again.
    on_settings = false;
    if (settingsMenu) {
        layOutSettings(W(), H());
        settingsMenu->setActive(false);
    }

    // In state 0 the music waits for the welcome picture to end; a menu reopened in a later state
    // starts it here.
    if (state > 0) startMusic();
}

// Works out every rectangle and style from the screen size. It can run again at any time, since it
// starts from w and h alone, except for the scroll positions, which are carried over at the end.
void MainMenu::layOut(float w, float h) {
    // Taken before bm and bw_w change, as the ratio of the new slot to this one rescales the
    // carousel.
    const float oldSlot = bw_w + bm;
    const float half = std::floor(w / 2);
    const float b = 0.1f * h;
    bm = 0.015f * h;
    rect_button_info = {w - bm - b, h - b - bm, b, b};
    rect_welcome = {0, (h - w * aspect(tex_welcome)) / 2, w, w * aspect(tex_welcome)};
    rect_full = {0, 0, w, h};
    rect_bg = {0.3f * w, 0.3f * h, 0.4f * w, 0.4f * w * aspect(tex_pausebg)};
    const float playHeight = 0.2f * w * aspect(tex_playbg);
    rect_button_play = {half - 0.1f * w, 0.6f * h - 0.1f * w, 0.2f * w, playHeight};
    rect_button_exit = {bm, h - 0.6f * playHeight - bm, 0.1f * w, 0.5f * playHeight};
    rect_logo = {0.1f * w, 0.1f * h, 0.8f * w, 0.2f * w};
    rect_button_back = {bm, h - bm - b, b, b};
    rect_next = {half - b / 2, 0.55f * h, b, b};
    // Yes and no stand one button width to the right and left of the place where a plain alert has
    // its single button.
    rect_ok = moved(rect_next, b);
    rect_no = moved(rect_next, -b);

    buttonstyle = {};
    buttonstyle.alignment = fw::TextAnchor::MiddleCenter;
    playbuttonstyle = buttonstyle;
    playbuttonstyle.background = tex_playbg;
    playbuttonstyle.font = "Fonts/GLAWB";
    playbuttonstyle.fontSize = std::nearbyint(sizeFactor * 80 * w / 800);
    logostyle = {};
    logostyle.background = tex_logo;
    levelbuttonstyle = {};
    levelbuttonstyle.alignment = fw::TextAnchor::UpperCenter;
    levelbuttonstyle.font = "Fonts/sketch";
    // Three pictures and five margins fill the width. At 1280 x 720 the margins take 54 pixels, so
    // a picture is about 408.7 wide and a slot, with its margin, about 419.5.
    bw_w = (w - 5 * 0.015f * h) / 3;

    rect_button_play.y += 0.07f * h;
    laidOutWidth_ = w;
    laidOutHeight_ = h;
    // The carousel keeps the world it shows, wherever its slots now lie.
    const float slot = bw_w + bm;
    // With slots growing from 400 to 800 pixels, a scrollDest of -400 becomes -800, which is still
    // world 1. On the first layout the old slot is 0 and there is nothing to rescale.
    if (oldSlot > 0 && slot > 0) {
        const float k = slot / oldSlot;
        scrollOffset *= k;
        scrollCurrent *= k;
        scrollDest *= k;
    }
}

void MainMenu::layOutSettings(float w, float h) {
    // The panel is drawn up in pixels of a 1280 x 720 screen; on any other it is scaled to fit,
    // keeping its shape, and centred across, as the rest of the menu follows the screen. Always from
    // the sizes it was drawn up with, so that a window resized back and forth ends where it began.
    const float s = std::min(w / 1280, h / 720);
    fw::GameObject& panel = *settingsMenu;
    // The original sizes are recorded on the first call only. Later calls find widgets that are
    // already scaled, and recording those would multiply one scale by the next.
    if (settingsDrawnUp_.empty()) {
        settingsPanelY_ = panel.localPosition().y;
        for (fw::UiWidget* widget : panel.getComponentsInChildren<fw::UiWidget>(true)) {
            float font = 0, outline = 0;
            if (auto* text = dynamic_cast<fw::UiText*>(widget)) {
                font = text->fontSize;
                outline = text->outline;
            } else if (auto* list = dynamic_cast<fw::UiDropdown*>(widget)) {
                font = list->fontSize;
            }
            settingsDrawnUp_.push_back({fw::Ref<fw::UiWidget>(*widget), widget->rect, font, outline});
        }
    }
    const fw::Vec3 at = panel.localPosition();
    const float width = 600;
    // On 1920 x 1080 the scale is 1.5, so the panel is 900 pixels wide and its left edge goes to
    // 510.
    panel.setLocalPosition({(w - width * s) / 2, settingsPanelY_ * s, at.z});
    for (const SettingsWidget& drawnUp : settingsDrawnUp_) {
        fw::UiWidget* widget = drawnUp.widget.get();
        // A widget destroyed since the sizes were recorded is passed over.
        if (!widget) continue;
        const fw::Rect& r = drawnUp.rect;
        widget->rect = {r.x * s, r.y * s, r.width * s, r.height * s};
        if (auto* text = dynamic_cast<fw::UiText*>(widget)) {
            text->fontSize = drawnUp.fontSize * s;
            text->outline = drawnUp.outline * s;
        } else if (auto* list = dynamic_cast<fw::UiDropdown*>(widget)) {
            list->fontSize = drawnUp.fontSize * s;
        }
    }
}

// Runs at the head of each GUI pass, before anything is drawn or clicked, so pictures and click
// areas agree with the current size. The exact comparison works because the stored numbers come
// from the same two calls.
void MainMenu::followScreenSize() {
    const float w = W(), h = H();
    if (w == laidOutWidth_ && h == laidOutHeight_) return;
    layOut(w, h);
    if (settingsMenu) layOutSettings(w, h);
}

// --- the alert ---

void MainMenu::createAlerta(const std::string& text) {
    // Shows an alert with a single button, unless the caller has set alerta_buttons for a yes or
    // no question. closeAlerta() clears that flag, so it has to be set again for each question.
    alerta_text = text;
    alerta_visible = true;
}

void MainMenu::closeAlerta() {
    alerta_visible = false;
    alerta_buttons = false;
}

void MainMenu::showAlerta() {
    if (!alerta_visible) return;
    fw::Gui& gui = *engine().gui();
    const float w = W(), h = H();
    gui.enabled = true;
    gui.color = {0, 0, 0, 0.9f};
    fw::GuiStyle bg;
    bg.background = tex_pausebg;
    gui.box(rect_bg, "", &bg);
    gui.color = {1, 1, 1, 1};
    label(0.35f * w, 0.5f * h, 0.3f * w, -0.05f * h, 20, LocaleManager::getLiteral(alerta_text));
    // The last pictureButton() left its picture in this style, and the window would otherwise be
    // drawn with it as its background.
    buttonstyle.background.reset();
    gui.modalWindow(
        0, {0, 0, w, h}, [this](int id) { showAlertaWindow(id); }, {}, &buttonstyle);
}

// Closing the alert is what hands over the answer: drawMainMenu() waits until it is no longer
// visible and then reads alerta_result, so the result is set first.
void MainMenu::showAlertaWindow(int) {
    if (alerta_buttons) {
        if (pictureButton(rect_ok, tex_yes)) {
            SoundManager::playSound(engine(), "click");
            alerta_result = true;
            closeAlerta();
        }
        if (pictureButton(rect_no, tex_no)) {
            SoundManager::playSound(engine(), "click");
            alerta_result = false;
            closeAlerta();
        }
    } else if (pictureButton(rect_next, tex_next)) {
        SoundManager::playSound(engine(), "click");
        closeAlerta();
    }
}

// --- settings ---

void MainMenu::setToggleLook(const fw::Ref<fw::GameObject>& icon, const fw::Ref<fw::GameObject>& text,
                             bool muted) {
    // Either reference may be empty; refreshToggleTexts() passes no icon in order to change only
    // the words.
    if (icon)
        if (auto* image = icon->getComponent<fw::UiImage>(); image && engine().textures())
            image->setTexture(engine().textures()->load(muted ? soundDisabled : soundEnabled));
    if (text)
        if (auto* words = text->getComponent<fw::UiText>())
            words->text = LocaleManager::getLiteral(muted ? "_setting_disabled" : "_setting_enabled");
}

void MainMenu::muteFX(bool mute) {
    fw::Engine& e = engine();
    if (fw::PreferenceStore* store = e.preferences()) {
        store->setInt("FX_MUTE", mute ? 2 : 1);
        store->flush();
    }
    setToggleLook(fxEnabledIcon, fxEnabledText, mute);
    // SoundManager is called only when its setting differs from the wanted one, so start() can
    // apply the stored choice without switching anything twice.
    const bool enabled = SoundManager::getSoundEnabled(e);
    if (mute && enabled) SoundManager::disableSound(e);
    if (!mute && !enabled) SoundManager::enableSound(e);
}

void MainMenu::muteMusic(bool mute) {
    fw::Engine& e = engine();
    if (fw::PreferenceStore* store = e.preferences()) {
        store->setInt("MUSIC_MUTE", mute ? 2 : 1);
        store->flush();
    }
    setToggleLook(musicEnabledIcon, musicEnabledText, mute);
    const bool enabled = SoundManager::getMusicEnabled(e);
    fw::AudioSourceComponent* music = musicSource();
    if (mute && enabled) {
        SoundManager::disableMusic(e);
        if (music) music->setVolume(0);
    }
    if (!mute && !enabled) {
        SoundManager::enableMusic(e);
        if (music) {
            // Muting set the volume to 0, so it must be brought back to the level noted in start()
            // before the music plays.
            music->setVolume(musicVolume_);
            music->play();
        }
    }
}

void MainMenu::muteFXButton() {
    SoundManager::playSound(engine(), "click");
    // Whatever is enabled now becomes muted, and the reverse, which makes this a toggle. The click
    // is played first, while the old setting still holds.
    muteFX(SoundManager::getSoundEnabled(engine()));
}

void MainMenu::muteMusicButton() {
    SoundManager::playSound(engine(), "click");
    muteMusic(SoundManager::getMusicEnabled(engine()));
}

void MainMenu::refreshToggleTexts() {
    setToggleLook({}, fxEnabledText, !SoundManager::getSoundEnabled(engine()));
    setToggleLook({}, musicEnabledText, !SoundManager::getMusicEnabled(engine()));
}

// The index is ignored. The language is found by comparing the list's caption with the names
// start() put into it, so the names must differ from one another.
void MainMenu::selectLanguage(int) {
    if (!dropDownLanguage) return;
    const auto* list = dropDownLanguage->getComponent<fw::UiDropdown>();
    if (!list) return;
    const std::string caption = list->caption();
    std::string code;
    for (const auto& [languageCode, name] : LocaleManager::available_languages)
        if (name == caption) code = languageCode;
    // A caption that matches no language leaves the preference and the texts as they were.
    if (code.empty()) return;
    if (fw::PreferenceStore* store = engine().preferences()) {
        store->setString("LANGUAGE", code);
        store->flush();
    }
    // The order matters: the preference is stored and the loaded flag cleared before the reload,
    // and the texts are refreshed after it so that they are looked up in the new language. The on
    // and off words are set by code and so get their own refresh.
    LocaleManager::localLanguageLoaded = false;
    LocaleManager::loadCurrentLocale();
    LocaleTextReplacer::RefreshAll(engine());
    refreshToggleTexts();
}

void MainMenu::closeSettings() {
    SoundManager::playSound(engine(), "click");
    if (settingsMenu) settingsMenu->setActive(false);
    on_settings = false;
}

// --- per frame ---

void MainMenu::update() {
    fw::Input& input = engine().input();
    // Letting go of T with left Ctrl and left Shift held switches allUnlocked. While it is on,
    // worlds that have levels can be entered and each level counts as completed without a star.
    if (input.keyUp("t") && input.keyHeld("left ctrl") && input.keyHeld("left shift"))
        allUnlocked = !allUnlocked;

    // The back key acts once per press, and not in the second after a state change.
    // A quick press is pressed and let go between two frames: it is down without ever being held.
    const bool backHeld = input.keyHeld("escape");
    const bool pressed = input.keyDown("escape") || (backHeld && !backWasHeld_);
    backWasHeld_ = backHeld;
    if (pressed && now() - time_start > 1) {
        if (state <= 2) {
            // A second press quits only when the quit question is what the player sees: not while
            // the settings panel covers the menu (the press closes it), nor over another alert (the
            // press closes that one).
            const bool quitAsked = alerta_visible && alerta_buttons && alerta_text == "LEAVE_GAME";
            if (on_settings) {
                closeSettings();
            } else if (quitAsked) {
                engine().quit();
            } else if (alerta_visible) {
                closeAlerta();
            } else {
                // Both flags go with the question: alerta_buttons brings up yes and no, and
                // waiting_result tells drawMainMenu() to look for the answer.
                alerta_buttons = true;
                waiting_result = true;
                createAlerta("LEAVE_GAME");
            }
        } else if (state == 3) {
            changeState(2, 3);
        } else if (state == 4) {
            changeState(3, 4);
        }
    }

    if (state == 3 && !backHeld) dragCarousel();
}

// Turns a scroll position in pixels into a slot number, at most one away from the last. With slots
// of 400 and lastSlot -1, an offset of -450 is slot -1.125, more than a tenth away, so the result
// is -2; at -430 the change is too small and it stays -1. However long the drag, it moves one
// world. Slots run from 0 for the first world down to 1 - worldCount.
float MainMenu::snapSlot(float offset, float lastSlot, float slot) {
    float c = offset / slot;
    if (c - lastSlot < -0.1f)
        c = lastSlot - 1;
    else if (c - lastSlot < 0)
        c = lastSlot;
    if (c - lastSlot > 0.1f)
        c = lastSlot + 1;
    else if (c - lastSlot > 0)
        c = lastSlot;
    return std::clamp(c, static_cast<float>(1 - LevelSelection::worldCount), 0.0f);
}

void MainMenu::dragCarousel() {
    const fw::Input& input = engine().input();
    if (input.pointerDown()) {
        scrolling = true;
        scrollStart = input.pointerPosition().x;
        dragDistance = 0;
    }
    if (scrolling && input.pointerHeld()) {
        scrollCurrent = input.pointerPosition().x - scrollStart;
        // The furthest reach is kept, not the final distance, so a drag that returns to where it
        // began still does not count as a tap.
        dragDistance = std::max(dragDistance, std::abs(scrollCurrent));
    }
    if (scrolling && input.pointerUp()) {
        scrolling = false;
        // Snapped from where the carousel is heading, not from where a glide has got to: a tap
        // during a glide would otherwise send it back.
        const float heading = scrollDest + scrollCurrent;
        // The drag moves into scrollOffset as scrollCurrent goes to 0, so their sum is unchanged
        // and the pictures do not jump. drawWorldSelection() then glides from there to scrollDest.
        scrollOffset += scrollCurrent;
        scrollCurrent = 0;
        lastCw = snapSlot(heading, lastCw, bw_w + bm);
        scrollDest = lastCw * (bw_w + bm);
    }
}

// --- the GUI pass ---

void MainMenu::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    followScreenSize();
    // While the settings panel is open this pass draws nothing, not even an alert, but the layout
    // above still follows the window.
    if (on_settings) return;
    const float w = W(), t = now() - time_start;
    const fw::Mat4 identity(1.0f);

    // An open alert switches off the controls of the screen beneath it; they are switched on again
    // below, before the alert itself is drawn.
    gui->enabled = !alerta_visible;
    if (state == 0) {
        gui->color = {0, 0, 0, 1};
        pictureButton(rect_full, tex_korvane);
        gui->color = {1, 1, 1, 1};
        if (pictureButton(rect_welcome, tex_welcome) || t > 3) {
            changeState(1, 0);
            startMusic();
        }
    } else if (state == 1) {
        drawMainMenu();
        // The cover is solid for 2.5 seconds and then clears over half a second: at 2.75 it is at
        // 0.5. The main screen is drawn first so that it shows through, and a click on the cover
        // skips the wait.
        const float f = t <= 2.5f ? 1 : (3 - t) * 2;
        gui->color = {0, 0, 0, f};
        if (pictureButton(rect_full, tex_korvane)) changeState(2, 1);
        gui->color = {1, 1, 1, f};
        if (pictureButton(rect_welcome, tex_welcome) || t > 3) changeState(2, 1);
        gui->color = {1, 1, 1, 1};
    } else if (state >= 2 && state <= 4) {
        // A change of screen takes one second in two halves. In the first the old screen slides
        // out, with e easing from 0 to 1, and fades with b; at 0.25 seconds e and b are both 0.5.
        // In the second the new screen fades in with a, which is negative before that and
        // therefore cut off at 0 where it is used.
        const float u = std::clamp(2 * t, 0.0f, 1.0f);
        const float e = 3 * u * u - 2 * u * u * u;
        const float a = t >= 1 ? 1 : (t - 0.5f) * 2;
        const float b = 1 - 2 * t;
        // A direction of 1 moves the old screen off to the right, used when going back, and -1 to
        // the left, used when going deeper.
        const auto slide = [&](float direction) {
            gui->matrix = glm::translate(identity, fw::Vec3(direction * e * w, 0, 0));
        };
        if (state == 2) {
            float alpha = 1;
            if (last_state == 3) {
                if (t < 0.5f) {
                    slide(1);
                    drawWorldSelection(b);
                }
                alpha = a;
            }
            gui->matrix = identity;
            gui->color = {1, 1, 1, std::max(alpha, 0.0f)};
            drawMainMenu();
        } else if (state == 3) {
            if (t < 0.5f && last_state == 2) {
                slide(-1);
                drawMainMenu();
            } else if (t < 0.5f && last_state == 4) {
                slide(1);
                drawLevelSelection();
            }
            gui->matrix = identity;
            // A last_state of 3 marks a carousel reopened after a level, which appears at full
            // strength with no transition.
            drawWorldSelection(t >= 1 || last_state == 3 ? 1 : std::max(a, 0.0f));
        } else {
            float alpha = std::min(2 * t, 1.0f);
            if (last_state == 3) {
                if (t < 0.5f) {
                    slide(-1);
                    drawWorldSelection(b);
                }
                alpha = a;
            }
            gui->matrix = identity;
            gui->color = {1, 1, 1, std::max(alpha, 0.0f)};
            drawLevelSelection();
        }
    } else if (state == 9) {
        drawCredits();
    } else if (state == 10) {
        // State 10 is left by loadNextLevel() after the last world. startCredits() changes it to
        // 9, so this runs once.
        startCredits();
    }

    // The screens leave their own colour and matrix behind; without this reset the alert would be
    // drawn with them.
    gui->enabled = true;
    gui->matrix = identity;
    gui->color = {1, 1, 1, 1};
    showAlerta();
}

// --- the main screen ---

void MainMenu::drawMainMenu() {
    fw::Gui& gui = *engine().gui();
    // The button is drawn in other states too, but opens the panel only once the main screen has
    // settled in state 2.
    if (pictureButton(rect_button_info, tex_info) && state == 2) {
        SoundManager::playSound(engine(), "click");
        if (settingsMenu) settingsMenu->setActive(true);
        on_settings = true;
    }
    if (!on_settings) {
        const bool play = gui.button(rect_button_play, "", &playbuttonstyle);
        const bool logo = gui.button(rect_logo, "", &logostyle);
        if (play || logo) {
            if (state == 2) {
                SoundManager::playSound(engine(), "click");
                changeState(3, 2);
            } else {
                // During the opening fade a press only cuts the fade short; it takes another one
                // to open the worlds.
                changeState(2, 1);
            }
        }
        // The word is left out when this screen slides away in state 3, because labels do not
        // follow the slide.
        if (state <= 2) {
            const fw::Rect& r = rect_button_play;
            label(r.x, r.y, r.width, r.height, 38, LocaleManager::getLiteral("PLAY"));
        }
        if (gui.button(rect_button_exit, "", &playbuttonstyle)) {
            SoundManager::playSound(engine(), "click");
            alerta_buttons = true;
            waiting_result = true;
            createAlerta("LEAVE_GAME");
        }
        if (state <= 2) {
            const fw::Rect& r = rect_button_exit;
            label(r.x, r.y, r.width, r.height, 22, LocaleManager::getLiteral("_quit"));
        }
    }
    // The answer is collected on a pass after the alert has closed. Clearing waiting_result makes
    // each answer count once.
    if (waiting_result && !alerta_visible) {
        if (alerta_result) engine().quit();
        waiting_result = false;
    }
}

// --- the credits ---

void MainMenu::startCreditTweens(double delayPosition, double delayAlpha) {
    // Starts one page of the credits as two real-time tweens: the position runs for two seconds
    // and the opacity for one. The end of the position tween calls startAnimComplete(), which
    // starts the next pair, so the pages follow one another until stopAll() is called.
    fw::TweenPlayer& player = fw::TweenPlayer::of(gameObject());
    fw::Tween a;
    a.from = 1;
    a.to = 0;
    a.duration = 2;
    a.delay = delayPosition;
    a.easing = fw::Easing::ElasticOut;
    a.clock = fw::TweenClock::RealTime;
    a.onStart = [this] { start2AnimAlpha(); };
    a.onUpdate = [this](float v) { startAnimUpdate(v); };
    a.onComplete = [this] { startAnimComplete(); };
    player.value(a);
    fw::Tween b;
    b.from = 0;
    b.to = 1;
    b.duration = 1;
    b.delay = delayAlpha;
    b.easing = fw::Easing::QuadOut;
    b.clock = fw::TweenClock::RealTime;
    b.onStart = [this] { start2AnimAlpha(); };
    b.onUpdate = [this](float v) { startAnimAlpha(v); };
    player.value(b);
}

void MainMenu::startCredits() {
    // The credits are opened from the settings panel, and onGUI() draws nothing while that is
    // open.
    if (on_settings) closeSettings();
    state = 9;
    last_state = 1;
    current = next = 0;
    anim_pos = 1;
    anim_alpha = 0;
    // Tweens from an earlier showing would otherwise carry on beside the new ones and turn the
    // pages twice.
    fw::TweenPlayer::of(gameObject()).stopAll();
    startCreditTweens(0, 0.5);
}

void MainMenu::startAnimUpdate(float v) {
    anim_pos = v;
    // The page turns here, not in startAnimComplete(), so the old text stays up during the
    // three-second delay before the next tween begins.
    current = next;
}

void MainMenu::start2AnimAlpha() {
    anim_alpha = 0;
}

void MainMenu::startAnimAlpha(float v) {
    anim_alpha = v;
}

void MainMenu::startAnimComplete() {
    // After the last page it starts over: with five pages, 4 is followed by 0.
    next = current + 1 >= creditsCount ? 0 : current + 1;
    startCreditTweens(3, 3);
}

void MainMenu::drawCredits() {
    fw::Gui& gui = *engine().gui();
    const float w = W(), h = H();
    gui.button(rect_logo, "", &logostyle);
    gui.color = {1, 1, 1, 1};
    if (pictureButton(rect_button_back, tex_backbutton)) {
        SoundManager::playSound(engine(), "click");
        changeState(2, 9);
        // Without this the tweens would keep starting one another after the credits are left.
        fw::TweenPlayer::of(gameObject()).stopAll();
        return;
    }
    gui.color = {1, 1, 1, anim_alpha};
    // The title hangs under the logo (ending at the screen's middle it ran into the logo, which
    // reaches below it on a wide screen), the names under the title.
    const float top = rect_logo.y + rect_logo.height + 0.02f * h, titleHeight = 0.12f * h;
    default_anchor = fw::TextAnchor::UpperCenter;
    default_color = {1, 0.48f, 0.03f, 1};  // the GUI colour carries the fade
    label(0, top, w, titleHeight, 42, LocaleManager::getLiteral(titles[index(current)]));
    // Set again because drawing the title put it back to centred. The colour is not set, so the
    // names come out white.
    default_anchor = fw::TextAnchor::UpperCenter;
    label(0, top + titleHeight, w, h - top - titleHeight, 42,
          LocaleManager::getLiteral(credits[index(current)]));
    gui.color = {1, 1, 1, 1};
}

// --- world and level selection ---

bool MainMenu::isWorldUnlocked(int) {
    // Each world counts as unlocked here. The actual barrier is the check on the previous world in
    // drawWorldSelection(); this result only feeds world_unlocked, which loadNextLevel() reads.
    return true;
}

void MainMenu::drawWorldSelection(float alpha) {
    fw::Gui& gui = *engine().gui();
    const float w = W(), h = H(), now_ = now();
    const float b = bw_w, bhw = b * aspect(tex_worlds[0]);
    bw = b;
    bh = bhw;

    float x0 = 0;
    if (state == 3) {
        // Covers part of the remaining way on each pass: with a deltaTime of 1/30 it is a sixth,
        // so 300 pixels left shrink to 250. It rests during a drag and stops within one pixel.
        if (!scrolling && std::abs(scrollDest - scrollOffset) > 1)
            scrollOffset +=
                static_cast<float>(engine().time().deltaTime()) * 50 * (scrollDest - scrollOffset) / 10;
        // Puts the picture of world 0 in the middle of the screen when the scroll is 0; negative
        // scrolls bring later worlds there.
        x0 = scrollOffset + scrollCurrent + std::floor(w / 2) - b / 2;
    }
    const fw::Mat4 transform = gui.matrix;
    for (int i = 0; i < LevelSelection::worldCount; ++i) {
        const float x = x0 + (bm + b) * i, y = (h - bhw) / 2 - 0.15f * bhw;
        const bool hasLevels = LevelSelection::LevelCount[index(i)] != 0;
        gui.color = hasLevels ? fw::Color{1, 1, 1, alpha} : fw::Color{0.7f, 0.7f, 0.7f, 0.6f * alpha};

        // Holds the progress of the level that opens this world: the last level of the nearest
        // earlier world that has any. If world 2 is empty, world 3 depends on world 1. World 0 has
        // nothing before it and keeps the 1.
        int e = 1;
        if (i > 0) {
            int j = i - 1;
            while (j > 0 && LevelSelection::LevelCount[index(j)] == 0) --j;
            e = progressValue(j, LevelSelection::LevelCount[index(j)]);
        }
        // A press that dragged the carousel is never a tap, wherever it ends: a drag of a whole
        // world brings the next world under the finger.
        // Nor is the second click of a double click on Play, which lands on world 0 just after the
        // carousel opens.
        if (pictureButton({x, y, b, bhw}, tex_worlds[index(i)]) && dragDistance < b / 10 &&
            std::abs(scrollDest - scrollOffset) < 5 && now_ - time_start >= 0.5f) {
            // Checked before the lock, so an empty world says that its levels are still to come
            // even when the earlier world is unfinished.
            if (LevelSelection::LevelCount[index(i)] < 1) {
                SoundManager::playSound(engine(), "error");
                createAlerta("NEW_LEVELS");
            } else if (!allUnlocked && e < 1) {
                SoundManager::playSound(engine(), "error");
                createAlerta("YOU_MUST_COMPLETE_ERA");
            } else {
                SoundManager::playSound(engine(), "click");
                currentWorld = i;
                changeState(4, 3);
            }
        }
        if (state == 3) {
            default_anchor = fw::TextAnchor::LowerCenter;
            const std::string name = LocaleManager::getLiteral("NAME_WORLD_" + std::to_string(i + 1));
            // The box is 15 % taller than the picture and the text sits at its bottom, which puts
            // the name under the picture. The size is reduced until the longest word fits the
            // width.
            label(x + 0.05f * b, y, 0.8f * b, 1.15f * bhw, wordsFitSize(gui, w, name, 24, 0.8f * b), name);
        }
        if (LevelSelection::LevelsNew[index(i)] > 0) {
            rect_levels = {x, y, 0.3f * b, 0.3f * b};
            gui.drawTexture(rect_levels, tex_new_levels.get());
        }
        const float lockH = 0.5f * bhw, lockW = lockH * widthOverHeight(tex_candau);
        if (!allUnlocked && e == 0 && i > 0) {
            gui.drawTexture({x + 0.6f * b, y, lockW, lockH}, tex_candau.get());
        } else if (i == unlocking_level) {
            // The padlock of the world just opened fades over the first second; after that the
            // mark is cleared and the world is drawn like the others.
            if (now_ - time_start < 1) {
                gui.color = {1, 1, 1, (1 - (now_ - time_start)) * alpha};
                gui.drawTexture({x0 + (bm + b) * i + (b - bhw) / 2, (h - bhw) / 2, lockW, lockH},
                                tex_candau.get());
            } else {
                unlocking_level = -1;
            }
        }
    }
    if (state == 3) gui.matrix = fw::Mat4(1.0f);
    gui.color = {1, 1, 1, alpha};
    if (pictureButton(rect_button_back, tex_backbutton)) {
        SoundManager::playSound(engine(), "click");
        changeState(2, 3);
    }
    if (state != 3) gui.matrix = transform;
}

void MainMenu::drawLevelSelection() {
    fw::Gui& gui = *engine().gui();
    const float w = W(), h = H(), now_ = now();
    const int world = currentWorld;
    world_unlocked = isWorldUnlocked(world);
    // The grid has six columns and room for four rows, centred both ways. At 1280 pixels wide a
    // button is 128, a gap 6.4 and the left margin (1280 - 768 - 32) / 2 = 240.
    bw = 0.1f * w;
    bh = bw * aspect(tex_level_complete);
    bm = 0.005f * w;
    bm2 = (w - 6 * bw - 5 * bm) / 2;
    bm3 = (h - 4 * bh - 3 * bm) / 2;
    // Two values are carried from level to level: s adds up the stars of the levels already passed
    // in the loop, and o tells whether the level before is completed. The first level has none
    // before it, so o starts as true.
    int s = 0;
    bool o = true;
    const auto starIcon = [&] {
        rect_star = {rect_level.x + 0.1f * bw, rect_level.y + rect_level.height - 0.15f * bw, 0.15f * bw,
                     0.15f * bw};
        gui.drawTexture(rect_star, tex_star.get());
    };
    for (int i = 0; i < LevelSelection::LevelCount[index(world)]; ++i) {
        const int p = i + 1;
        rect_level = {bm2 + (bm + bw) * static_cast<float>(i % 6),
                      bm3 + (bm + bh) * static_cast<float>(i / 6), bw, bh};
        const fw::Rect& r = rect_level;
        const int v = allUnlocked ? 1 : progressValue(world, p);
        const int k = v - 1;
        const int need = LevelSelection::LevelStarsNeeded[index(world)][index(i)];
        // A level is open when it is completed or follows a completed one. The star requirement is
        // checked only for a level not yet completed, so a finished level stays playable.
        if (v >= 1 || o) {
            if (v == 0 && s < need) {
                levelbuttonstyle.background = tex_level_blocked_grey;
                if (gui.button(r, "", &levelbuttonstyle)) {
                    SoundManager::playSound(engine(), "error");
                    createAlerta(LocaleManager::getLiteral("NOT_ENOUGH_STARS", "stars", stars(need)));
                }
                starIcon();
                if (state == 4) {
                    default_anchor = fw::TextAnchor::MiddleLeft;
                    label(r.x + 0.25f * bw, r.y + r.height - 0.15f * bw, r.width, 0.15f * bw, 14,
                          LocaleManager::getLiteral("STARS_NEEDED", "stars", stars(need)));
                }
                // Closes the level after this one as well; continue skips the update at the end of
                // the loop.
                o = false;
                continue;
            }
            levelbuttonstyle.background = tex_level_complete;
            if (gui.button(r, "", &levelbuttonstyle) && !alerta_visible) {
                SoundManager::playSound(engine(), "click");
                // The tap does not load anything yet. It notes the level and the time, and the
                // code after the grid darkens the screen for a second before loading.
                currentLevel = p;
                last_state = 4;
                next_level = p;
                next_level_time = now_;
            }
            if (state == 4) {
                label(r.x + 0.02f * r.width, r.y, 0.8f * r.width, r.height, 35, std::to_string(p));
                // The level's own name, small, under the number.
                const std::string name = levelNameKey(world, p);
                if (LocaleManager::existsLiteral(name))
                    label(r.x + 0.04f * r.width, r.y + 0.74f * r.height, 0.92f * r.width, 0.24f * r.height, 9,
                          LocaleManager::getLiteral(name));
            }
            for (int j = 0; j < k; ++j)
                gui.drawTexture(
                    {r.x + r.width - 0.4f * bw, r.y + 0.05f * bw + 0.18f * bw * j, 0.15f * bw, 0.15f * bw},
                    tex_star.get());
        } else {
            // Grey means that stars are missing too; the plain blocked picture means that only the
            // previous level stands in the way.
            levelbuttonstyle.background = s < need ? tex_level_blocked_grey : tex_level_blocked;
            if (gui.button(r, "", &levelbuttonstyle) && !alerta_visible)
                SoundManager::playSound(engine(), "error");
            if (need > 0) {
                starIcon();
                if (state == 4) {
                    default_anchor = fw::TextAnchor::MiddleLeft;
                    label(r.x + 0.26f * bw, r.y + r.height - 0.15f * bw, r.width, 0.15f * bw, 18,
                          LocaleManager::getLiteral("STARS_NEEDED_2", "stars", stars(need)));
                }
            }
        }
        if (v >= 1) {
            // A stored 3 adds two stars.
            s += v - 1;
            o = true;
        } else {
            o = false;
        }
    }
    if (state == 4) {
        const std::string header = LocaleManager::getLiteral("YOU_HAVE_STARS", "stars", stars(s));
        default_anchor = fw::TextAnchor::UpperRight;
        // The star stands on the text's line, centred on its letters: the Arabic and the CJK
        // faces sit lower in the box than the Latin one, and a star at the box's top floated above.
        const fw::Rect ink =
            labelInk(gui, W(), 0.02f * h, 0.01f * h, 0.25f * w, 0.1f * h, 30 * sizeFactor, header);
        // Drawn after the measuring, because drawing resets the anchor that the measuring must
        // share. label() applies sizeFactor itself, while labelInk() had to be given the size
        // already multiplied.
        label(0.02f * h, 0.01f * h, 0.25f * w, 0.1f * h, 30, header);
        const float star = 0.3f * bw;
        const float y = ink.height > 0 ? ink.y + ink.height / 2 - star / 2 : 0.01f * h;
        gui.drawTexture({0.25f * w + 0.03f * h, y, star, star}, tex_star.get());
    }
    if (pictureButton(rect_button_back, tex_backbutton)) {
        SoundManager::playSound(engine(), "click");
        changeState(3, 4);
    }

    // A level has been tapped: a black veil thickens for one second, and then the scene is loaded.
    if (next_level > 0) {
        const float t = now_ - next_level_time;
        const fw::Color saved = gui.color;
        if (t < 1) {
            all_black = false;
            gui.color = {0, 0, 0, t};
        } else {
            gui.color = {0, 0, 0, 1};
            // The first level of worlds 0 to 3 goes through the world's intro scene; other levels
            // are loaded directly.
            if (currentLevel == 1 && currentWorld < 4) {
                engine().loadScene(LevelSelection::introScene(currentWorld));
            } else if (!alerta_visible && !all_black) {
                preloadLevel();
                // Keeps later passes from asking for the same level again while the veil is still
                // drawn. When the load fails, next_level is already 0 and the veil is not drawn
                // below.
                all_black = true;
            }
        }
        if (next_level > 0) pictureButton(rect_full, tex_korvane);
        gui.color = saved;
    }
    if (waiting_result && !alerta_visible) waiting_result = false;
}

void MainMenu::preloadLevel() {
    if (loadLevel(engine())) return;
    // No scene for it yet: lift the veil and stay on the grid.
    next_level = 0;
    all_black = false;
}

// --- starting levels ---

std::string MainMenu::levelNameKey(int world, int position) {
    return "LEVEL_NAME_" + std::to_string(world) + "_" + std::to_string(position);
}

std::string MainMenu::levelScene(int world, int position) {
    return LevelSelection::sceneName(world, position);
}

bool MainMenu::loadLevel(fw::Engine& engine) {
    // The choice is published before the checks, so LevelSelection holds it even when this returns
    // false.
    LevelSelection::currentWorld = currentWorld;
    LevelSelection::currentLevel = currentLevel;
    if (currentWorld < 0 || currentWorld >= LevelSelection::worldCount || currentLevel < 1 ||
        currentLevel > LevelSelection::LevelCount[index(currentWorld)]) {
        engine.log().error("menu: there is no level " + std::to_string(currentLevel) + " in world " +
                           std::to_string(currentWorld));
        return false;
    }
    const std::string scene = levelScene(currentWorld, currentLevel);
    // A negative index means that the build has no such scene. Testing first lets the caller stay
    // in the menu instead of starting a load that cannot succeed.
    if (engine.buildIndexOf(scene) < 0) {
        engine.log().warning("menu: level " + std::to_string(currentLevel) + " of world " +
                             std::to_string(currentWorld) + " has no scene '" + scene +
                             "' in this build yet");
        return false;
    }
    engine.loadScene(scene);
    return true;
}

void MainMenu::loadNextLevel(fw::Engine& engine) {
    // The level just played is the one the catalogue names, whichever front end started it: the map
    // and the screen-based menu set only that, not this menu's own choice.
    currentWorld = LevelSelection::currentWorld;
    currentLevel = LevelSelection::currentLevel;
    const int cl = currentLevel, cw = currentWorld;
    if (cw < 0 || cw >= LevelSelection::worldCount) {
        engine.loadScene(LevelSelection::menuScene);
        return;
    }
    if (cl < LevelSelection::LevelCount[index(cw)]) {
        currentLevel = cl + 1;
        // Levels count from 1 but the star table from 0, so entry cl belongs to the next level:
        // after level 3, entry 3 is that of level 4. With too few stars or no scene, control falls
        // through to the menu scene at the end.
        if (countEarnedStars() >= LevelSelection::LevelStarsNeeded[index(cw)][index(cl)] && loadLevel(engine))
            return;
    } else if (world_unlocked) {
        // The last level of the world is done, so the menu reopens on the carousel; equal states
        // mean no transition.
        state = 3;
        last_state = 3;
        if (cw < LevelSelection::worldCount - 1 && LevelSelection::LevelCount[index(cw + 1)] != 0) {
            currentWorld = cw + 1;
            // Aims at the world just finished, with the newly opened one beside it: for world 1
            // and slots of 400 this is -400.
            scrollDest = static_cast<float>(-cw) * (bw_w + bm);
            unlocking_level = cw + 1;
            time_start = static_cast<float>(engine.time().realtimeSinceStartup());
        }
        if (cw == LevelSelection::worldCount - 1) {
            state = 10;
            last_state = 2;
        }
    } else {
        // world_unlocked is set when the level grid is drawn; when it is still false, the menu
        // reopens on the grid of this world.
        state = 4;
        last_state = 4;
    }
    engine.loadScene(LevelSelection::menuScene);
}

std::int32_t MainMenu::countEarnedStars() {
    // Stored values of 3, 1 and 0 give 2 + 0 = 2 stars. Uncompleted levels are skipped, as each
    // would otherwise take one star away.
    int sum = 0;
    if (currentWorld < 0 || currentWorld >= LevelSelection::worldCount) return 0;
    for (int p = 1; p <= LevelSelection::LevelCount[index(currentWorld)]; ++p)
        if (const int v = progressValue(currentWorld, p); v > 0) sum += v - 1;
    return sum;
}

std::int32_t MainMenu::countTotalEarnedStars() {
    int sum = 0;
    for (int w = 0; w < LevelSelection::worldCount; ++w)
        for (int p = 1; p <= LevelSelection::LevelCount[index(w)]; ++p)
            if (const int v = progressValue(w, p); v > 0) sum += v - 1;
    return sum;
}
