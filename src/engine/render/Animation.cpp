/*
 * Plays one clip at a time on its game object: play selects it, update advances the time and
 * applies the clip there, and stop or the end of a non-looping clip clears playing_. That pointer
 * refers into clips, so the vector must not change while a clip plays.
 */
#include "engine/render/Animation.hpp"

#include "engine/core/Engine.hpp"

namespace fw {

const AnimationClip* Animation::clip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float Animation::length(std::string_view name) const {
    const AnimationClip* c = clip(name);
    return c ? c->length : 0.0f;
}

bool Animation::play(std::string_view name) {
    const AnimationClip* c = clip(name);
    if (!c) {
        engine().log().warning("animation '" + std::string(name) + "' not found on '" + gameObject().path() +
                               "'");
        return false;
    }
    playing_ = c;
    time_ = 0;
    if (auto at = startAt_.find(name); at != startAt_.end()) {
        time_ = at->second;
        // A stored start time serves one play; the next begins at 0 again.
        startAt_.erase(at);
    }
    c->apply(gameObject(), time_);
    return true;
}

bool Animation::setNormalizedTime(std::string_view name, float fraction) {
    const AnimationClip* c = clip(name);
    if (!c) return false;
    const float seconds = fraction * c->length;
    if (playing_ == c) {
        time_ = seconds;
        c->apply(gameObject(), time_);
    } else {
        startAt_.insert_or_assign(std::string(name), seconds);
    }
    return true;
}

void Animation::stop() {
    playing_ = nullptr;
}

void Animation::start() {
    if (!playOnStart.empty()) play(playOnStart);
}

void Animation::update() {
    if (!playing_) return;
    time_ += static_cast<float>(engine().time().deltaTime());
    // Subtracting the length keeps the overshoot: 2.3 s into a 2 s loop continues at 0.3. A zero
    // length would never leave the loop, so such a clip ends below instead.
    if (playing_->loop && playing_->length > 0) {
        while (time_ >= playing_->length) time_ -= playing_->length;
    } else if (time_ >= playing_->length) {
        playing_->apply(gameObject(), playing_->length);
        playing_ = nullptr;
        return;
    }
    playing_->apply(gameObject(), time_);
}

}  // namespace fw
