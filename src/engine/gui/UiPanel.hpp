#pragma once
// A panel: a picture stretched over its box, or its colour as a plain fill when it has no picture.
// The settings panel and the maker's panels are panels with widgets as children.

#include "engine/gui/UiWidget.hpp"

namespace fw {

class UiPanel : public UiWidget {
public:
    std::string background;  // picture name; "" = a plain fill of `color`

protected:
    void draw(Gui& gui, const Rect& box) override;
};

}  // namespace fw
