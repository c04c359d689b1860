#pragma once
// A traffic light on the track. A tap turns a green light red for five seconds of physics time and
// holds the trains on its track pieces (`tramo1`, `tramo2`: objects whose child straight it
// controls); a tap on a red light is refused. The light accepts taps at any time, on itself or on
// one of its straights; its tap area (SemaforoClicker, the parent object) guards its own.
//
// The object is the child "Traffic_light_01" of the tap area. With a flare ("Traffic_light_01/
// light_flare" under the parent) the face is the light's own texture and the flare moves up 2.4 and
// turns red; without one the light's Animation plays "idle" for red and "idle0" for green.

#include "engine/core/Ref.hpp"
#include "game/track/SemaforoBase.hpp"

#include <string>

class HighlightPlane;

class Semaforo : public SemaforoBase {
public:
    bool SEMAFORO_VERDE = false;             // the value of `estado` meaning green
    bool SEMAFORO_ROJO = true;               // ... and red
    fw::Ref<fw::GameObject> tramo1, tramo2;  // designer; either may be absent
    std::string textRojo, textGreen;         // designer: the face's texture for red and green
    bool estado = SEMAFORO_VERDE;
    float time_remaining = 0;   // seconds of red left
    float light_start_pos = 0;  // world height of the flare while green
    fw::Ref<fw::GameObject> light_flare;
    fw::Ref<HighlightPlane> high;

    void start() override;
    void fixedUpdate() override;
    void onTapReleased() override;
    void changeSemaforo() override;

private:
    void setFrenando(bool fr);
    void showFace(bool red);
};
