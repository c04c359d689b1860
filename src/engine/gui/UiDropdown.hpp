#pragma once
// A drop-down list: a button showing the chosen option; pressed, it opens the list of options below
// itself in the GUI's modal window (a press on an option chooses it, anywhere else closes the list).
// A change of choice calls the value handlers with the new position. The caption can be shown by a
// text widget elsewhere (`captionText`), which the list keeps up to date.

#include "engine/core/Ref.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/UiSelectable.hpp"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class GameObject;

class UiDropdown : public UiSelectable {
public:
    std::vector<std::string> options;
    int value = 0;           // position of the chosen option
    std::string background;  // picture of the closed list; "" = a plain fill
    std::string font;
    float fontSize = 0;
    Color textColor{1, 1, 1, 1};
    Color listColor{0.12f, 0.14f, 0.2f, 0.95f};  // behind the options of the open list
    Ref<GameObject> captionText;                 // an object with a UiText showing the caption, or none
    std::string arrow;  // picture at the box's right end that says a list opens here; "" = none

    // Where `arrow` is drawn in a box: a square of 0.7 of its height, 0.15 of it from the right end.
    static Rect arrowRect(const Rect& box);

    void addValueHandler(std::function<void(int)> handler) { handlers_.push_back(std::move(handler)); }
    // Chooses `position` (clamped to the options); the handlers hear of it if it changed.
    void setValue(int position);
    void setValueWithoutNotify(int position);
    void setOptions(std::vector<std::string> newOptions);
    // The chosen option's text, "" when there are none.
    std::string caption() const;
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open && interactable; }
    void activate() override { setOpen(!open_); }

    // The box of option `i` of the open list, in screen pixels.
    Rect optionRect(int i) const;

protected:
    void draw(Gui& gui, const Rect& box) override;

private:
    int clamp(int position) const;
    void showCaption();

    std::vector<std::function<void(int)>> handlers_;
    bool open_ = false;
};

}  // namespace fw
