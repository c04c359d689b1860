#include "game/track/BogieDriver.hpp"

#include "engine/core/Engine.hpp"
#include "game/track/TrainWheelsMove.hpp"

#include <cmath>

namespace {

TrainWheelsMove* bogieAt(fw::GameObject& vehicle, const char* name) {
    fw::GameObject* child = vehicle.findChild(name);
    return child ? child->getComponent<TrainWheelsMove>() : nullptr;
}

fw::Vec3 nextPoint(const TrainWheelsMove& bogie) {
    return {bogie.nextx, bogie.nexty, bogie.nextz};
}

}  // namespace

void BogieDriver::start() {
    train_del = bogieAt(gameObject(), "TrainPointDel");
    train_tras = bogieAt(gameObject(), "TrainPointTras");
    if (!train_del || !train_tras) {
        engine().log().error("BogieDriver on '" + gameObject().path() +
                             "' needs the children TrainPointDel and TrainPointTras with a TrainWheelsMove");
        return;
    }
    train_del->setOtherWheels(train_tras.get());
    train_tras->setOtherWheels(train_del.get());
}

void BogieDriver::fixedUpdate() {
    TrainWheelsMove* front = train_del.get();
    TrainWheelsMove* rear = train_tras.get();
    if (!front || !rear) return;
    front->moveNextPoint(speed);
    rear->moveNextPoint(speed);

    // The body between its bogies, facing from the rear one to the front one; the bogies exactly on
    // their points, where the next step's cell lookups will find them.
    const fw::Vec3 f = nextPoint(*front);
    const fw::Vec3 r = nextPoint(*rear);
    const fw::Vec3 d = f - r;
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 57.29578f;
    gameObject().setPosition((f + r) * 0.5f);
    gameObject().setEulerAngles({pitch, yaw, 0});
    front->gameObject().setPosition(f);
    rear->gameObject().setPosition(r);
}
