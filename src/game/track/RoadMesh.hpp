#pragma once
// The look of a road piece, made from the lanes its cars drive (Road::lanes), so that the cars keep
// to the asphalt and the markings run between them. From two lanes sampled at corresponding points:
// an asphalt band reaching EDGE past each lane, a dashed line half way between them and a solid line
// near each edge. Like the track's look (TrackMesh), the meshes are made in world space, moved into
// the piece's space and carried on a child "look" of the piece.

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "game/track/TrackMesh.hpp"

#include <vector>

namespace fw {
class GameObject;
}

class RoadMesh {
public:
    struct Look {
        fw::Mesh asphalt, markings;
    };

    static constexpr float EDGE = 2.0f;           // asphalt past each lane, units
    static constexpr float LINE_WIDTH = 0.18f;    // of every marking
    static constexpr float EDGE_LINE = 1.6f;      // solid line's distance past its lane
    static constexpr float DASH = 1.2f;           // length of a dash and of the gap after it, about
    static constexpr float ABOVE_GROUND = 0.03f;  // the road surface over a scene's ground
    static constexpr float MARKINGS_ABOVE = 0.01f;

    // The road surface of a piece placed at height `y`: just over the ground of its level.
    static float surfaceHeight(float y);
    // Needs two lanes with the same number of points; anything else gives empty meshes.
    static Look build(const std::vector<TrackMesh::Line>& lanes);
    // Gives `piece` a child "look" with the children "asphalt" and "markings". Once per piece.
    static fw::GameObject& addLook(fw::GameObject& piece, const std::vector<TrackMesh::Line>& lanes);
};
