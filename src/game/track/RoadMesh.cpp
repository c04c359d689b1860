/*
 * Builds flat road meshes from a pair of lanes by matching their points index by index: outer
 * edges, edge lines and a middle line all come from the same pairs. The outward direction at a
 * sample is taken from the other lane, so straights and curves go through the same code with no
 * heading needed. The finished meshes are then passed to TrackMesh as coloured parts of the piece.
 */
#include "game/track/RoadMesh.hpp"

#include "engine/core/GameObject.hpp"
#include "game/track/TrackGrid.hpp"

#include <cmath>

namespace {

// A flat quad facing up, whatever order its corners come in round it.
void addQuad(fw::Mesh& mesh, fw::Vec3 a, fw::Vec3 b, fw::Vec3 c, fw::Vec3 d) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (fw::Vec3 p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.emplace_back(0, 1, 0);
    }
    // Corners can run either way round, depending on which side each lane lies, so the first three
    // decide the index order and the triangles face up like their normals.
    const bool up = fw::Mesh::facing(a, b, c, {0, 1, 0}) >= 0;
    const std::uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (std::uint32_t i : order[up ? 0 : 1]) mesh.indices.push_back(first + i);
}

// A strip of `width` along the points `at`, each with its unit side direction.
void addStrip(fw::Mesh& mesh, const std::vector<fw::Vec3>& at, const std::vector<fw::Vec3>& side, float width,
              std::size_t from, std::size_t to) {
    // Neighbouring quads use the same side direction at their common point, so the strip bends
    // without a gap.
    for (std::size_t i = from; i < to; ++i) {
        const fw::Vec3 h0 = side[i] * (width / 2), h1 = side[i + 1] * (width / 2);
        addQuad(mesh, at[i] - h0, at[i + 1] - h1, at[i + 1] + h1, at[i] + h0);
    }
}

// The points of a line `offset` from `lane` away from `other`, with their side directions.
struct Edge {
    std::vector<fw::Vec3> at, side;
};
Edge beside(const TrackMesh::Line& lane, const TrackMesh::Line& other, float offset, float lift) {
    Edge edge;
    for (std::size_t i = 0; i < lane.points.size(); ++i) {
        // Needs as many points in `other` as in `lane`, and each pair apart horizontally, since a
        // zero vector has no direction. Dropping y keeps the offset level.
        fw::Vec3 out = lane.points[i].position - other.points[i].position;
        out.y = 0;
        out = glm::normalize(out);
        edge.at.push_back(lane.points[i].position + out * offset + fw::Vec3(0, lift, 0));
        edge.side.push_back(out);
    }
    return edge;
}

}  // namespace

float RoadMesh::surfaceHeight(float y) {
    // Going through the level gives pieces of one level the same surface, even if their y differs
    // slightly.
    return TrackGrid::railHeight(TrackGrid::levelOf(y)) - TrackMesh::GROUND_DEPTH + ABOVE_GROUND;
}

RoadMesh::Look RoadMesh::build(const std::vector<TrackMesh::Line>& lanes) {
    Look look;
    if (lanes.size() != 2 || lanes[0].points.size() != lanes[1].points.size() || lanes[0].points.size() < 2)
        return look;
    const TrackMesh::Line& a = lanes[0];
    const TrackMesh::Line& b = lanes[1];
    const std::size_t n = a.points.size();

    const Edge outerA = beside(a, b, EDGE, 0), outerB = beside(b, a, EDGE, 0);
    for (std::size_t i = 0; i + 1 < n; ++i)
        addQuad(look.asphalt, outerA.at[i], outerA.at[i + 1], outerB.at[i + 1], outerB.at[i]);

    for (const Edge& line :
         {beside(a, b, EDGE_LINE, MARKINGS_ABOVE), beside(b, a, EDGE_LINE, MARKINGS_ABOVE)})
        addStrip(look.markings, line.at, line.side, LINE_WIDTH, 0, n - 1);

    // The dashes, half way between the lanes, along the line's own length.
    Edge middle;
    float length = 0;
    // along[i] is the distance from the start to middle.at[i], which lets a dash's end be turned
    // back into a segment and a fraction of it.
    std::vector<float> along{0};
    for (std::size_t i = 0; i < n; ++i) {
        const fw::Vec3 pa = a.points[i].position, pb = b.points[i].position;
        fw::Vec3 across = pb - pa;
        across.y = 0;
        middle.at.push_back((pa + pb) * 0.5f + fw::Vec3(0, MARKINGS_ABOVE, 0));
        middle.side.push_back(glm::normalize(across));
        if (i > 0) along.push_back(length += glm::distance(middle.at[i], middle.at[i - 1]));
    }
    // A whole number of dashes is fitted, at least one, and the pitch adjusted to match: a length
    // of 10 gives 10 / 2.4 = 4.17, so 4 dashes with a pitch of 2.5. The first runs from 0.625 to
    // 1.875, and the 0.625 left at each end makes a full gap with a like piece beyond.
    const int dashes = std::max(1, static_cast<int>(std::lround(length / (2 * DASH))));
    const float pitch = length / static_cast<float>(dashes);
    for (int d = 0; d < dashes; ++d) {
        // Each dash the first half of its pitch, cut where the line's points fall.
        const float start = pitch * static_cast<float>(d) + pitch / 4, end = start + pitch / 2;
        std::vector<fw::Vec3> at, side;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float s0 = along[i], s1 = along[i + 1];
            if (s1 <= start || s0 >= end) continue;
            auto point = [&](float s) {
                const float t = (s - s0) / (s1 - s0);
                return std::pair(middle.at[i] + (middle.at[i + 1] - middle.at[i]) * t,
                                 glm::normalize(middle.side[i] + (middle.side[i + 1] - middle.side[i]) * t));
            };
            // The first segment a dash touches gives its start point; later ones add just their
            // far end, so a dash over a bend follows it.
            if (at.empty()) {
                const auto [p, s] = point(std::max(start, s0));
                at.push_back(p);
                side.push_back(s);
            }
            const auto [p, s] = point(std::min(end, s1));
            at.push_back(p);
            side.push_back(s);
        }
        if (at.size() >= 2) addStrip(look.markings, at, side, LINE_WIDTH, 0, at.size() - 1);
    }
    return look;
}

fw::GameObject& RoadMesh::addLook(fw::GameObject& piece, const std::vector<TrackMesh::Line>& lanes) {
    // Lanes that build rejects still lead to both parts being passed on, with empty meshes.
    Look look = build(lanes);
    std::vector<TrackMesh::Part> parts;
    parts.push_back({"asphalt", std::move(look.asphalt), {0.27f, 0.28f, 0.30f, 1}, false});
    parts.push_back({"markings", std::move(look.markings), {0.93f, 0.92f, 0.86f, 1}, false});
    return TrackMesh::addParts(piece, std::move(parts));
}
