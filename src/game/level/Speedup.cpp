#include "game/level/Speedup.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/TrainMovement.hpp"

#include <glm/common.hpp>

namespace {

struct WorldBox {
    fw::Vec3 lo, hi;
};

// The world box around a box collider (exact for the quarter turns pieces and trains are laid in).
bool worldBoxOf(const fw::Collider& collider, WorldBox& box) {
    const fw::ColliderShape shape = collider.shape();
    if (shape.kind != fw::ColliderShape::Kind::Box) return false;
    const fw::Mat4 m = collider.gameObject().localToWorld();
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        const fw::Vec3 corner = shape.center + 0.5f * fw::Vec3(i & 1 ? shape.size.x : -shape.size.x,
                                                               i & 2 ? shape.size.y : -shape.size.y,
                                                               i & 4 ? shape.size.z : -shape.size.z);
        const fw::Vec3 w(m * fw::Vec4(corner, 1));
        box.lo = first ? w : glm::min(box.lo, w);
        box.hi = first ? w : glm::max(box.hi, w);
        first = false;
    }
    return true;
}

bool overlap(const WorldBox& a, const WorldBox& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y && a.lo.z < b.hi.z &&
           b.lo.z < a.hi.z;
}

}  // namespace

void Speedup::start() {
    setAceleracion(false);
    // A train laid on the pad is on it before the first physics step says so.
    hay_train = trainStandsOn();
    if (high) hay_train ? high->setEnabled() : high->setDisabled();
}

void Speedup::onTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (high) high->setEnabled();
    hay_train = true;
}

void Speedup::onTriggerExit(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (high) high->setDisabled();
    hay_train = false;
    setAceleracion(false);
}

void Speedup::onTapReleased() {
    DoOnMouseUp();
}

void Speedup::DoOnMouseUp() {
    if (!hay_train && !trainStandsOn()) {
        if (high) high->setError();
        return;
    }
    ++WorldUpdater::num_clicks;
    setAceleracion(true);
    if (high) high->setClick();
}

void Speedup::setAceleracion(bool fr) {
    // Through the straight's own brake switch, which also tells the front bogie standing on it: a
    // locomotive already on the pad when it is tapped is pushed there and then.
    for (const fw::Ref<Railway_1x1>& via : vias)
        if (via) {
            via->velocidadFrenado = speed;
            via->setFrenando(fr);
        }
}

bool Speedup::trainStandsOn() const {
    const fw::Collider* trigger = gameObject().getComponent<fw::Collider>();
    WorldBox pad;
    if (!trigger || !trigger->isTrigger || !worldBoxOf(*trigger, pad)) return false;
    for (const TrainMovement* vehicle : engine().findObjectsOfType<TrainMovement>()) {
        const fw::GameObject& object = vehicle->gameObject();
        if (!object.activeInHierarchy() || !object.compareTag("Player")) continue;
        for (const fw::Collider* body : object.getComponents<fw::Collider>()) {
            WorldBox box;
            if (body->enabled() && !body->isTrigger && worldBoxOf(*body, box) && overlap(box, pad))
                return true;
        }
    }
    return false;
}
