/*
 * Runs the story in two stages on the real-time clock. Two chained tweens bring in the postcard
 * (one second) and then the cast (two seconds) by writing alpha, angle, scale and personatjes_pos;
 * from the third second on, onGUI picks the bubble and the fades from the elapsed time and writes
 * some of the same fields itself. The two stages share those fields, so the timeline must not
 * start before the tweens are over. A tap or the end of the timeline leads to finalizar, which
 * hands over once.
 */
#include "game/story/FilmFinal.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "engine/tween/TweenPlayer.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/story/StoryEnd.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

float ratio(const FilmFinal::TexturePtr& t) {
    return t && t->width() > 0 ? static_cast<float>(t->height()) / t->width() : 1.0f;
}

// Where each cut-out stands, in eighths of the postcard's width from the screen's middle.
constexpr std::array<float, 6> castPlace{-4, -2.5f, -1.1f, 0.3f, 1.8f, 3.1f};

}  // namespace

void FilmFinal::start() {
    fw::Engine& e = engine();
    LocaleManager::loadCurrentLocale();
    story::applyGameAudio(e);
    enviado = false;
    // The card turns from min_angle to max_angle. For random values from 0 to 1 that is a start of
    // up to 45 degrees one way and a rest of up to 3.75 degrees the other way.
    min_angle = e.random().value() * -0.7853982f;
    max_angle = e.random().value() * 0.06544985f;

    fw::TextureStore* store = e.textures();
    const auto load = [store](const std::string& name) {
        return store && !name.empty() ? store->load(name) : TexturePtr();
    };
    background_ = load(background);
    // A list shorter than six leaves the remaining places null, just as an empty name does.
    for (std::size_t k = 0; k < cast_.size(); ++k)
        cast_[k] = k < personajes.size() ? load(personajes[k]) : TexturePtr();
    bocadillo_tex = load("postals/bocadillo");
    bocadillo2_tex = load("postals/bocadillo2");
    layOut(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()));

    // Puts the card in its starting pose, three times its size and transparent, before a frame can
    // be drawn.
    updatePostal(0);
    fw::Tween postal;
    postal.duration = 1;
    postal.easing = fw::Easing::CubicOut;
    postal.clock = fw::TweenClock::RealTime;
    // The callbacks hold a bare pointer to this component, so it has to live as long as the tween
    // runs.
    postal.onUpdate = [this](float v) { updatePostal(v); };
    postal.onComplete = [this] { postalAnimComplete(); };
    fw::TweenPlayer::of(gameObject()).value(postal);
    updatePersonatjes(0);
    time_start = static_cast<float>(e.time().realtimeSinceStartup());
}

void FilmFinal::layOut(float W, float H) {
    const float d = 0.8f * W;
    // Centred on the origin, because onGUI turns and scales the card about that point and then
    // moves it to the middle of the screen.
    rect_image = {-d / 2, -(d * ratio(background_)) / 2, d, d * ratio(background_)};
    for (std::size_t k = 0; k < cast_.size(); ++k) {
        if (!cast_[k]) continue;
        // Each cut-out is 0.9 of the screen high and stands on its lower edge. With W = 800 the
        // card is 640 wide, so place -4 centres a cut-out at 400 - 320 = 80, the card's left edge.
        const float g = 0.9f * H, width = g / ratio(cast_[k]);
        pers_rect[k] = {std::floor(W / 2) + rect_image.width * castPlace[k] * 0.125f - width / 2, H - g,
                        width, g};
    }
    bocadillo_rect = {bocadillo_pos * W, 0, 0.5f * W, 0.5f * W * ratio(bocadillo_tex)};
    bocadillo2_rect = {bocadillo2_pos * W, 0, 0.5f * W, 0.5f * W * ratio(bocadillo2_tex)};
    laidOutWidth_ = W;
    laidOutHeight_ = H;
}

// Poses the card for a progress of 0 to 1: at 0.5 it is half opaque, twice its final size and
// midway between the two angles.
void FilmFinal::updatePostal(float val) {
    alpha = val;
    angle = min_angle + (max_angle - min_angle) * val;
    scale = (1 - val) * 2 + 1;
}

void FilmFinal::updatePersonatjes(float val) {
    personatjes_pos = val;
}

void FilmFinal::postalAnimComplete() {
    // Sets the exact final pose before the cast starts, whatever value the tween's last update
    // carried.
    updatePostal(1);
    fw::Tween cast;
    cast.duration = 2;
    cast.easing = fw::Easing::CubicOut;
    cast.clock = fw::TweenClock::RealTime;
    cast.onUpdate = [this](float v) { updatePersonatjes(v); };
    fw::TweenPlayer::of(gameObject()).value(cast);
}

void FilmFinal::update() {
    if (engine().input().pointerUp()) finalizar();
}

void FilmFinal::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui || enviado) return;
    const float t = static_cast<float>(engine().time().realtimeSinceStartup()) - time_start;
    const auto T = static_cast<float>(text_time);
    const auto W = static_cast<float>(engine().screenWidth());
    const auto H = static_cast<float>(engine().screenHeight());
    if (W != laidOutWidth_ || H != laidOutHeight_) layOut(W, H);  // the window was resized

    int bubble = 0;  // 1 or 2: the bubble due now
    float bubbleAlpha = 0;
    fw::Color tint{1, 1, 1, 1};
    // Takes the whole scene out as a falls from 1 to 0. Since personatjes_pos also sets the cast's
    // place, the figures slide outwards while they fade.
    const auto fadeOut = [&](float a) {
        alpha = a;
        tint = {a, a, a, a};
        if (auto* music = getComponent<fw::AudioSourceComponent>()) music->setVolume(a);
        personatjes_pos = a;
    };
    // With text_time 4, bubble 1 fades in from 3 to 4, stays until 8 and is gone at 9. Without a
    // second bubble everything fades from 9 to 10 and the story ends.
    if (t > 3 && t <= T + 4) {
        bubble = 1;
        bubbleAlpha = std::min(t - 3, 1.0f);
    } else if (t > T + 4 && t <= T + 5) {
        bubble = 1;
        bubbleAlpha = T + 5 - t;
    } else if (!alternar_personajes && t > T + 5 && t <= T + 6) {
        fadeOut(T + 6 - t);
    } else if (!alternar_personajes && t > T + 6) {
        finalizar();
        // With a second bubble and text_time 4, the cast leaves from 9 to 10 and returns by 11.
        // Bubble 2 then shows from 11 to 15, its one-second fade-in included, and is gone at 16;
        // the final fade ends at 17.
        return;
    } else if (alternar_personajes && t > T + 5 && t <= T + 6) {
        personatjes_pos = T + 6 - t;
    } else if (alternar_personajes && t > T + 6 && t <= T + 7) {
        personatjes_pos = t - T - 6;
        bubble = 2;
    } else if (alternar_personajes && t > T + 7 && t <= 2 * T + 7) {
        bubble = 2;
        bubbleAlpha = std::min(t - T - 7, 1.0f);
    } else if (alternar_personajes && t > 2 * T + 7 && t <= 2 * T + 8) {
        bubble = 2;
        bubbleAlpha = 2 * T + 8 - t;
    } else if (alternar_personajes && t > 2 * T + 8 && t < 2 * T + 9) {
        fadeOut(2 * T + 9 - t);
    } else if (alternar_personajes && t >= 2 * T + 9) {
        finalizar();
        return;
    }

    const fw::Mat4 identity(1.0f);
    // The fade-out darkens everything; each part keeps its own opacity.
    gui->color = {tint.r, tint.g, tint.b, alpha};
    fw::Mat4 m = glm::translate(identity, fw::Vec3(static_cast<float>(engine().screenWidth() / 2),
                                                   static_cast<float>(engine().screenHeight() / 2), 0));
    m = glm::rotate(m, angle, fw::Vec3(0, 0, 1));
    m = glm::scale(m, fw::Vec3(scale, scale, 1));
    gui->matrix = m;
    gui->drawTexture(rect_image, background_.get());

    gui->color = {tint.r, tint.g, tint.b, personatjes_pos};
    // At position 0 the right-hand group is moved until cut-out 5 starts at the screen's right
    // edge, and at 1 it stands in place. If that cut-out's x is 600 on a width of 800, the shift
    // at 0.5 is 100. The left-hand group mirrors this with the right edge of cut-out 0.
    gui->matrix = glm::translate(identity, fw::Vec3((1 - personatjes_pos) * (W - pers_rect[5].x), 0, 0));
    // Later pictures cover earlier ones, so the middle figure of each group is drawn last and
    // stands in front.
    for (const std::size_t k : {3u, 5u, 4u}) gui->drawTexture(pers_rect[k], cast_[k].get());
    gui->matrix = glm::translate(
        identity, fw::Vec3((1 - personatjes_pos) * (-pers_rect[0].x - pers_rect[0].width), 0, 0));
    for (const std::size_t k : {0u, 2u, 1u}) gui->drawTexture(pers_rect[k], cast_[k].get());

    // The bubbles are laid out in plain screen coordinates, so the cast's shift has to be cleared
    // first.
    gui->matrix = identity;
    if (bubble > 0) {
        const fw::Rect& r = bubble == 1 ? bocadillo_rect : bocadillo2_rect;
        gui->color = {1, 1, 1, bubbleAlpha};
        gui->drawTexture(r, (bubble == 1 ? bocadillo_tex : bocadillo2_tex).get());
        showLabel(*gui, W, r.x, r.y, r.width, 0.68f * r.height, 28,
                  LocaleManager::getLiteral(bubble == 1 ? texto1 : texto2));
    }
    gui->color = {1, 1, 1, 1};
}

void FilmFinal::showLabel(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                          std::string_view text) {
    fw::GuiStyle style;
    style.font = "Fonts/GLAWB";
    style.fontSize = 80;
    style.alignment = default_anchor;
    style.wordWrap = true;
    // Text is set at size 80 and scaled down: fs 28 on a screen 800 wide gives s = 0.35, or 28
    // pixels, and twice the width gives 56. The rectangles are divided by s so that they land
    // where the caller asked.
    const float s = fs / 80 * (screenWidth / 800);
    const fw::Mat4 saved = gui.matrix;
    gui.matrix = glm::scale(fw::Mat4(1.0f), fw::Vec3(s, s, 1));
    const float o = 0.003f * screenWidth / s;
    const float a = gui.color.a;
    style.textColor = {0.5f, 0.5f, 0.5f, 0.4f};
    gui.label({x / s + o, y / s + o, w / s, h / s}, text, &style);
    style.textColor = {0, 0, 0, 1};
    gui.label({x / s, y / s, w / s, h / s}, text, &style);
    gui.matrix = saved;
    gui.color.a = a;
    // The anchor is shared by all calls and holds for one label only; a caller wanting another
    // sets it before each call.
    default_anchor = fw::TextAnchor::MiddleCenter;
}

void FilmFinal::finalizar() {
    if (enviado) return;
    enviado = true;
    story::handOver(engine(), es_final);
}
