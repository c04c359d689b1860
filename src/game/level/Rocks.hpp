#pragma once
// A rock fall over up to three straights (its descendants tagged "via", under a child named
// "Railway_rocks", which is what tells a train standing there that it waits at rocks). Trains stop in
// front of it. A tap, at any time, lights a stick of the level's dynamite; the rocks blow up one
// second of game time later and the track is free. Lighting dynamite is not a counted tap. A rock
// fall greys out once the level has no dynamite left, and a tap on it, or on one already lit, is
// refused.
//
// Children: "dynamite_01" (the lit stick), "explosion", "explode_plane", "rocks" (whose Animation
// plays the collapse "Take 001") and "hilight_plane"; an AudioSource on the object plays the fuse
// and the blast.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/TutorialFlecha.hpp"

#include <memory>
#include <vector>

namespace fw {
class AudioClip;
}
class HighlightPlane;
class Railway_1x1;

class Rocks : public fw::Component, public TutorialFlecha {
public:
    static constexpr float kFuseSeconds = 1;  // game seconds

    fw::Ref<fw::GameObject> dyn, exp, exp_pl, rocks;
    fw::Ref<HighlightPlane> high;
    std::vector<fw::Ref<Railway_1x1>> vias;
    bool explotado = false;           // dynamite lit
    bool explotado_del_todo = false;  // blown up
    bool deshabilitado = false;       // greyed out: no dynamite left
    float time_remaining = 0;         // seconds of fuse left
    // "Audio/Dinamita/Dinamita explosion" and "Audio/Dinamita/Dinamita mecha", loaded once.
    static inline std::shared_ptr<const fw::AudioClip> dinamita_exp_clip, mecha_clip;

    void start() override;
    void onGUI() override;
    void onTapReleased() override;
    virtual void DoOnMouseUp();
    virtual void kaboom();
    virtual void setFrenando(bool fr);
    void fixedUpdate() override;  // the fuse
    void update() override;       // the greying out

private:
    void playClip(const std::shared_ptr<const fw::AudioClip>& clip, float volume);
};
