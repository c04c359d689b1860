/*
 * Plays the story as a function of one clock: start loads the pictures and fixes a zero point, and
 * onGUI works out the opacities and subtitles afresh from the seconds passed since then. The
 * layout is kept between frames and rebuilt when the screen size changes. Update watches for a tap
 * or the back key and onGUI for the end of the time; both finish through finalizar, whose enviado
 * flag lets the hand-over run once and stops the drawing.
 */
#include "game/story/Film.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/story/StoryEnd.hpp"

namespace {

// Height over width. A texture that is null or has no width counts as square, so layOut gets
// usable sizes without a picture.
float ratio(const std::shared_ptr<const fw::Texture>& t) {
    return t && t->width() > 0 ? static_cast<float>(t->height()) / t->width() : 1.0f;
}

// A subtitle's opacity inside its window (s, e): one second in, one second out.
float subtitleAlpha(float t, float s, float e) {
    // For a window of 2 to 8, t = 2.25 gives 0.25 and t = 7.5 gives 0.5. Both ends give 0, so
    // subtitles whose windows meet never overlap.
    if (t <= s || t >= e) return 0;
    if (t < s + 1) return t - s;
    if (t > e - 1) return e - t;
    return 1;
}

}  // namespace

void Film::start() {
    fw::Engine& e = engine();
    LocaleManager::loadCurrentLocale();
    story::applyGameAudio(e);
    enviado = false;
    if (e.textures()) {
        if (!background.empty()) background_ = e.textures()->load(background);
        tex_logo = e.textures()->load("Buttons/logo_fw");
    }
    logostyle = {};
    logostyle.background = tex_logo;
    layOut(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()));
    // Zero lies half a second ahead, so t starts at about -0.5 and the picture stays invisible
    // until it reaches 0.
    time_start = static_cast<float>(e.time().realtimeSinceStartup()) + 0.5f;
}

void Film::layOut(float W, float H) {
    // The picture fills the width and is centred vertically; on 800 x 480 a picture of ratio 0.75
    // is 600 high and starts at y = -60, cropped above and below.
    if (background_) rect_image = {0, (H - W * ratio(background_)) * 0.5f, W, W * ratio(background_)};
    rect_logo = {0.05f * W, 0.05f * H, 0.4f * W, 0.4f * W * ratio(tex_logo)};
    rect_shadow = {0, 0.65f * H, W, 0.3f * H};
    laidOutWidth_ = W;
    laidOutHeight_ = H;
}

void Film::update() {
    const fw::Input& input = engine().input();
    if (input.pointerUp() || input.keyUp("escape")) finalizar();
}

void Film::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui || enviado) return;
    const float t = static_cast<float>(engine().time().realtimeSinceStartup()) - time_start;
    const auto W = static_cast<float>(engine().screenWidth()),
               H = static_cast<float>(engine().screenHeight());
    if (W != laidOutWidth_ || H != laidOutHeight_) layOut(W, H);  // the window was resized
    if (t > 23) {
        finalizar();
        return;
    }
    float tint = 1;
    if (t < 0)
        tint = 0;
    else if (t < 2)
        tint = t * 0.5f;
    else if (t > 21) {
        tint = (23 - t) * 0.5f;
        if (auto* music = getComponent<fw::AudioSourceComponent>()) music->setVolume(tint);
    }
    gui->color = {1, 1, 1, tint};
    if (background_)
        gui->drawTexture(rect_image, background_.get());
    else
        gui->box(rect_logo, "", &logostyle);

    const struct {
        const std::string& key;
        float s, e;
    } subtitles[] = {{frase1, 2, 8}, {frase2, 8, 14}, {frase3, 14, 20}};
    for (const auto& sub : subtitles) {
        const float a = subtitleAlpha(t, sub.s, sub.e);
        if (a <= 0 || sub.key.empty()) continue;
        if (background_) {
            // The band is the story's own picture tinted black, so no extra texture is needed.
            gui->color = {0, 0, 0, 0.6f * a};
            gui->drawTexture(rect_shadow, background_.get());
        }
        gui->color = {1, 1, 1, a};
        MainMenu::showLabel(*gui, W, 0.1f * W, 0.68f * H, 0.8f * W, 0.24f * H, 34,
                            LocaleManager::getLiteral(sub.key));
    }
    gui->color = {1, 1, 1, 1};
}

void Film::finalizar() {
    if (enviado) return;
    enviado = true;
    story::handOver(engine(), es_final);
}
