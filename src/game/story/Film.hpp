#pragma once
// An opening or closing story told with one still picture: the picture fades in, three subtitles
// follow each other over a darkened band, and the picture fades out again, 23 seconds in all. A tap
// (or the back key) ends it at once. Then the chosen level opens, or after a closing story the next
// one.

#include "engine/core/Component.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"

#include <memory>
#include <string>

namespace fw {
class Texture;
}

class Film : public fw::Component {
public:
    std::string background;              // the still picture ("postals/..."); "" shows the logo instead
    std::string frase1, frase2, frase3;  // locale keys of the subtitles
    bool es_final = false;               // a closing story
    fw::Rect rect_image, rect_shadow, rect_logo;
    float time_start = 0;
    bool enviado = false;  // finished already
    std::shared_ptr<const fw::Texture> tex_logo;
    fw::GuiStyle logostyle;

    void start() override;
    void update() override;
    void onGUI() override;
    // Ends the story, once.
    virtual void finalizar();
    // Places the picture, the logo and the subtitles' band on a screen of W x H.
    virtual void layOut(float W, float H);

private:
    std::shared_ptr<const fw::Texture> background_;
    float laidOutWidth_ = 0, laidOutHeight_ = 0;
};
