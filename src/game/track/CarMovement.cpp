/*
 * Drives a car from its two axle followers: each physics step they look up their road, the speed
 * is adjusted, both advance by it, and the body is placed midway between their points. The axles
 * are children of the body, so the next lookup sees the positions this step produced. An axle off
 * the road or a collision leads to descarrilar, after which physics moves the body and fixedUpdate
 * only hides the shadow.
 */
#include "game/track/CarMovement.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/progress/Logros.hpp"
#include "game/track/CarWheelsMove.hpp"
#include "game/track/Parachoques.hpp"

#include <cmath>

void CarMovement::start() {
    fw::GameObject& car = gameObject();
    if (!pinturas.empty()) {
        const int k = engine().random().range(0, static_cast<int>(pinturas.size()));
        // The car's own renderer, or the first one of its model.
        fw::MeshRenderer* renderer = car.getComponent<fw::MeshRenderer>();
        if (!renderer) renderer = car.getComponentInChildren<fw::MeshRenderer>(true);
        if (renderer) renderer->material = pinturas[static_cast<std::size_t>(k)];
    }
    shadow = car.findChild("contact_shadow");
    fw::GameObject* bumper = car.findChild("parachoques");
    parachoq = bumper ? bumper->getComponent<Parachoques>() : nullptr;
    fw::GameObject* front = car.findChild("TrainPointDel");
    fw::GameObject* rear = car.findChild("TrainPointTras");
    train_del = front ? front->getComponent<CarWheelsMove>() : nullptr;
    train_tras = rear ? rear->getComponent<CarWheelsMove>() : nullptr;
    // Each axle needs the other to tell the car's direction of travel when it enters a straight.
    // With either one missing, fixedUpdate leaves the car standing.
    if (train_del && train_tras) {
        train_del->setOtherWheels(train_tras.get());
        train_tras->setOtherWheels(train_del.get());
    }
    vel_act = 0;
    descarrilado = 0;
}

void CarMovement::fixedUpdate() {
    if (descarrilado != 0) {
        if (fw::GameObject* s = shadow.get()) s->setActive(false);
        return;
    }
    CarWheelsMove* front = train_del.get();
    CarWheelsMove* rear = train_tras.get();
    if (!front || !rear) return;
    // The lookup comes before the speed because entering a piece can change the front axle's
    // frenando flag.
    front->UpdateVia();
    rear->UpdateVia();

    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    const bool touching = parachoq && parachoq->chocando;
    if (front->frenando || touching) {
        const float k = touching ? 2.0f : front->frenado_velocidad;
        // With walkingSnappyness 2 a stopping piece at factor 1 slows the car by 11 units per
        // second squared, and a touching bumper by 22. The clamp at 0 keeps it from rolling
        // backwards.
        vel_act += walkingSnappyness * dt * -5.5f * k;
        if (vel_act <= 0) vel_act = 0;
    } else {
        vel_act = std::min(vel_act + walkingSnappyness * dt, maxSpeed);
    }

    front->moveNextPoint(vel_act);
    rear->moveNextPoint(vel_act);
    if (front->descarrilar || rear->descarrilar) {
        descarrilar();
        return;
    }

    fw::GameObject& car = gameObject();
    car.setPosition({(front->nextx + rear->nextx) / 2, y_pos, (front->nextz + rear->nextz) / 2});
    // The second rotation brings the model's -y to world +z, and the heading turns +z onto the
    // line from rear to front. Driving along +x gives b = 0 and a quarter turn; along +z it gives
    // none.
    const float b = std::atan2(front->nextz - rear->nextz, front->nextx - rear->nextx);
    const fw::Quat heading = glm::angleAxis(1.5707964f - b, fw::Vec3(0, 1, 0));
    const fw::Quat upright = glm::angleAxis(glm::radians(270.0f), fw::Vec3(1, 0, 0));
    car.setRotation(heading * upright);
}

// Holds for the moment only: the next physics step speeds the car up again unless something brakes
// it.
void CarMovement::stopCar() {
    vel_act = 0;
}

void CarMovement::descarrilar() {
    // Both cars in a crash may report it, so later calls must not launch the body or grant the
    // achievement again.
    if (descarrilado != 0) return;
    descarrilado = 1;
    if (fw::Rigidbody* body = getComponent<fw::Rigidbody>()) {
        body->useGravity = true;
        body->setVelocity(gameObject().rotation() * fw::Vec3(0, -1, 0) * vel_act);
        // Driven until now, it flies from here on.
        body->isKinematic = false;
    }
    Logros::setLogro(Logros::blow_car);
}

void CarMovement::onCollisionEnter(const fw::Collision& contact) {
    if (!contact.gameObject().compareTag("car")) return;
    if (CarMovement* other = contact.gameObject().getComponentInParent<CarMovement>()) other->descarrilar();
    descarrilar();
}
