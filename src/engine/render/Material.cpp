/*
 * Looks up a material's properties by name and fills a material from its JSON form. The three
 * getters search without inserting, so asking for an absent name yields a default and leaves the
 * maps unchanged.
 */
#include "engine/render/Material.hpp"

namespace fw {

Color Material::color(std::string_view name) const {
    auto it = colors.find(name);
    return it == colors.end() ? Color{} : it->second;
}

std::string Material::texture(std::string_view name) const {
    auto it = textures.find(name);
    return it == textures.end() ? std::string() : it->second;
}

Vec2 Material::textureOffset(std::string_view name) const {
    auto it = textureOffsets.find(name);
    return it == textureOffsets.end() ? Vec2(0, 0) : it->second;
}

// Merges into the material it is given: a named entry is added or overwritten and the rest stay,
// so a file that sets only "_TintColor" keeps the default "_Color".
void FieldCodec<Material>::read(const Json& value, LoadContext& context, Material& material) {
    for (const auto& [key, member] : value.asObject()) {
        if (key == "colors") {
            for (const auto& [name, color] : member.asObject())
                FieldCodec<Color>::read(color, context, material.colors[name]);
        } else if (key == "textures") {
            for (const auto& [name, path] : member.asObject()) material.textures[name] = path.asString();
        } else if (key == "textureOffset") {
            // Shares its entry with "_MainTex" under "textureOffsets"; if both are given, the one
            // read later wins.
            FieldCodec<Vec2>::read(member, context, material.textureOffsets["_MainTex"]);
        } else if (key == "textureOffsets") {
            for (const auto& [name, offset] : member.asObject())
                FieldCodec<Vec2>::read(offset, context, material.textureOffsets[name]);
        } else {
            member.fail("unknown key '" + key +
                        "' in a material (colors, textures, textureOffset, textureOffsets)");
        }
    }
}

}  // namespace fw
