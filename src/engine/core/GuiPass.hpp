#pragma once
// What the frame loop tells the GUI during its GUI pass: the pass begins, each component's onGUI
// begins and ends (so that the GUI knows whose controls it is recording and at what depth), and the
// pass ends (the modal window is drawn, the draw list is complete). The GUI in engine/gui implements
// it; core only calls it, so core never links the GUI.

namespace fw {

class Component;

class GuiPass {
public:
    virtual ~GuiPass() = default;
    virtual void beginGuiPass() = 0;
    virtual void beginComponentGui(Component& component) = 0;
    virtual void endComponentGui(Component& component) = 0;
    virtual void endGuiPass() = 0;
};

}  // namespace fw
