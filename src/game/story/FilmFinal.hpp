#pragma once
// A story told on a postcard: the card spins and shrinks into place, the cast slides in from both
// sides, and one or two speech bubbles speak; then everything fades. A tap ends it at once.

#include "engine/core/Component.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class Gui;
class Texture;
}  // namespace fw

class FilmFinal : public fw::Component {
public:
    using TexturePtr = std::shared_ptr<const fw::Texture>;

    std::string background;                             // the postcard picture
    std::vector<std::string> personajes;                // pictures of the cut-outs 1 to 6; "" leaves a gap
    std::string texto1, texto2;                         // locale keys of the bubbles
    float bocadillo_pos = 0.2f, bocadillo2_pos = 0.2f;  // left edge of each bubble, in screen widths
    bool alternar_personajes = false;  // a second bubble after the cast leaves and comes back
    bool es_final = false;
    int text_time = 4;  // seconds a bubble stays fully shown

    fw::Rect rect_image;
    float time_start = 0;
    bool enviado = false;
    TexturePtr bocadillo_tex, bocadillo2_tex;
    fw::Rect bocadillo_rect, bocadillo2_rect;
    std::array<fw::Rect, 6> pers_rect;
    float min_angle = 0, max_angle = 0;  // radians
    float angle = 0, alpha = 0, scale = 3;
    float personatjes_pos = 0;
    static inline fw::TextAnchor default_anchor = fw::TextAnchor::MiddleCenter;

    void start() override;
    void update() override;
    void onGUI() override;
    virtual void finalizar();
    virtual void updatePostal(float val);
    virtual void updatePersonatjes(float val);
    virtual void postalAnimComplete();
    // Places the postcard, the cast and the bubbles on a screen of W x H.
    virtual void layOut(float W, float H);
    // Black text with a soft grey shadow, for the bubbles.
    static void showLabel(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                          std::string_view text);

private:
    TexturePtr background_;
    std::array<TexturePtr, 6> cast_;
    float laidOutWidth_ = 0, laidOutHeight_ = 0;
};
