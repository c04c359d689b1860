/*
 * Keeps the tweens of one object in a list, steps them once per update and writes the results to
 * its position or to its Fadable components. Starting a tween stamps it with the time of its own
 * clock and appends it. Stopping only marks an entry; the end of `update` is where marked entries
 * leave the list.
 */
#include "engine/tween/TweenPlayer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Fadable.hpp"

#include <algorithm>
#include <functional>

namespace fw {

namespace {

void forEachFadable(GameObject& object, const std::function<void(Fadable&)>& visit) {
    for (Component* c : object.getComponentsInChildren<Component>(/*includeInactive=*/true))
        if (auto* f = dynamic_cast<Fadable*>(c)) visit(*f);
}

}  // namespace

TweenPlayer& TweenPlayer::of(GameObject& object) {
    if (auto* player = object.getComponent<TweenPlayer>()) return *player;
    return object.addComponent<TweenPlayer>();
}

double TweenPlayer::now(TweenClock clock) const {
    const Time& time = engine().time();
    return clock == TweenClock::RealTime ? time.realtimeSinceStartup() : time.time();
}

// The id stored in the entry is the one returned, and the counter moves on only afterwards.
int TweenPlayer::add(Kind kind, Tween tween, Vec3 moveTo, float fadeTo) {
    if (kind == Kind::Fade) tween.to = fadeTo;
    tween.begin(now(tween.clock));
    tweens_.push_back(std::make_unique<Running>(Running{nextId_, kind, std::move(tween), {}, moveTo}));
    return nextId_++;
}

int TweenPlayer::value(Tween tween) {
    return add(Kind::Value, std::move(tween));
}

// The caller's `from` and `to` are overwritten: a move runs as progress, which `update` maps onto
// the path.
int TweenPlayer::moveTo(Vec3 to, Tween tween) {
    tween.from = 0;
    tween.to = 1;
    return add(Kind::Move, std::move(tween), to);
}

int TweenPlayer::fadeTo(float alpha, Tween tween) {
    return add(Kind::Fade, std::move(tween), {}, alpha);
}

// Marks without erasing, because a callback may call this while `update` still holds a reference
// to the entry.
void TweenPlayer::stop(int id) {
    for (auto& r : tweens_)
        if (r->id == id) r->stopped = true;
}

void TweenPlayer::stopAll() {
    for (auto& r : tweens_) r->stopped = true;
}

bool TweenPlayer::running(int id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const auto& r) { return r->id == id && !r->stopped; });
}

std::size_t TweenPlayer::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& r) { return !r->stopped; }));
}

// Without a Fadable the result is 1, fully opaque. The visit goes on over the rest, but only the
// first one counts.
float TweenPlayer::currentAlpha() const {
    float alpha = 1;
    bool found = false;
    forEachFadable(gameObject(), [&](Fadable& f) {
        if (!found) alpha = f.alpha();
        found = true;
    });
    return alpha;
}

void TweenPlayer::setAlpha(float alpha) {
    forEachFadable(gameObject(), [alpha](Fadable& f) { f.setAlpha(alpha); });
}

void TweenPlayer::update() {
    // Callbacks may start or stop tweens: step only those there were before, by index.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = *tweens_[i];
        // Catches a tween that an earlier tween's callback stopped during this same pass.
        if (r.stopped) continue;
        const auto atStart = [this, &r] {
            // A move or fade starts from where things stand when its delay ends.
            if (r.kind == Kind::Move) r.moveFrom = gameObject().position();
            if (r.kind == Kind::Fade) r.tween.from = currentAlpha();
        };
        const auto apply = [this, &r](float v) {
            // Moving from x = 2 to x = 10, a value of 0.25 gives 2 + 8 * 0.25 = 4.
            if (r.kind == Kind::Move) gameObject().setPosition(r.moveFrom + (r.moveTo - r.moveFrom) * v);
            if (r.kind == Kind::Fade) setAlpha(v);
        };
        if (!r.tween.advance(now(r.tween.clock), atStart, apply)) r.stopped = true;
    }
    // Erasing has to wait until the loop is over, since it shifts the indexes and frees the
    // entries.
    std::erase_if(tweens_, [](const std::unique_ptr<Running>& r) { return r->stopped; });
}

}  // namespace fw
