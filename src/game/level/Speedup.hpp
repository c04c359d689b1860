#pragma once
// A speed-up pad. While a locomotive or wagon is inside its trigger it is armed; a tap then (at any
// time) counts and makes its straights push: their brake flag on with the pad's negative strength,
// which the trains take as an acceleration. A bogie takes a piece's values as it enters it, so the
// push reaches the bogies that enter the pad's straights after the tap; it stops when a train
// vehicle leaves the pad.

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
};
