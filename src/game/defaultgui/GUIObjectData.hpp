#pragma once
// One item of an array element: what it shows instead of the element's own picture and text (an
// empty one keeps the element's).

#include <memory>
#include <string>

namespace fw {
class Texture;
}

struct GUIObjectData {
    bool visible = true;
    bool enabled = true;
    std::string tex;          // picture name; "" = the element's
    std::string tex_pressed;  // picture name; "" = the element's
    std::string text;         // "" = the element's

    // Resolved from the names when the screen is laid out.
    std::shared_ptr<const fw::Texture> texture, texture_pressed;
};
