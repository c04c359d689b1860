#include "game/level/HighlightPlane.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/services/SoundManager.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTint = "_TintColor";

// Blends each channel in a straight line: `k` 0 gives `from` and 1 gives `to`.
fw::Color towards(fw::Color from, fw::Color to, float k) {
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

}  // namespace

void HighlightPlane::awake() {
    grey = {0.2f, 0.2f, 0.2f, 0.7f};
    default_color = {0.96f, 0.35f, 0, 0.85f};
    setTint(default_color);
}

void HighlightPlane::update() {
    if (animacion) {
        if (time_click > 0) setTint(hightlight_color);
        if (time_click < FADE_TIME) {
            const float k = std::min(1.0f, 1 - time_click / FADE_TIME);
            setTint(towards(hightlight_color, grey, k));
        }
        // On the real clock: a tap answered before the start or during a pause flashes and fades
        // as any other (on game time the flash stood on the piece until the game ran again). Only
        // the tint follows it; nothing of the level does.
        time_click -= static_cast<float>(engine().time().unscaledDeltaTime());
        // The tint stays where the fade left it, close to grey, until the piece says what it is.
        if (time_click <= 0) animacion = false;
    } else if (is_blinking) {
        const float e = static_cast<float>(engine().time().time()) - blink_time;
        if (e > BLINK_TIME) {
            is_blinking = false;
            setTint(default_color);
        } else {
            const bool odd = static_cast<long>(std::floor(5 * e)) % 2 != 0;
            setTint(odd ? default_color : grey);
        }
    }
}

void HighlightPlane::debug(const std::string& text) {
    engine().log().info(text);
}

void HighlightPlane::setError() {
    // Restarts the full time, so a new tap replaces a flash that is still running.
    time_click = CLICK_TIME;
    hightlight_color = {1, 0, 0, 1};
    animacion = true;
    playSound("error");
}

void HighlightPlane::setClick() {
    hightlight_color = {1, 1, 1, 1};
    time_click = CLICK_TIME;
    animacion = true;
    playSound(click_clip_name);
}

void HighlightPlane::setDisabled() {
    setTint(grey);
    is_enabled = false;
}

void HighlightPlane::setEnabled() {
    // The sound marks the change from disabled to enabled, so repeated calls are silent.
    // `is_enabled` begins true, so a piece that enables its plane at the start makes no sound
    // either.
    if (!is_enabled) {
        playSound(activate_clip_name);
        is_enabled = true;
    }
    setTint(default_color);
}

void HighlightPlane::blink() {
    is_blinking = true;
    blink_time = static_cast<float>(engine().time().time());
}

fw::Color HighlightPlane::tint() const {
    const fw::MeshRenderer* renderer = getComponent<fw::MeshRenderer>();
    return renderer ? renderer->material.color(kTint) : fw::Color{};
}

void HighlightPlane::setTint(fw::Color color) {
    // A plane without a renderer still keeps its timers and sounds.
    if (fw::MeshRenderer* renderer = getComponent<fw::MeshRenderer>())
        renderer->material.setColor(kTint, color);
}

void HighlightPlane::playSound(const std::string& name) {
    // A piece without a sound of its own plays nothing; no need to wake the sound service for it.
    if (!name.empty()) SoundManager::playSound(engine(), name);
}
