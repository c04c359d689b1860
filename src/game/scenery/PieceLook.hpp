#pragma once
// The model of a piece, or of a named part of one, in its scene's era style: built from the era's
// palette when the object wakes, and drawn by the object's own renderer (made if it has none). The
// components of a piece find its parts by name ("rocks", "dynamite_01", "Traffic_light_01/
// light_flare", "dummy_01/barrier", "coin-anim/coin"), so each part is an object of its own with a
// PieceLook of its kind; the piece's templates name them.
//
// Kinds, each built about its object's origin, y up, with the scene's ground at y = 3.7 and the top
// of the rails at y = 4.4 (as the pieces are laid):
//   station, passenger, bank, coin, rocks, dynamite, signal, flare, barrier_post, barrier_arm,
//   speedup, portal, destination, lever_frame, lever_handle, route_arrow, tree, bush, house, rock,
//   pond.
// `color` is a train colour index for the kinds that show one (passenger, destination, bank): it
// paints them and puts the colour's shape mark on them; -1 takes it from the piece it dresses: a
// Bank's `trainColor`, else a Railway_1x1 on the object or its parent.
// The signal's mesh is drawn in two parts: its face first, painted by the renderer's first material
// (the light's face texture), then the housing by the next (a plain one is added if it has none).

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "game/look/EraStyle.hpp"

#include <string>
#include <vector>

class PieceLook : public fw::Component {
public:
    std::string kind;
    int color = 0;
    std::string era;  // "" for the scene's; else industrial, farwest, modern or future
    int variant = 0;  // scenery kinds come in a few shapes
    bool castShadows = true;

    void awake() override;

    // The model of a kind, in an era, for a colour (0 none); empty for a kind it does not know.
    static fw::Mesh build(const std::string& kind, Era era, int color, int variant);
    static const std::vector<std::string>& kinds();
    // Where the shape mark of a coloured kind goes, and how it is turned; false for uncoloured kinds.
    static bool markPlace(const std::string& kind, fw::Vec3& position, fw::Vec3& degrees, float& diameter);
};
