#include "game/track/SwitchBlades.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Point = TrackMesh::Point;
using Points = std::vector<Point>;

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfGauge = TrackMesh::GAUGE / 2;
constexpr float kHalfRail = TrackMesh::RAIL_WIDTH / 2;

// To the right of travel at `heading`, as the track's meshes take it.
fw::Vec3 sideOf(float heading) {
    return {std::sin(heading), 0, std::cos(heading)};
}

float flatDistance(fw::Vec3 a, fw::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Points reversed(Points points) {
    std::reverse(points.begin(), points.end());
    for (Point& p : points) p.heading += kPi;
    return points;
}

float length(const Points& points) {
    return TrackMesh::length(TrackMesh::Line{points});
}

// The point `s` along `points` from their start, its heading between its neighbours'.
Point pointAt(const Points& points, float s) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float step = glm::distance(points[i].position, points[i - 1].position);
        if (s <= step || i + 1 == points.size()) {
            const float u = step > 0 ? std::clamp(s / step, 0.0f, 1.0f) : 0;
            const float turn = std::remainder(points[i].heading - points[i - 1].heading, 2 * kPi);
            return {glm::mix(points[i - 1].position, points[i].position, u),
                    points[i - 1].heading + turn * u};
        }
        s -= step;
    }
    return points.front();
}

// The part of `points` from `s0` to `s1` along them.
Points slice(const Points& points, float s0, float s1) {
    Points part{pointAt(points, s0)};
    float at = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        at += glm::distance(points[i].position, points[i - 1].position);
        if (at > s0 + 1e-4f && at < s1 - 1e-4f) part.push_back(points[i]);
    }
    part.push_back(pointAt(points, s1));
    return part;
}

// A quad of four corners in order round its edge, wound the way the engine's meshes are whatever
// order the corners come round in.
void quad(fw::Mesh& mesh, const fw::Vec3 (&corner)[4], fw::Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const fw::Vec3& c : corner) {
        mesh.positions.push_back(c);
        mesh.normals.push_back(normal);
    }
    if (glm::dot(glm::cross(corner[1] - corner[0], corner[2] - corner[0]), normal) > 0)
        mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A rail along `points`, its section spanning `across[i]` (two offsets to the right of travel) at
// point i, from the line's height down the rail's depth; both ends closed.
void sweepRail(fw::Mesh& mesh, const Points& points, const std::vector<fw::Vec2>& across) {
    const std::size_t n = points.size();
    if (n < 2) return;
    const fw::Vec3 down(0, -TrackMesh::RAIL_DEPTH, 0), up(0, 1, 0);
    struct Ring {
        fw::Vec3 topLeft, topRight, side;
    };
    std::vector<Ring> rings(n);
    for (std::size_t i = 0; i < n; ++i) {
        const fw::Vec3 side = sideOf(points[i].heading);
        const float lo = std::min(across[i].x, across[i].y), hi = std::max(across[i].x, across[i].y);
        rings[i] = {points[i].position + side * lo, points[i].position + side * hi, side};
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Ring& a = rings[i];
        const Ring& b = rings[i + 1];
        const fw::Vec3 side = glm::normalize(a.side + b.side);
        quad(mesh, {a.topLeft, a.topRight, b.topRight, b.topLeft}, up);
        quad(mesh, {a.topRight, a.topRight + down, b.topRight + down, b.topRight}, side);
        quad(mesh, {a.topLeft, a.topLeft + down, b.topLeft + down, b.topLeft}, -side);
        quad(mesh, {a.topLeft + down, a.topRight + down, b.topRight + down, b.topLeft + down}, -up);
    }
    const Ring& first = rings.front();
    const Ring& last = rings.back();
    const fw::Vec3 ahead = glm::normalize(last.topLeft - rings[n - 2].topLeft);
    const fw::Vec3 back = glm::normalize(first.topLeft - rings[1].topLeft);
    quad(mesh, {first.topLeft, first.topRight, first.topRight + down, first.topLeft + down}, back);
    quad(mesh, {last.topLeft, last.topRight, last.topRight + down, last.topLeft + down}, ahead);
}

// A rail of even section, centred `offset` to the right of `points`.
void addRail(fw::Mesh& mesh, const Points& points, float offset) {
    sweepRail(mesh, points, std::vector<fw::Vec2>(points.size(), {offset - kHalfRail, offset + kHalfRail}));
}

fw::Vec3 turned(fw::Vec3 v, float degrees) {
    return fw::quatFromEuler({0, degrees, 0}) * v;
}

// `mesh` moved by `transform`, its normals with it.
fw::Mesh moved(fw::Mesh mesh, const fw::Mat4& transform) {
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (fw::Vec3& p : mesh.positions) p = fw::Vec3(transform * fw::Vec4(p, 1));
    for (fw::Vec3& n : mesh.normals) n = glm::normalize(normals * n);
    return mesh;
}

fw::GameObject& childOf(fw::GameObject& parent, const std::string& name) {
    if (fw::GameObject* found = parent.findChild(name)) return *found;
    return parent.addChild(std::make_unique<fw::GameObject>(parent.engine(), name));
}

std::string bladeName(int k) {
    return "blade_" + std::to_string(k + 1);
}

static_assert(SwitchBlades::OPENING > SwitchBlades::FLANGEWAY, "an open blade leaves a flange room to pass");

}  // namespace

SwitchBlades::Layout SwitchBlades::layout(const std::vector<TrackMesh::Line>& lines) {
    Layout out;
    if (lines.size() != 2 || lines[0].points.size() < 2 || lines[1].points.size() < 2) return out;

    // Both lines run from the points: the ends of the two that lie closest together.
    std::array<Points, 2> from{lines[0].points, lines[1].points};
    float best = 1e30f;
    int bestEnds = 0;
    for (int ends = 0; ends < 4; ++ends) {
        const fw::Vec3 a = ends & 1 ? from[0].back().position : from[0].front().position;
        const fw::Vec3 b = ends & 2 ? from[1].back().position : from[1].front().position;
        if (flatDistance(a, b) < best) {
            best = flatDistance(a, b);
            bestEnds = ends;
        }
    }
    if (bestEnds & 1) from[0] = reversed(from[0]);
    if (bestEnds & 2) from[1] = reversed(from[1]);

    for (int k = 0; k < 2; ++k) {
        const Points& own = from[k];
        const Points& other = from[1 - k];
        Blade& blade = out.blades[k];
        const float total = length(own);
        const float bladeLength = std::min(LENGTH, total / 2);

        // The blade is the rail on the side the other branch leaves by.
        const Point heelPoint = pointAt(own, bladeLength);
        const float sign =
            glm::dot(pointAt(other, bladeLength).position - heelPoint.position, sideOf(heelPoint.heading)) > 0
                ? 1.0f
                : -1.0f;
        const float railOffset = sign * kHalfGauge;
        // Its stock rail, the other branch's rail on that side, as far to the side at the points.
        const Point tip = own.front();
        const fw::Vec3 stock = other.front().position + sideOf(other.front().heading) * railOffset;
        const float stockOffset = glm::dot(stock - tip.position, sideOf(tip.heading));

        // Tapered from a thin tip against the stock rail's inner face to a whole rail at the heel.
        blade.rail = slice(own, 0, bladeLength);
        std::vector<fw::Vec2> across;
        for (const Point& p : blade.rail) {
            const float t = std::clamp(flatDistance(p.position, tip.position) / bladeLength, 0.0f, 1.0f);
            const float back = glm::mix(stockOffset - sign * kHalfRail, railOffset + sign * kHalfRail, t);
            const float face =
                glm::mix(stockOffset - sign * (kHalfRail + TIP_WIDTH), railOffset - sign * kHalfRail, t);
            across.push_back({back, face});
        }
        sweepRail(blade.mesh, blade.rail, across);
        for (Point& p : blade.rail) p.position += sideOf(p.heading) * railOffset;
        blade.heel = blade.rail.back().position;

        // Open: turned about the heel until the tip's back stands OPENING off the stock rail.
        const fw::Vec3 tipBack = tip.position + sideOf(tip.heading) * across.front().x - blade.heel;
        const fw::Vec3 inwards = -sign * sideOf(tip.heading);
        const auto gap = [&](float degrees) { return glm::dot(turned(tipBack, degrees) - tipBack, inwards); };
        const float turn = gap(1) > 0 ? 1.0f : -1.0f;
        float lo = 0, hi = 30;
        for (int i = 0; i < 40; ++i) {
            const float mid = (lo + hi) / 2;
            (gap(turn * mid) < OPENING ? lo : hi) = mid;
        }
        blade.openDegrees = turn * hi;

        // The stock rail runs the whole way, the blade's rail goes on from the heel.
        addRail(out.rails, own, -railOffset);
        addRail(out.rails, slice(own, bladeLength, total), railOffset);
    }
    return out;
}

std::array<float, 2> SwitchBlades::yaws(const Layout& layout, int live) {
    return {live == 0 ? 0.0f : layout.blades[0].openDegrees, live == 1 ? 0.0f : layout.blades[1].openDegrees};
}

void SwitchBlades::addLook(fw::GameObject& piece, const std::vector<TrackMesh::Line>& lines,
                           const Layout& layout, fw::Color bladeColor, int live) {
    fw::GameObject& look = TrackMesh::addLook(piece, lines);
    if (fw::GameObject* rails = layout.rails.indices.empty() ? nullptr : look.findChild("rails"))
        if (auto* renderer = rails->getComponent<fw::MeshRenderer>())
            renderer->meshData = std::make_shared<const fw::Mesh>(moved(layout.rails, piece.worldToLocal()));

    fw::GameObject& agulla = childOf(piece, "agulla");
    agulla.setLocalPosition({0, 0, 0});
    agulla.setLocalEulerAngles({0, 0, 0});
    const fw::Mat4 toPiece = piece.worldToLocal();
    for (int k = 0; k < 2; ++k) {
        const Blade& blade = layout.blades[k];
        if (blade.mesh.positions.empty()) continue;
        fw::GameObject& object = childOf(agulla, bladeName(k));
        object.setLocalPosition(fw::Vec3(toPiece * fw::Vec4(blade.heel, 1)));
        object.setLocalEulerAngles({0, 0, 0});
        fw::MeshRenderer* renderer = object.getComponent<fw::MeshRenderer>();
        if (!renderer) renderer = &object.addComponent<fw::MeshRenderer>();
        renderer->meshData = std::make_shared<const fw::Mesh>(moved(blade.mesh, object.worldToLocal()));
        renderer->material.setColor("_Color", bladeColor);
    }
    pose(piece, yaws(layout, live));
}

void SwitchBlades::pose(fw::GameObject& piece, std::array<float, 2> yaw) {
    for (int k = 0; k < 2; ++k)
        if (fw::GameObject* blade = piece.findChild("agulla/" + bladeName(k)))
            blade->setLocalEulerAngles({0, yaw[k], 0});
}

void SwitchBlades::writeClip(fw::Animation& animation, const std::string& name, const std::string& pieceName,
                             const Layout& layout, int from, int to) {
    auto clip = std::find_if(animation.clips.begin(), animation.clips.end(),
                             [&](const fw::AnimationClip& c) { return c.name == name; });
    if (clip == animation.clips.end()) {
        animation.clips.push_back(fw::AnimationClip{name, 0, false, {}});
        clip = animation.clips.end() - 1;
    }
    if (clip->length <= 0) clip->length = 0.5f;
    // What the clip turned of the blades before (a template's own keys) gives way to these.
    const std::string agulla = pieceName + "/agulla", prefix = agulla + "/";
    std::erase_if(clip->tracks, [&](const fw::AnimationTrack& t) {
        return t.path == agulla || t.path.rfind(prefix, 0) == 0;
    });
    const std::array<float, 2> start = yaws(layout, from), end = yaws(layout, to);
    for (int k = 0; k < 2; ++k) {
        fw::AnimationTrack track;
        track.path = prefix + bladeName(k);
        track.property = fw::AnimationTrack::Property::Rotation;
        track.keys = {{0, {0, start[k], 0}}, {clip->length, {0, end[k], 0}}};
        clip->tracks.push_back(std::move(track));
    }
}
