#pragma once
// A warning whistle when two trains are about to meet: on a trigger volume reaching out ahead of a
// train (or over a stretch of track), it whistles once, from where it is, each time another train's
// "TrainAudios" volume comes into it.

#include "engine/core/Component.hpp"

#include <memory>

namespace fw {
class AudioClip;
}

class InminentCollision : public fw::Component {
public:
    std::shared_ptr<const fw::AudioClip> ding_clip;  // "Audio/pito", loaded at start

    void start() override;
    void onTriggerEnter(fw::Collider& other) override;
};
