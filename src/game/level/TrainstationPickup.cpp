#include "game/level/TrainstationPickup.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/tween/TweenPlayer.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/SoundManager.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/TrainMovement.hpp"

#include <cmath>

namespace {

constexpr std::size_t kColours = 4, kPlaces = 3;

// The locomotive whose collider this is, or nullptr for a wagon or anything not tagged "Player".
TrainMovement* locomotiveOf(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return nullptr;
    TrainMovement* train = other.gameObject().getComponent<TrainMovement>();
    return train && !train->is_wagon ? train : nullptr;
}

}  // namespace

void TrainstationPickup::start() {
    const float now = static_cast<float>(engine().time().time());
    if (showFlecha) {
        prepareFlecha(engine());
        start_time = now;
    }
    // The boarding clock starts with the station, not with a train's arrival: a train that stops
    // later than 2 s after this gets its first passenger at once.
    time_last_passenger = now;

    for (const auto& child : gameObject().children()) {
        if (child->compareTag("via") && vias.size() < 3)
            if (Railway_1x1* via = child->getComponent<Railway_1x1>()) vias.emplace_back(via);
        if (child->name() == "hilight_plane") high = child->getComponent<HighlightPlane>();
    }
    if (high) high->setDisabled();
    for (const fw::Ref<Railway_1x1>& via : vias) {
        via->setSemaforo(nullptr);
        via->setFrenando(false);
    }
    train = nullptr;

    const fw::Vec3 s = gameObject().position();
    const float yawDegrees = gameObject().heading();
    const float yaw = yawDegrees * 0.017453292f;
    const fw::Quat rotation = fw::quatFromEuler({-90, yawDegrees, 0});
    // Bounded by the designer's list and by the 4 x 3 queue; entries beyond either place nobody.
    for (std::size_t i = 0; i < num_passengers.size() && i < kColours; ++i) {
        for (std::size_t j = 0; j < kPlaces && static_cast<std::int32_t>(j) < num_passengers[i]; ++j) {
            if (i >= PassengerPrefabs.size()) break;
            // For a station at x 10, z 20 with heading 0, colour index 0 and place 1 give v = -3
            // and B = 2.5, so the passenger stands at x 7, z 22.5.
            const float v = 2.0f * static_cast<float>(i) - 3;
            const float B = 4 - 1.5f * static_cast<float>(j);
            const fw::Vec3 at{s.x + v * std::cos(yaw) + B * std::sin(yaw), 1.602107f,
                              s.z + B * std::cos(yaw) + v * std::sin(yaw)};
            passenger_queue[i][j] = engine().instantiate(PassengerPrefabs[i], at, rotation);
        }
    }
}

void TrainstationPickup::onTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // A wagon lights the plane below but neither becomes train nor sets the brake.
    if (TrainMovement* locomotive = locomotiveOf(other)) {
        train = locomotive;
        setFrenando(true);
    }
    if (high) high->setEnabled();
}

void TrainstationPickup::onTriggerExit(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Only the held train's leaving lets the station go: a train that came in while the one before
    // was still leaving is the one held now, and stays held.
    const TrainMovement* locomotive = locomotiveOf(other);
    if (locomotive && (!train || train.get() == locomotive)) {
        train = nullptr;
        setFrenando(false);
    }
    if (high) high->setDisabled();
}

void TrainstationPickup::fixedUpdate() {
    // Boarding is looked at in physics steps, with the step's game time: looked at once a rendered
    // frame, a passenger would board later on a slower machine, and a tap close before that would
    // leave them behind there and not here.
    if (!train || train->vel_act != 0) return;
    const int i = WorldUpdater::colorIndex(train->color);
    if (i < 0 || static_cast<std::size_t>(i) >= num_passengers.size()) return;
    const auto k = static_cast<std::size_t>(i);
    const std::int32_t waiting = std::min<std::int32_t>(num_passengers[k], kPlaces);
    if (num_passengers_earned[k] >= waiting) return;
    const float now = static_cast<float>(engine().time().time());
    if (now - time_last_passenger < kBoardingSeconds) return;

    SoundManager::playSound(engine(), "passenger_up");
    const auto boarding = static_cast<std::size_t>(num_passengers_earned[k]);
    if (fw::GameObject* passenger = passenger_queue[k][boarding].get()) passenger->setActive(false);
    ++num_passengers_earned[k];
    // The rest move up a place: 1.5 back along their own y, which their tilt lays along the queue.
    for (std::size_t j = boarding + 1; j < kPlaces; ++j)
        if (fw::GameObject* passenger = passenger_queue[k][j].get()) {
            fw::Tween move;
            move.duration = 1;
            fw::TweenPlayer::of(*passenger)
                .moveTo(passenger->position() + passenger->transformDirection({0, -1.5f, 0}), move);
        }
    ++WorldUpdater::passengers_earned[k];
    time_last_passenger = now;

    if (num_passengers_earned[k] >= waiting) {
        if (showFlecha) {
            showing_flecha = true;
            started = false;  // placed again and its text opened again, for each emptying
        }
        SoundManager::playSound(engine(), "passenger_full");
        if (high) high->blink();
    }
}

void TrainstationPickup::onGUI() {
    // No delay, and also while the game is paused: the player is to tap now.
    if (!showFlecha || !showing_flecha) return;
    passFlecha(engine(), gameObject().position(), 1.4f, "TUTORIAL_STATION");
}

void TrainstationPickup::stopFlecha() {
    showing_flecha = false;
    WorldUpdater::destroyTutorial();
}

void TrainstationPickup::onTapReleased() {
    DoOnMouseUp();
}

void TrainstationPickup::DoOnMouseUp() {
    // train stays set after a release until the locomotive leaves the trigger; boarding pauses by
    // itself once its speed is no longer 0.
    if (!train) {
        if (high) high->setError();
        return;
    }
    ++WorldUpdater::num_clicks;
    setFrenando(false);
    if (high) high->setClick();
    stopFlecha();
}

void TrainstationPickup::setFrenando(bool fr) {
    for (const fw::Ref<Railway_1x1>& via : vias)
        if (via) via->setFrenando(fr);
}
