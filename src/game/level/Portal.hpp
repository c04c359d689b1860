#pragma once
// A teleport. A train vehicle (tagged "Player") entering its trigger jumps to the linked portal:
// 4.05788 above it, heading the partner's heading plus 90 degrees, with the sound "teleport" from
// this portal's own PlayerSoundManager. A portal with no partner ignores trains; the train itself
// ignores a jump while it is jumping or within a second of its last one.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class PlayerSoundManager;

class Portal : public fw::Component {
public:
    static constexpr float kLift = 4.05788f;  // units above the partner

    fw::Ref<Portal> remote_portal;  // designer
    fw::Ref<PlayerSoundManager> soundManager;

    void start() override;
    void update() override {}
    void onTriggerEnter(fw::Collider& other) override;
};
