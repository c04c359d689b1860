#pragma once
// The retained widgets: components that draw themselves through the immediate-mode GUI in every GUI
// pass, so they land in the same draw list and batches as everything else. A widget's box is its
// `rect` (pixels) moved by its object's world position (x, y in pixels, y downwards): children of a
// panel move with the panel, and a move tween on a panel slides it with all it holds. Hiding the
// object hides the widget. Every widget is Fadable: a fade tween sets its opacity.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/gui/Rect.hpp"
#include "engine/tween/Fadable.hpp"

#include <memory>
#include <string>

namespace fw {

class Gui;
class Texture;

class UiWidget : public Component, public Fadable {
public:
    Rect rect;                // pixels, from the object's position
    Color color{1, 1, 1, 1};  // tint of its picture or fill (of its text, for a text widget)

    // Its box in the pixels it is laid out in: the window's, or its canvas's reference screen.
    Rect layoutRect() const;
    // From layout pixels to window pixels (the identity outside a canvas).
    Mat4 layoutMatrix() const;
    // Where it is drawn on the screen now.
    Rect screenRect() const;

    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override { alpha_ = alpha; }

    void onGUI() override;

protected:
    // Draws the widget at `box` (its layout rectangle); the GUI's colour is opaque white at the
    // widget's opacity and its matrix maps layout pixels to the window.
    virtual void draw(Gui& gui, const Rect& box) = 0;
    // `c` at the widget's opacity, for the GUI's colour.
    Color faded(Color c) const { return {c.r, c.g, c.b, c.a * alpha_}; }
    // The picture named `name` from the engine's texture store (null without one, or if missing).
    std::shared_ptr<const Texture> picture(const std::string& name) const;

private:
    float alpha_ = 1;
};

}  // namespace fw
