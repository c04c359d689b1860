#pragma once
// A button with click handlers: a press released over it (or the confirm key while it has the focus)
// calls them in the order they were added.
//
//     backSettings->getComponent<fw::UiButton>()->addClickHandler([this] { closeSettings(); });

#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/UiSelectable.hpp"

#include <functional>
#include <vector>

namespace fw {

class UiButton : public UiSelectable {
public:
    std::string background;         // picture name stretched over the box; "" = none
    std::string pressedBackground;  // while held; "" = the normal one
    std::string text;
    std::string font;
    float fontSize = 0;
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void addClickHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void clearClickHandlers() { handlers_.clear(); }
    // Calls the handlers, as a click does.
    void click();
    void activate() override { click(); }

protected:
    void draw(Gui& gui, const Rect& box) override;

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace fw
