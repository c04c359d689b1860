#pragma once
// A level crossing. A tap closes an open crossing for five seconds of physics time and holds the
// cars on its road pieces (`tramo1` to `tramo3`: objects whose child road piece it controls); a tap
// on a closed one is refused. Taps are accepted at any time, so a crossing closed before the start
// stays closed until the level has run for five seconds. The arms are the children
// "dummy_01/barrier" and "dummy_02/barrier", each with an Animation of "barrier_down" and
// "barrier_up".

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class HighlightPlane;

class Barrier : public fw::Component {
public:
    bool BARRIER_OPEN = false;  // the value of `estado` meaning open
    bool BARRIER_CLOSED = true;
    fw::Ref<fw::GameObject> tramo1, tramo2, tramo3;  // designer; any may be absent
    bool estado = BARRIER_OPEN;
    float time_remaining = 0;  // seconds of closing left
    fw::Ref<HighlightPlane> high;

    void start() override;
    void fixedUpdate() override;
    void onTapReleased() override;
    virtual void DoOnMouseUp();
    virtual void changeBarrier();
    // Sets the two posts along the road on either side of the railway that crosses it.
    virtual void placePosts();

    static constexpr float ROAD_BLOCK_HALF = 5;       // the road block's half length and width
    static constexpr float POST_FROM_RAILWAY = 4.5f;  // along the road, from the railway's middle

private:
    void setFrenando(bool fr);
    void playArms(const char* clip);
};
