#include "game/track/TrackMesh.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/track/CatmullRomPath.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const fw::Vec3 kUp(0, 1, 0);

fw::Vec3 forwardOf(float heading) {
    return {std::cos(heading), 0, -std::sin(heading)};
}

// To the right of travel: the piece's local +z when travel is along its local +x.
fw::Vec3 sideOf(fw::Vec3 forward) {
    return {-forward.z, 0, forward.x};
}

float headingOf(fw::Vec3 direction) {
    return std::atan2(-direction.z, direction.x);
}

// A quad of four corners in order round its edge, wound the way the engine's meshes are (counter-
// clockwise seen from the side the normals face, in the left-handed world), whatever order the
// corners come round in.
void quad(fw::Mesh& mesh, const fw::Vec3 (&corner)[4], const fw::Vec3 (&normal)[4]) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corner[i]);
        mesh.normals.push_back(normal[i]);
    }
    const fw::Vec3 facing = normal[0] + normal[1] + normal[2] + normal[3];
    const bool reversed = glm::dot(glm::cross(corner[1] - corner[0], corner[2] - corner[0]), facing) > 0;
    if (reversed)
        mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A rectangular section swept along a line: from `left` to `right` across it (signed distances to
// the side of travel) and from `top` to `bottom` below it. The section stays upright on a slope, as
// the rails of a ramp do; both ends are closed.
void sweep(fw::Mesh& mesh, const std::vector<TrackMesh::Point>& line, float left, float right, float top,
           float bottom) {
    const std::size_t n = line.size();
    if (n < 2) return;
    struct Ring {
        fw::Vec3 corner[4];  // top left, top right, bottom right, bottom left
        fw::Vec3 side, up, tangent;
    };
    std::vector<Ring> rings(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TrackMesh::Point& p = line[i];
        const fw::Vec3 along = line[std::min(i + 1, n - 1)].position - line[i > 0 ? i - 1 : 0].position;
        Ring& r = rings[i];
        r.side = sideOf(forwardOf(p.heading));
        r.tangent = glm::length(along) > 1e-6f ? glm::normalize(along) : forwardOf(p.heading);
        r.up = glm::normalize(kUp - glm::dot(kUp, r.tangent) * r.tangent);
        r.corner[0] = p.position + r.side * left - kUp * top;
        r.corner[1] = p.position + r.side * right - kUp * top;
        r.corner[2] = p.position + r.side * right - kUp * bottom;
        r.corner[3] = p.position + r.side * left - kUp * bottom;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Ring& a = rings[i];
        const Ring& b = rings[i + 1];
        if (glm::length(line[i + 1].position - line[i].position) < 1e-6f) continue;
        quad(mesh, {a.corner[0], a.corner[1], b.corner[1], b.corner[0]}, {a.up, a.up, b.up, b.up});
        quad(mesh, {a.corner[3], a.corner[2], b.corner[2], b.corner[3]}, {-a.up, -a.up, -b.up, -b.up});
        quad(mesh, {a.corner[1], a.corner[2], b.corner[2], b.corner[1]}, {a.side, a.side, b.side, b.side});
        quad(mesh, {a.corner[0], a.corner[3], b.corner[3], b.corner[0]},
             {-a.side, -a.side, -b.side, -b.side});
    }
    const Ring& first = rings.front();
    const Ring& last = rings.back();
    const fw::Vec3 back = -first.tangent, ahead = last.tangent;
    quad(mesh, first.corner, {back, back, back, back});
    quad(mesh, last.corner, {ahead, ahead, ahead, ahead});
}

}  // namespace

TrackMesh::Line TrackMesh::straight(fw::Vec3 from, fw::Vec3 to) {
    const float heading = headingOf(to - from);
    return {{{from, heading}, {to, heading}}};
}

TrackMesh::Line TrackMesh::arc(fw::Vec3 centre, float radius, float from, float to, int segments) {
    Line line;
    segments = std::max(segments, 1);
    const float turn = to > from ? 1.0f : -1.0f;
    for (int k = 0; k <= segments; ++k) {
        const float theta = from + (to - from) * static_cast<float>(k) / static_cast<float>(segments);
        const fw::Vec3 at = centre + radius * fw::Vec3(std::cos(theta), 0, std::sin(theta));
        const fw::Vec3 travel = turn * fw::Vec3(-std::sin(theta), 0, std::cos(theta));
        line.points.push_back({at, headingOf(travel)});
    }
    return line;
}

TrackMesh::Line TrackMesh::path(const std::vector<fw::Vec3>& controlPoints, int samples) {
    Line line;
    if (controlPoints.size() < 2) return line;
    samples = std::max(samples, 1);
    std::vector<fw::Vec3> at;
    for (int j = 0; j <= samples; ++j)
        at.push_back(
            CatmullRomPath::point(controlPoints, static_cast<float>(j) / static_cast<float>(samples)));
    float heading = headingOf(controlPoints[1] - controlPoints[0]);
    for (std::size_t j = 0; j < at.size(); ++j) {
        fw::Vec3 along = at[std::min(j + 1, at.size() - 1)] - at[j > 0 ? j - 1 : 0];
        along.y = 0;
        // A path that stands still in plan keeps the heading it had.
        if (glm::length(along) > 1e-6f) heading = headingOf(along);
        line.points.push_back({at[j], heading});
    }
    return line;
}

float TrackMesh::length(const Line& line) {
    const std::vector<Point>& p = line.points;
    float total = 0;
    for (std::size_t i = 1; i < p.size(); ++i) total += glm::distance(p[i].position, p[i - 1].position);
    return total;
}

int TrackMesh::sleeperCount(const Line& line) {
    const float span = length(line) - 2 * line.overlap;
    if (line.points.size() < 2 || span <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(span / SLEEPER_PITCH)));
}

fw::Mesh TrackMesh::rails(const Line& line) {
    fw::Mesh mesh;
    for (const float centre : {-GAUGE / 2, GAUGE / 2})
        sweep(mesh, line.points, centre - RAIL_WIDTH / 2, centre + RAIL_WIDTH / 2, 0, RAIL_DEPTH);
    return mesh;
}

fw::Mesh TrackMesh::ballast(const Line& line) {
    fw::Mesh mesh;
    sweep(mesh, line.points, -BALLAST_WIDTH / 2, BALLAST_WIDTH / 2, BALLAST_TOP, BALLAST_BOTTOM);
    return mesh;
}

fw::Mesh TrackMesh::sleepers(const Line& line) {
    fw::Mesh mesh;
    // A whole number of sleepers on every line, half a pitch in from each end, so pieces laid end to
    // end keep an even spacing across their joints.
    const int count = sleeperCount(line);
    if (count == 0) return mesh;
    const float pitch = (length(line) - 2 * line.overlap) / static_cast<float>(count);
    const fw::Mesh box = fw::Mesh::box();
    const std::vector<Point>& points = line.points;

    std::size_t segment = 0;
    float segmentStart = 0;  // distance along the line where `segment` begins
    for (int k = 0; k < count; ++k) {
        const float at = line.overlap + (static_cast<float>(k) + 0.5f) * pitch;
        float segmentLength = glm::distance(points[segment + 1].position, points[segment].position);
        while (segment + 2 < points.size() && at > segmentStart + segmentLength) {
            segmentStart += segmentLength;
            ++segment;
            segmentLength = glm::distance(points[segment + 1].position, points[segment].position);
        }
        const Point& a = points[segment];
        const Point& b = points[segment + 1];
        const float u = segmentLength > 0 ? std::clamp((at - segmentStart) / segmentLength, 0.0f, 1.0f) : 0;
        const fw::Vec3 position = glm::mix(a.position, b.position, u);

        // Square to the line: across the heading there (between the two points' headings), tilted
        // with the slope of the chord.
        fw::Vec3 forward = glm::normalize(glm::mix(forwardOf(a.heading), forwardOf(b.heading), u));
        const fw::Vec3 chord = b.position - a.position;
        const float run = std::hypot(chord.x, chord.z);
        const float slope = run > 1e-6f ? chord.y / run : 0;
        const fw::Vec3 x = glm::normalize(forward + kUp * slope);
        const fw::Vec3 z = sideOf(forward);
        const fw::Vec3 y = glm::cross(z, x);
        const fw::Vec3 centre = position - y * ((SLEEPER_TOP + SLEEPER_BOTTOM) / 2);
        fw::Mat4 place(1);
        place[0] = fw::Vec4(x * SLEEPER_WIDTH, 0);
        place[1] = fw::Vec4(y * (SLEEPER_BOTTOM - SLEEPER_TOP), 0);
        place[2] = fw::Vec4(z * SLEEPER_LENGTH, 0);
        place[3] = fw::Vec4(centre, 1);
        mesh.append(box, place);
    }
    return mesh;
}

TrackMesh::Look TrackMesh::build(const std::vector<Line>& lines) {
    Look look;
    for (const Line& line : lines) {
        look.rails.append(rails(line), fw::Mat4(1));
        look.sleepers.append(sleepers(line), fw::Mat4(1));
        look.ballast.append(ballast(line), fw::Mat4(1));
    }
    return look;
}

fw::GameObject& TrackMesh::addLook(fw::GameObject& piece, const std::vector<Line>& lines) {
    Look look = build(lines);
    std::vector<Part> parts;
    parts.push_back({"ballast", std::move(look.ballast), {0.56f, 0.53f, 0.48f, 1}});
    parts.push_back({"sleepers", std::move(look.sleepers), {0.40f, 0.27f, 0.16f, 1}});
    parts.push_back({"rails", std::move(look.rails), {0.58f, 0.60f, 0.63f, 1}});
    return addParts(piece, std::move(parts));
}

fw::GameObject& TrackMesh::addParts(fw::GameObject& piece, std::vector<Part> parts) {
    const fw::Mat4 toLocal = piece.worldToLocal();
    // Normals go back to world space through the inverse transpose (in the renderer), so they come
    // into local space through the transpose.
    const glm::mat3 normalsToLocal = glm::transpose(glm::mat3(piece.localToWorld()));

    auto lookObject = std::make_unique<fw::GameObject>(piece.engine(), "look");
    for (Part& part : parts) {
        fw::Mesh& mesh = part.mesh;
        for (fw::Vec3& p : mesh.positions) p = fw::Vec3(toLocal * fw::Vec4(p, 1));
        for (fw::Vec3& n : mesh.normals) n = glm::normalize(normalsToLocal * n);
        auto child = std::make_unique<fw::GameObject>(piece.engine(), part.name);
        fw::MeshRenderer& renderer = child->addComponent<fw::MeshRenderer>();
        renderer.meshData = std::make_shared<const fw::Mesh>(std::move(mesh));
        renderer.material.setColor("_Color", part.color);
        renderer.castShadows = part.castShadows;
        lookObject->addChild(std::move(child));
    }
    return piece.addChild(std::move(lookObject));
}
