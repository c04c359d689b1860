#pragma once
// A speed-up pad. While a locomotive or wagon is on it, it is armed; a tap then (at any time) counts
// and makes its straights push: their brake flag on with the pad's negative strength, which the
// trains take as an acceleration. The push reaches the front bogie already on one of the straights
// at once and every bogie that enters them after the tap; it stops when a train vehicle leaves the
// pad.
//
// "On it" is the trigger's word once the physics has stepped, and before that (before the start,
// in the frame a tap starts the level) the boxes of the trains standing there: a train that starts
// on a pad can be tapped from the first frame, as the player sees it.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

class HighlightPlane;
class Railway_1x1;

class Speedup : public fw::Component {
public:
    std::vector<fw::Ref<Railway_1x1>> vias;  // designer: the pad's straights
    float speed = -100;                      // brake strength the straights hand out while pushing
    fw::Ref<HighlightPlane> high;            // designer
    bool hay_train = false;

    void start() override;
    void update() override {}
    void onTriggerEnter(fw::Collider& other) override;
    void onTriggerExit(fw::Collider& other) override;
    void onTapReleased() override;
    virtual void DoOnMouseUp();
    virtual void setAceleracion(bool fr);
    // Whether the box of a locomotive or wagon overlaps the pad's trigger now, found from where the
    // vehicles stand rather than from the physics step's trigger events.
    virtual bool trainStandsOn() const;
};
