#pragma once
// A sound a locomotive sets off as it passes (a bell by the line, a tunnel's roar): on a trigger
// volume with its own AudioSource, which it plays when a locomotive comes in. Wagons pass in
// silence, so a train rings it once.

#include "engine/core/Component.hpp"

class PlayAudioOnTrain : public fw::Component {
public:
    void onTriggerEnter(fw::Collider& other) override;
};
