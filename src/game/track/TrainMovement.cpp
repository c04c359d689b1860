/*
 * Carries one train vehicle, a locomotive or a wagon, along the track. Each physics step works out
 * a speed, has the front and rear bogies advance their track points by it, and places the body
 * between those points with their heading and pitch. A locomotive speeds up or brakes as its front
 * bogie says and judges its stop at zero speed; a wagon copies the speed of the locomotive of its
 * colour. Derailing, by bogie flag, sharp turn or collision, ends this and hands the body to the
 * physics.
 */
#include "game/track/TrainMovement.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/Cow.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/progress/Logros.hpp"
#include "game/services/PlayerSoundManager.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/NoiseMovement.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/WheelMovement.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegrees = 57.29578f;  // per radian
// Marks last_ang as not set yet; it lies far outside the -pi to pi that atan2 returns.
constexpr float kNoHeading = -100000;

TrainWheelsMove* bogieAt(fw::GameObject& vehicle, const char* name) {
    fw::GameObject* child = vehicle.findChild(name);
    return child ? child->getComponent<TrainWheelsMove>() : nullptr;
}

fw::Vec3 nextPoint(const TrainWheelsMove& bogie) {
    return {bogie.nextx, bogie.nexty, bogie.nextz};
}

// Radians from +x towards +z: a front bogie straight ahead along +z gives pi / 2. TrackMesh's
// headings have the opposite sign, so the two can't be mixed.
float headingBetween(const TrainWheelsMove& front, const TrainWheelsMove& rear) {
    return std::atan2(front.nextz - rear.nextz, front.nextx - rear.nextx);
}

}  // namespace

// Only records the request; a later fixedUpdate carries it out through teleport. Requests are
// dropped while one is pending or within a second of the last accepted one: after one at 10.0 s,
// 10.6 is refused and 11.0 taken.
void TrainMovement::jump(fw::Vec3 pos, float rot) {
    const float now = static_cast<float>(engine().time().time());
    if (jumping || now - jumping_last_time < 1) return;
    jumping_position = pos;
    jumping_rotation = rot;
    jumping_last_time = now;
    jumping = true;
}

void TrainMovement::start() {
    fw::GameObject& self = gameObject();
    if (fw::GameObject* sounds = engine().instantiate("TrainSoundManager", &self)) {
        sounds->setLocalPosition({0, 0, 0});
        soundManager = sounds->getComponent<PlayerSoundManager>();
    }

    shadow = self.findChild("contact_shadow");
    if (shadow) shadow->setActive(false);
    if (fw::GameObject* cameraObject = engine().find("Main Camera"))
        camera_noise = cameraObject->getComponent<NoiseMovement>();

    if (!is_wagon) {
        for (const char* name : {"flag", "explosion", "fum", "explode_plane", "burned_floor", "fireworks"})
            setChildActive(name, false);
        const std::string& n = self.name();
        if (n.find("locomotive_ave") != std::string::npos || n.find("locomotive_fut") != std::string::npos)
            starting_clip = "tren_arranca_ave";
        else if (n.find("locomotive_mod") != std::string::npos)
            starting_clip = "tren_arranca_mod";
        else
            starting_clip = "tren_arranca";
    }

    if (fw::Rigidbody* body = getComponent<fw::Rigidbody>()) body->setVelocity({0, 0, 0});
    position_explosion = {0, 0, 0};

    train_del = bogieAt(self, "TrainPointDel");
    train_tras = bogieAt(self, "TrainPointTras");
    // With either bogie missing the vehicle stays put, because fixedUpdate tests for both before
    // it moves anything.
    if (!train_del || !train_tras) {
        engine().log().error("TrainMovement on '" + self.path() +
                             "' needs the children TrainPointDel and TrainPointTras with a TrainWheelsMove");
        return;
    }
    train_del->setOtherWheels(train_tras.get());
    train_tras->setOtherWheels(train_del.get());

    const fw::Vec3 front = train_del->gameObject().position();
    const fw::Vec3 rear = train_tras->gameObject().position();
    const float span = glm::distance(front, rear);
    // How far back from the front bogie the body's origin lies, as a share of the bogies' spacing:
    // 1.5 of 3 units gives 0.5. fixedUpdate uses it to place the origin between the two track
    // points. Bogies at one spot would divide by zero, so they get the middle.
    wheelsPosPercent = span > 0 ? glm::distance(front, self.position()) / span : 0.5f;
    vel_act = 0;
    descarrilado = 0;

    if (is_wagon) {
        // With no locomotive of its colour in the level it follows none, and stands.
        for (fw::GameObject* vehicle : engine().findWithTag("Player")) {
            TrainMovement* other = vehicle->getComponent<TrainMovement>();
            if (other && !other->is_wagon && other->color == color) {
                locomotive = other;
                break;
            }
        }
    }
}

void TrainMovement::fixedUpdate() {
    // Kept before updateSpeed changes the state, so that the sound tests below can tell the step
    // on which it changes.
    estado_tren_anterior = estado_tren;
    if (descarrilado != 0) {
        tiempo_descarrilado += static_cast<float>(engine().time().fixedDeltaTime());
        // The mark is a child of a body that now moves freely, so each step puts it back where the
        // vehicle derailed.
        if (!is_wagon)
            if (fw::GameObject* mark = gameObject().findChild("burned_floor"))
                mark->setPosition(position_explosion);
        if (shadow) shadow->setActive(false);
        return;
    }
    TrainWheelsMove* front = train_del.get();
    TrainWheelsMove* rear = train_tras.get();
    if (!front || !rear) return;

    updateSpeed(front->stepTime());  // the same step as the bogies' advance
    for (WheelMovement* wheels : {wheelsRight.get(), wheelsLeft.get()})
        if (wheels) wheels->linear_speed = vel_act;

    // A pending jump takes the place of this step's advance.
    if (jumping) {
        teleport();
        return;
    }

    front->moveNextPoint(vel_act);
    rear->moveNextPoint(vel_act);

    // Wagons start neither sound here, as updateSpeed leaves their estado_tren alone.
    if (estado_tren == ESTADO_FRENANDO &&
        (estado_tren_anterior == ESTADO_CORRIENDO || estado_tren_anterior == ESTADO_ARRANCANDO))
        startRoutine(playFrenandoDelayed());
    else if (estado_tren_anterior == ESTADO_PARADO && estado_tren == ESTADO_ARRANCANDO)
        startRoutine(playArranqueDelayed());

    // A wagon ignores its bogies' flags; it derails by the heading test below or by a collision.
    if (!is_wagon && (front->descarrilar || rear->descarrilar)) {
        descarrilar();
        return;
    }

    const fw::Vec3 f = nextPoint(*front);
    const fw::Vec3 r = nextPoint(*rear);
    const float w = std::clamp(wheelsPosPercent, 0.0f, 1.0f);
    gameObject().setPosition(f + (r - f) * w);

    float b = headingBetween(*front, *rear);
    if (last_ang != kNoHeading) {
        // The change the other way round the circle when that is shorter: headings jump from
        // +180 to -180 degrees, and a 20-degree turn across that line is still 20 degrees.
        const float c = std::nearbyint(std::remainder(std::fabs(b - last_ang) * 180 / kPi, 360.0f));
        // From 175 to -175 degrees the raw difference is 350, the remainder -10 and the turn 10.
        // Rounding to whole degrees lets 20.4 pass, while 21 derails.
        if (std::fabs(c) > 20) {
            descarrilar();
            // The pose set below then keeps the last accepted heading for this step.
            b = last_ang;
        }
    }
    // Positive when the front bogie is the higher one.
    const float p = std::atan2(f.y - r.y, std::hypot(f.x - r.x, f.z - r.z));
    // Turned to the heading about the vertical, after 270 degrees about x (the model's -y forward)
    // and then the pitch about x, which make one turn about x.
    gameObject().setRotation(glm::angleAxis(kPi / 2 - b, fw::Vec3(0, 1, 0)) *
                             glm::angleAxis((270 - p * kDegrees) / kDegrees, fw::Vec3(1, 0, 0)));
    last_ang = b;
}

void TrainMovement::updateSpeed(float dt) {
    if (is_wagon) {
        if (TrainMovement* engineCar = locomotive.get()) vel_act = engineCar->vel_act;
        return;
    }
    const TrainWheelsMove& front = *train_del;
    if (front.frenando) {
        estado_tren = ESTADO_FRENANDO;
        // With frenado_velocidad at 1, braking is 5.5 times as strong as speeding up.
        vel_act += walkingSnappyness * dt * -5.5f * front.frenado_velocidad;
        if (vel_act <= 0) {
            vel_act = 0;
            estado_tren = ESTADO_PARADO;
            // A train standing with its brake on comes through here again on every step, so
            // judgeStop must itself guard whatever may happen only once.
            judgeStop();
        }
    } else {
        estado_tren = ESTADO_ARRANCANDO;
        vel_act += walkingSnappyness * dt;
        // The train counts as starting until a step would take it past maxSpeed.
        if (vel_act > maxSpeed) {
            vel_act = maxSpeed;
            estado_tren = ESTADO_CORRIENDO;
        }
    }
}

// Decides what a standstill means: a track of the train's own colour is a success, a halt flagged
// by is_semaf is a wait without a verdict, and the rest are failures. Rocks that rocksBlocked
// gives up on turn a wait into a failure.
void TrainMovement::judgeStop() {
    TrainWheelsMove& front = *train_del;
    if (front.color_via == color) {
        finalizado = true;
        finalizado_ok = true;
        // Colour 0 on a track of colour 0 finishes without a celebration.
        if (front.color_via > 0 && !ha_sonado) {
            setChildActive("flag", true);
            startRoutine(playFireworks());
            if (soundManager) soundManager->playSound("success_clip");
            ha_sonado = true;
        }
        return;
    }
    const bool rocks = rocksBlocked();
    if (front.is_semaf && !rocks) return;  // waiting at a light, a station, a bank or rocks
    finalizado = true;
    finalizado_ok = false;
    if (rocks) {
        WorldUpdater::setErrorCause("NOT_ENOUGH_DYNAMITE_TO_CONTINUE");
    } else if (!front.estacion_equibocada) {
        // Set so that the following steps don't count the same mistake again.
        front.estacion_equibocada = true;
        ++WorldUpdater::num_trenes_equibocados;
        if (WorldUpdater::num_trenes_equibocados > 3) Logros::setLogro(Logros::diferent_stations_4);
        WorldUpdater::setErrorCause("WRONG_DESTINATION");
    }
    ha_sonado = true;
}

bool TrainMovement::rocksBlocked() const {
    // Game time, at the physics step: the real clock read inside a step is the frame's, so the step
    // at which a train gave up waiting would depend on how long the frames take.
    const float now = static_cast<float>(engine().time().time());
    // If time_last_bomb is 30 s, the train goes on waiting up to and including 32 s, even with no
    // dynamite left.
    return train_del->is_rocks && WorldUpdater::num_tnt_restantes == 0 &&
           now - WorldUpdater::time_last_bomb > 2;
}

// The order matters: moving the body carries its child bogies along, and only then are their world
// positions right to copy as the new track points, which UpdateVia must find in place.
void TrainMovement::teleport() {
    fw::GameObject& self = gameObject();
    self.setPosition(jumping_position);
    const fw::Vec3 e = self.eulerAngles();  // each already in [0, 360)
    self.setEulerAngles({e.x, jumping_rotation, e.z});
    jumping = false;
    for (TrainWheelsMove* bogie : {train_del.get(), train_tras.get()}) {
        const fw::Vec3 at = bogie->gameObject().position();
        bogie->nextx = at.x;
        bogie->nexty = at.y;
        bogie->nextz = at.z;
        bogie->result.y = at.y;
    }
    train_del->UpdateVia();
    train_tras->UpdateVia();
    // Otherwise the next step would measure the turn from the heading before the jump, and more
    // than 20 degrees would derail the vehicle.
    last_ang = headingBetween(*train_del, *train_tras);
}

// Clears the speed but not the state: a locomotive whose front bogie isn't braking speeds up again
// from 0 on its next step.
void TrainMovement::stopTrain() {
    vel_act = 0;
}

void TrainMovement::descarrilar() {
    // Colliding vehicles can each call this for both, and a repeat would count the train twice and
    // start the explosion again.
    if (descarrilado == 1) return;
    if (!is_wagon) {
        ++WorldUpdater::num_trenes_descarrilados;
        if (WorldUpdater::num_trenes_descarrilados > 3) Logros::setLogro(Logros::blow_4_trains);
    }
    WorldUpdater::setErrorCause("CRASHED_TRAINS");
    descarrilado = 1;
    tiempo_descarrilado = 0;

    if (fw::MeshRenderer* renderer = getComponent<fw::MeshRenderer>()) {
        renderer->material.setTexture("_MainTex", burn_text);
        if (!burn_text_alpha.empty() && renderer->materialCount() >= 2)
            renderer->materialAt(1)->setTexture("_MainTex", burn_text_alpha);
    }
    for (WheelMovement* wheels : {wheelsRight.get(), wheelsLeft.get()}) {
        if (!wheels) continue;
        wheels->Burn();
        // fixedUpdate stops handing out speeds after a derailment, so the wheels would be left
        // with the last one.
        wheels->linear_speed = 0;
    }
    startRoutine(playExplosionDelayed());

    fw::GameObject& self = gameObject();
    if (fw::Rigidbody* body = getComponent<fw::Rigidbody>()) {
        body->useGravity = true;
        // The model's forward is -y, so the body leaves the rails straight ahead at the speed it
        // had.
        body->setVelocity(self.rotation() * fw::Vec3(0, -1, 0) * vel_act);
        // Kinematic while the controller carried it along the track; from now on a free body.
        body->isKinematic = false;
    }
    setChildActive("explosion", true);
    setChildActive("fum", true);
    setChildActive("Particle System", false);
    setChildActive("explode_plane", true);

    for (fw::GameObject* cowObject : engine().findWithTag("cow")) {
        const fw::Vec3 away = cowObject->position() - self.position();
        const float d = glm::length(away);
        if (d <= 0) continue;  // no direction to throw it in
        if (d < 25 && soundManager) soundManager->playSound("cow");
        // The push points away from the vehicle and falls with the square of the distance: 50 at
        // 10 units, 8 at 25, 2 at 50. Only the sound has a cut-off.
        if (Cow* cow = cowObject->getComponent<Cow>()) cow->blow(away / d * (5000 / (d * d)));
    }

    if (!is_wagon) {
        if (fw::GameObject* mark = self.findChild("burned_floor")) {
            position_explosion = mark->position();
            mark->setActive(true);
        }
    }
    if (NoiseMovement* shake = camera_noise.get()) shake->StartNoise(true);
}

void TrainMovement::onCollisionEnter(const fw::Collision& contact) {
    fw::GameObject& other = contact.gameObject();
    if (other.compareTag("car")) {
        if (CarMovement* car = other.getComponent<CarMovement>()) car->descarrilar();
        descarrilar();
        return;
    }
    TrainMovement* vehicle = nullptr;
    if (other.compareTag("Player")) {
        vehicle = other.getComponent<TrainMovement>();
    } else if (other.compareTag("trainpoint")) {
        // A hit on a bogie counts as a hit on the vehicle that carries it; a vehicle's own bogies
        // lead back to itself and are ignored below.
        if (fw::GameObject* parent = other.parent()) vehicle = parent->getComponent<TrainMovement>();
    }
    if (!vehicle || vehicle == this) return;

    // One train's own vehicles never derail each other while its locomotive is still on the rails.
    const auto followsRunningLocomotive = [](const TrainMovement& v) {
        return v.is_wagon && v.locomotive && v.locomotive->descarrilado == 0;
    };
    // Tested both ways round, since either side may be the wagon. Two locomotives of one colour
    // are not exempt.
    if (vehicle->color == color && (followsRunningLocomotive(*this) || followsRunningLocomotive(*vehicle)))
        return;
    vehicle->descarrilar();
    descarrilar();
}

fw::Routine TrainMovement::playArranqueDelayed() {
    if (engine().sceneName() == "intro_level" && color != 1) co_return;
    stopOwnAudio();
    // The random wait spreads out the sounds of trains that start together.
    co_await fw::waitSeconds(engine().random().range(0.0f, 1.0f));
    if (soundManager) soundManager->playSound(starting_clip);
}

fw::Routine TrainMovement::playExplosionDelayed() {
    // descarrilar starts this for wagons too, but they add no explosion sound of their own.
    if (is_wagon) co_return;
    co_await fw::waitSeconds(engine().random().range(0.0f, 0.2f));
    stopOwnAudio();
    if (engine().sceneName() != "intro_level" && soundManager) soundManager->playSound("explosion");
}

fw::Routine TrainMovement::playCorriendoDelayed() {
    co_return;
}

fw::Routine TrainMovement::playFrenandoDelayed() {
    for (WheelMovement* wheels : {wheelsRight.get(), wheelsLeft.get()})
        if (wheels) wheels->GoSparks();
    if (soundManager) soundManager->playSound("tren_freno");
    // Nothing here waits; co_return is what makes this function a coroutine, as its Routine result
    // needs.
    co_return;
}

fw::Routine TrainMovement::playFireworks() {
    setChildActive("fireworks", true);
    co_await fw::waitSeconds(1);
    if (soundManager) soundManager->playSound("petardos");
}

// A missing child is skipped, so a vehicle may lack some of the effects named here.
void TrainMovement::setChildActive(const char* name, bool active) {
    if (fw::GameObject* child = gameObject().findChild(name)) child->setActive(active);
}

void TrainMovement::stopOwnAudio() {
    if (fw::AudioSourceComponent* source = getComponent<fw::AudioSourceComponent>()) source->stop();
}
