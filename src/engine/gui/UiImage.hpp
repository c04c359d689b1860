#pragma once
// An image: a picture over its box, stretched or (with `preserveAspect`) fitted inside it. The
// picture is named in the scene file, or set in code (an on/off icon, a downloaded banner).

#include "engine/gui/UiWidget.hpp"

namespace fw {

class UiImage : public UiWidget {
public:
    std::string texture;  // picture name, read when no picture was set in code
    bool preserveAspect = false;

    void setTexture(std::shared_ptr<const Texture> picture) { set_ = std::move(picture); }
    // The picture shown (null: nothing is drawn).
    std::shared_ptr<const Texture> shownTexture() const;

protected:
    void draw(Gui& gui, const Rect& box) override;

private:
    std::shared_ptr<const Texture> set_;
};

}  // namespace fw
