#pragma once
// A widget the player can act on: by pointer, or by keys through the focus (UiFocus). A focused
// selectable is drawn on a highlight frame; one that is not interactable is drawn dimmed and ignores
// both pointer and keys.

#include "engine/core/Ref.hpp"
#include "engine/gui/UiWidget.hpp"

namespace fw {

class UiFocus;

class UiSelectable : public UiWidget {
public:
    bool interactable = true;
    Color focusColor{1.0f, 0.82f, 0.25f, 0.9f};  // the highlight frame

    bool focused() const;
    // What the confirm key does to it (a button clicks, a drop-down list opens or closes).
    virtual void activate() = 0;

    void start() override;

protected:
    // The focus frame, when focused; call before drawing the widget itself.
    void drawFocus(Gui& gui, const Rect& box) const;

private:
    Ref<UiFocus> focus_;
};

}  // namespace fw
