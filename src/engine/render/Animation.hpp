#pragma once
// Plays the named keyframed clips of an object (a switch's "1direccio1", a lever's "lever_01"). A clip
// runs on game time, so it stands still while the game is paused; a clip that does not loop stops
// at its last frame and no longer counts as playing.

#include "engine/core/Component.hpp"
#include "engine/render/AnimationClip.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string playOnStart;  // a clip to play at the first frame, if any

    // Starts a clip from its beginning (another clip playing stops). False if there is no such clip.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const { return playing_ && playing_->name == name; }
    // The clip's length in seconds, 0 for a clip it does not have.
    float length(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;

    void start() override;
    void update() override;

private:
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
};

}  // namespace fw
