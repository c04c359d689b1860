#pragma once
// How a surface looks: named colour properties ("_Color" is the main colour, "_TintColor" the tint
// of feedback planes), named textures by resource path ("_MainTex"), and each texture's offset (how
// far it is scrolled, in texture units).
// The game reads and writes the properties by name; the renderer draws with them.

#include "engine/core/Math.hpp"
#include "engine/scene/FieldCodec.hpp"

#include <map>
#include <string>
#include <string_view>

namespace fw {

struct Material {
    std::map<std::string, Color, std::less<>> colors{{"_Color", Color{}}};
    std::map<std::string, std::string, std::less<>> textures;
    std::map<std::string, Vec2, std::less<>> textureOffsets;  // by texture name; absent is (0, 0)

    bool hasColor(std::string_view name) const { return colors.find(name) != colors.end(); }
    // White for a property it does not have.
    Color color(std::string_view name = "_Color") const;
    void setColor(std::string_view name, Color value) { colors[std::string(name)] = value; }
    // "" for a texture it does not have.
    std::string texture(std::string_view name = "_MainTex") const;
    void setTexture(std::string_view name, std::string path) {
        textures[std::string(name)] = std::move(path);
    }
    bool hasTexture(std::string_view name) const { return textures.find(name) != textures.end(); }
    Vec2 textureOffset(std::string_view name = "_MainTex") const;
    void setTextureOffset(std::string_view name, Vec2 offset) { textureOffsets[std::string(name)] = offset; }
};

// In files: {"colors": {"_Color": "#808080", "_TintColor": [1, 0.5, 0, 0.8]},
//            "textures": {"_MainTex": "Textures/rail", "_Detail": "Textures/dirt"},
//            "textureOffset": [0, 0.5], "textureOffsets": {"_Detail": [0.25, 0]}}
// ("textureOffset" is the main texture's).
template <>
struct FieldCodec<Material> {
    static void read(const Json& value, LoadContext& context, Material& material);
};

}  // namespace fw
