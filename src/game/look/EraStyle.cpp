/*
 * Maps eras to palettes and names, and finds an era from a world index, a name or the current
 * scene. The palettes are constants that palette hands out by reference, so callers share them
 * without copying. Industrial is the fallback wherever a switch or the scene search finds no
 * match, while fromName reports failure to its caller instead.
 */
#include "game/look/EraStyle.hpp"

#include "engine/core/Engine.hpp"
#include "game/look/EraSource.hpp"

namespace {

// Unpacks 0xRRGGBB into opaque 0..1 channels: 0x7d8f52 gives 125/255, 143/255 and 82/255.
constexpr fw::Color rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, 1};
}

// Filled by position in the order Palette declares its fields: 27 colours, then sunIntensity. The
// eleventh, 0xa4533b, is therefore wall. Colours share one type, so reordering the fields without
// all four tables would still compile and paint the wrong parts.
const Palette kIndustrial{
    rgb(0x7d8f52), rgb(0x5f7040), rgb(0x6e5440), rgb(0x4d3a2c), rgb(0x4f7f95), rgb(0x8a8580), rgb(0x4a3526),
    rgb(0x9aa0a8), rgb(0x55575c), rgb(0xe8e2d0), rgb(0xa4533b), rgb(0xd9c9a8), rgb(0x4d5560), rgb(0x7a5a3c),
    rgb(0x9b968c), rgb(0x3d4248), rgb(0x26282c), rgb(0x9fb8c8), rgb(0xd8a03a), rgb(0xffe7a6), rgb(0x5d7a3a),
    rgb(0x44602c), rgb(0x5a4030), rgb(0xb4c3cc), rgb(0xffe2bd), rgb(0x8c98a8), rgb(0x544a40), 0.85f};

const Palette kFarWest{
    rgb(0xd0a878), rgb(0xc49a5c), rgb(0xa8643c), rgb(0x7a4428), rgb(0x4c93a8), rgb(0xb89a74), rgb(0x6e4a2c),
    rgb(0x8c8c90), rgb(0x9c7a56), rgb(0xf0e0c0), rgb(0xc8935c), rgb(0xf2ddb0), rgb(0x8a4a2e), rgb(0x9a6a40),
    rgb(0xc0704a), rgb(0x4a4038), rgb(0x2e241c), rgb(0x9fc4d0), rgb(0xe0b040), rgb(0xfff0b0), rgb(0x6f9a4a),
    rgb(0x4f7a38), rgb(0x6a4a2c), rgb(0x9fd0ec), rgb(0xfff0d0), rgb(0x9ab4cc), rgb(0x8a6a48), 0.9f};

const Palette kModern{
    rgb(0x6fae4e), rgb(0x55903c), rgb(0x7a5c40), rgb(0x56402c), rgb(0x3f8fc0), rgb(0xa8a49c), rgb(0x6a6460),
    rgb(0xb8bcc2), rgb(0x4a4c52), rgb(0xf4f4f0), rgb(0xeae4d8), rgb(0x8c98a4), rgb(0xb5493a), rgb(0x9a7650),
    rgb(0xb4b0a8), rgb(0x5c646e), rgb(0x2a2e34), rgb(0x7fb6dc), rgb(0xf0a020), rgb(0xfff4c0), rgb(0x3f8c3a),
    rgb(0x2e6e2c), rgb(0x6a4c34), rgb(0x8ccaf4), rgb(0xfff6e4), rgb(0x94b8dc), rgb(0x5e5a44), 0.85f};

const Palette kFuture{
    rgb(0x8cc4b4), rgb(0x6aa898), rgb(0x5c6e80), rgb(0x3c4858), rgb(0x40c8e0), rgb(0x9ea8b4), rgb(0x4c5666),
    rgb(0xd8e0ea), rgb(0x3a4050), rgb(0x60f0ff), rgb(0xe8eef4), rgb(0x40d8e8), rgb(0x5a6478), rgb(0x8894a4),
    rgb(0xb0bac8), rgb(0x707c8c), rgb(0x22283a), rgb(0x3a5a80), rgb(0xe040a0), rgb(0xa0f8ff), rgb(0x58b090),
    rgb(0x3c8c74), rgb(0x6c7484), rgb(0xb8b0e0), rgb(0xf4e8ff), rgb(0xa8a8d8), rgb(0x4c5060), 0.8f};

}  // namespace

const Palette& EraStyle::palette(Era era) {
    switch (era) {
        case Era::FarWest:
            return kFarWest;
        case Era::Modern:
            return kModern;
        case Era::Future:
            return kFuture;
        default:
            return kIndustrial;
    }
}

Era EraStyle::ofWorld(int world) {
    switch (world) {
        case 1:
        case 5:
            return Era::FarWest;
        case 2:
        case 6:
            return Era::Modern;
        case 3:
            return Era::Future;
        // Takes worlds 0 and 4, and also negative indices and those above 6.
        default:
            return Era::Industrial;
    }
}

// Compares with name() so that the spellings live in one place; the match is exact, case included.
// On failure `into` is left untouched, which ModelLook::style relies on for its fallback. A new
// era has to be added to this list as well as to the switches.
bool EraStyle::fromName(std::string_view name, Era& into) {
    for (Era era : {Era::Industrial, Era::FarWest, Era::Modern, Era::Future})
        if (name == EraStyle::name(era)) {
            into = era;
            return true;
        }
    return false;
}

std::string EraStyle::name(Era era) {
    switch (era) {
        case Era::FarWest:
            return "farwest";
        case Era::Modern:
            return "modern";
        case Era::Future:
            return "future";
        default:
            return "industrial";
    }
}

Era EraStyle::ofScene(fw::Engine& engine) {
    // The loop returns on its first pass, so the first source found decides; with none it falls
    // through to industrial.
    for (const EraSource* source : engine.findObjectsOfType<EraSource>()) return source->era();
    return Era::Industrial;
}
