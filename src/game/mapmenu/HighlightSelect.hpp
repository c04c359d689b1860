/*
 * Holds one colour per station state and writes the chosen one to the material of a single
 * renderer.
 */
#pragma once
// The glow under a map station, tinted by the station's state.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/MeshRenderer.hpp"

class HighlightSelect : public fw::Component {
public:
    fw::Color locked_color{0.2f, 0.2f, 0.2f, 0.7f};
    fw::Color active_color{0.96f, 0.35f, 0, 0.85f};
    fw::Color complete_color{0.96f, 0.35f, 0, 0.85f};
    fw::Ref<fw::MeshRenderer> obj;

    // Gives the glow a colour from the outset; `LevelStation::start` sets the one that fits the
    // level.
    void awake() override { setActive(); }
    void setLocked() { tint(locked_color); }
    void setActive() { tint(active_color); }
    void setComplete() { tint(complete_color); }

private:
    void tint(fw::Color c) {
        // Without a renderer the state calls have no effect.
        if (obj) obj->material.setColor("_TintColor", c);
    }
};
