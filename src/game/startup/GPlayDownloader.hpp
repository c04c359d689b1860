#pragma once
// A start-up picture screen: one full-width picture, shown while the menu scene loads behind it. On
// Android the back key leaves the game from here.

#include "engine/core/Component.hpp"
#include "engine/gui/Rect.hpp"

#include <memory>
#include <string>

namespace fw {
class Texture;
}

class GPlayDownloader : public fw::Component {
public:
    std::string pantalla_texture = "Textures/welcome";  // the picture
    fw::Rect screen_rect;
    bool android = false;  // the platform is Android (never on this desktop build)

    void start() override;
    void onGUI() override;

private:
    std::shared_ptr<const fw::Texture> picture_;
};
