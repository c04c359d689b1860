#pragma once
// An engine with a GUI on the headless clock, and a component whose onGUI runs a test's drawing code.

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class GuiDrawer : public fw::Component {
public:
    std::function<void(fw::Gui&)> draw;
    void onGUI() override {
        if (draw) draw(*engine().gui());
    }
};

class GuiFixture : public ::testing::Test {
protected:
    // `text` measures the labels; without one they are recorded unmeasured.
    explicit GuiFixture(fw::TextEngine* text = nullptr) : gui(engine, text) {}

    fw::Engine engine;
    fw::Gui gui;

    // A new object whose onGUI calls `draw`, at GUI depth `depth`.
    GuiDrawer& drawer(std::function<void(fw::Gui&)> draw, int depth = 0, const std::string& name = "drawer") {
        auto& d = engine.createObject(name).addComponent<GuiDrawer>();
        d.draw = std::move(draw);
        d.setGuiDepth(depth);
        return d;
    }
    void frame() { engine.frame(1.0 / 60); }
    void press(fw::Vec2 at) {
        engine.input().pointerPressed(at);
        frame();
    }
    void release(fw::Vec2 at) {
        engine.input().pointerMoved(at);
        engine.input().pointerReleased(at);
        frame();
    }
    // Items of the last pass of one kind.
    std::vector<fw::GuiDrawItem> items(fw::GuiItemKind kind) const {
        std::vector<fw::GuiDrawItem> found;
        for (const fw::GuiDrawItem& item : gui.drawList().items)
            if (item.kind == kind) found.push_back(item);
        return found;
    }
};
