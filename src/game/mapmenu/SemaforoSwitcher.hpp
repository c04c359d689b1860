#pragma once
// A map station's traffic light: its face shows the red or the green picture, and the glow takes
// the colour and moves to the lit lamp's height.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <string>

class SemaforoSwitcher : public fw::Component {
public:
    std::string semaforoRojo;   // picture name
    std::string semaforoVerde;  // picture name
    fw::Ref<fw::MeshRenderer> semaforo;
    fw::Ref<fw::MeshRenderer> light_flare;
    float light_start_pos = 0;  // world height of the glow as placed in the scene

    // Taken when the light wakes, before its station turns it red or green.
    void awake() override;
    void setSemaforoColor(const std::string& tex, fw::Color colour, float posy);
    void setRojo() { setSemaforoColor(semaforoRojo, {1, 0, 0, 1}, 6.4f); }
    void setVerde() { setSemaforoColor(semaforoVerde, {0, 1, 0, 1}, 8.8f); }
};
