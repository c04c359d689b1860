#pragma once
// Plays the named keyframed clips of an object (a switch's "1direccio1", a lever's "lever_01"). A clip
// runs on game time, so it stands still while the game is paused; a clip that does not loop stops
// at its last frame and no longer counts as playing.

#include "engine/core/Component.hpp"
#include "engine/render/AnimationClip.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string playOnStart;  // a clip to play at the first frame, if any

    // Starts a clip from its beginning, or from where setNormalizedTime put it (another clip playing
    // stops). False if there is no such clip.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const { return playing_ && playing_->name == name; }
    // Seconds into the clip that is playing (0 when none is).
    float time() const { return playing_ ? time_ : 0.0f; }
    // The clip's length in seconds, 0 for a clip it does not have.
    float length(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;
    // Puts a clip at a fraction (0..1) of its length: at once if it is playing, else where it starts
    // the next time it is played (so that herds of one model do not move in step). False if there
    // is no such clip.
    bool setNormalizedTime(std::string_view name, float fraction);

    void start() override;
    void update() override;

private:
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
    std::map<std::string, float, std::less<>> startAt_;  // seconds into a clip not yet played
};

}  // namespace fw
