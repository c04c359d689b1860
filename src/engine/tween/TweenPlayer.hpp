#pragma once
// The tweens of one object, stepped in its per-frame update: value tweens (callbacks only), move
// tweens (the object's world position) and fade tweens (the opacity of every Fadable component of
// the object and its descendants). The player is added to the object by the first tween started on
// it; its tweens stop with the object and stand still while it is hidden.
//
//     fw::Tween a;
//     a.from = 1; a.to = 0; a.duration = 2; a.easing = fw::Easing::ElasticOut;
//     a.clock = fw::TweenClock::RealTime;
//     a.onUpdate = [this](float v) { anim_pos = v; };
//     fw::TweenPlayer::of(gameObject()).value(a);

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/tween/Tween.hpp"

#include <memory>
#include <vector>

namespace fw {

class GameObject;

class TweenPlayer : public Component {
public:
    // The object's player, added if it has none.
    static TweenPlayer& of(GameObject& object);

    // Each returns an id for `stop`; the tween's first step is at the next frame's update.
    int value(Tween tween);
    // Moves the object's world position from where it is when the delay ends to `to`; onUpdate gets
    // the progress (0 to 1, eased).
    int moveTo(Vec3 to, Tween tween);
    // Fades to `alpha` from the opacity of the first Fadable found when the delay ends.
    int fadeTo(float alpha, Tween tween);

    void stop(int id);
    void stopAll();
    bool running(int id) const;
    std::size_t runningCount() const;

    void update() override;

private:
    enum class Kind { Value, Move, Fade };
    struct Running {
        int id;
        Kind kind;
        Tween tween;
        Vec3 moveFrom{0, 0, 0}, moveTo{0, 0, 0};
        bool stopped = false;
    };
    int add(Kind kind, Tween tween, Vec3 moveTo = {}, float fadeTo = 0);
    double now(TweenClock clock) const;
    void setAlpha(float alpha);
    float currentAlpha() const;

    // Boxed, so that a callback starting a tween cannot move the one being stepped.
    std::vector<std::unique_ptr<Running>> tweens_;
    int nextId_ = 1;
};

}  // namespace fw
