#pragma once
// A passenger station over up to three straights (its children tagged "via"). A locomotive that
// enters its trigger is held there, whatever its colour; while it stands, the passengers of its
// colour board one every 2 s of game time, the queue moving up a place after each; a tap (at any
// time) lets it go, counted, whether or not everyone has boarded. A tap with no locomotive inside
// is refused.
//
// The queue is laid out from the station's position and heading: colour k waits in lane 2k - 5
// (-3, -1, 1, 3) across the track, the first passenger 4 units along it, the next ones 1.5 units
// further back each.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/TutorialFlecha.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class HighlightPlane;
class Railway_1x1;
class TrainMovement;

class TrainstationPickup : public fw::Component, public TutorialFlecha {
public:
    static constexpr float kBoardingSeconds = 2;  // game seconds between two boardings

    std::vector<std::string> PassengerPrefabs;  // designer: passenger template of colour k at k - 1
    std::vector<std::int32_t> num_passengers;   // designer: waiting per colour; at most 4 x 3
    std::vector<fw::Ref<Railway_1x1>> vias;
    fw::Ref<TrainMovement> train;  // the locomotive inside
    fw::Ref<HighlightPlane> high;
    std::array<std::array<fw::Ref<fw::GameObject>, 3>, 4> passenger_queue;  // by colour - 1, place
    std::array<std::int32_t, 4> num_passengers_earned{};
    float time_last_passenger = 0;  // game seconds

    void start() override;
    void onGUI() override;
    void fixedUpdate() override;  // the boarding
    virtual void stopFlecha();
    void onTriggerEnter(fw::Collider& other) override;
    void onTriggerExit(fw::Collider& other) override;
    void onTapReleased() override;
    virtual void DoOnMouseUp();
    virtual void setFrenando(bool fr);
};
