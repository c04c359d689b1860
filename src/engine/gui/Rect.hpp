#pragma once
// A rectangle in GUI space: pixels, origin at the top left, y downwards. A negative height is kept
// as given (a label box that reaches upwards from y); `normalized` turns it the right way round.

#include "engine/core/Math.hpp"

#include <glm/common.hpp>

#include <algorithm>

namespace fw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Rect normalized() const {
        Rect r = *this;
        if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
        if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
        return r;
    }
    // Edges included on the top and left, excluded on the bottom and right, so that two buttons
    // side by side never both hold a point.
    bool contains(Vec2 p) const {
        const Rect r = normalized();
        return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
    }
    // The part both share (zero-sized, not negative, when they do not meet).
    Rect intersection(const Rect& other) const {
        const Rect a = normalized(), b = other.normalized();
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The screen box of a GUI rectangle: its corners under `m` (x, y, 0, 1), bounded.
inline Rect transformedBounds(const Mat4& m, const Rect& local) {
    const Rect r = local.normalized();
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
    Vec2 lo{0, 0}, hi{0, 0};
    for (int i = 0; i < 4; ++i) {
        const Vec4 q = m * Vec4(corners[i].x, corners[i].y, 0, 1);
        lo = i == 0 ? Vec2(q.x, q.y) : glm::min(lo, Vec2(q.x, q.y));
        hi = i == 0 ? Vec2(q.x, q.y) : glm::max(hi, Vec2(q.x, q.y));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace fw
