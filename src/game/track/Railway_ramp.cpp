/*
 * Turns the piece's position and heading into registered cells and a list of control points at
 * start. The same list then shapes the drawn rails and is handed to each entering bogie, so look
 * and motion agree. Until start has run the list is empty and there is no line to draw.
 */
#include "game/track/Railway_ramp.hpp"

#include "game/track/TrackGrid.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

#include <cmath>

void Railway_ramp::start() {
    const fw::Vec3 p = gameObject().position();
    ang = TrackGrid::headingRadians(gameObject());
    const int x = TrackGrid::cellOf(p.x);
    const int y = TrackGrid::levelOf(p.y);
    const int z = TrackGrid::cellOf(p.z);
    const float c = std::cos(ang);
    const float s = std::sin(ang);
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const float fy = static_cast<float>(y);

    ViasIndex& index = ViasIndex::getInstance();
    // Heading 0 runs towards +x and a quarter turn towards -z. Rounding takes off the small error
    // left by cos and sin, so cell 3 at a quarter turn is (x, z - 3).
    auto cell = [&](int i, int level) {
        const float fi = static_cast<float>(i);
        index.addViaIndex(TrackGrid::roundToInt(fx + c * fi), level, TrackGrid::roundToInt(fz - s * fi),
                          this);
    };
    for (int i = 0; i <= 3; ++i) cell(i, y);
    for (int i = 3; i <= 4; ++i) cell(i, y - 1);

    points.clear();
    for (int i = 0; i <= 24; ++i) {
        const float fi = static_cast<float>(i);
        const float m = fi - 2.5f;  // along the heading from the centre of the first cell
        float h;
        // At level 0, i = 4 is still at 4.4, i = 5 gives 4.4 - 0.6 * 11 / 16.2 = 3.99, i = 20
        // gives -6.19 and i = 21 is flat again at -6.6.
        if (i <= 4)
            h = 11 * fy + 4.4f;
        else if (i <= 20)
            h = 11 * fy + (fi - 4.4f) * -11.0f / 16.2f + 4.4f;
        else
            h = 11 * (fy - 1) + 4.4f;
        points.emplace_back(5 * fx + m * c, h, 5 * fz - m * s);
    }
    points.emplace_back(5 * fx + 22.5f * c, 11 * (fy - 1) + 4.4f, 5 * fz - 22.5f * s);
    TrackMesh::addLook(gameObject(), centreLines());
}

std::vector<TrackMesh::Line> Railway_ramp::centreLines() const {
    if (points.size() < 2) return {};
    // Five samples between control points, a fifth of a unit apart.
    return {TrackMesh::path(points, 5 * static_cast<int>(points.size() - 1))};
}

void Railway_ramp::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    bogie->setPoints(points);
    bogie->setTipoVia(7, p.x, p.z, ang, false);
}

void Railway_ramp::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    bogie->setTipoVia(0, p.x, p.z, ang, false);
}
