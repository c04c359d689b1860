#include "game/track/Road_curve.hpp"

#include "game/track/CarWheelsMove.hpp"
#include "game/track/RoadMesh.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

#include <cmath>

namespace {

struct CellOffset {
    int x, z;
};

// The seven cells of each quarter, from the block's first cell: a three-by-three square less the
// corner inside the bend and the one opposite.
const CellOffset kCells[4][7] = {
    {{0, 0}, {1, 0}, {1, 1}, {0, -1}, {1, -1}, {2, 0}, {2, 1}},
    {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {-1, 1}, {0, -1}, {1, -1}},
    {{0, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {-1, 1}, {-1, 0}},
    {{1, 1}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {0, 2}, {1, 2}},
};

}  // namespace

void Road_curve::start() {
    constexpr float kPi = TrackGrid::PI;
    const fw::Vec3 p = gameObject().position();
    ang = TrackGrid::headingRadians(gameObject());
    cx = p.x + std::cos(kPi / 4 - ang - kPi / 2) * -CENTRE_DISTANCE;
    cz = p.z + std::sin(kPi / 4 - ang - kPi / 2) * -CENTRE_DISTANCE;
    const int x = TrackGrid::cellOf(p.x - 2.5f), z = TrackGrid::cellOf(p.z - 2.5f);
    iang = TrackGrid::roundToInt(2 * ang / kPi);
    // Headings come in [0, 360): from 315 degrees on, the nearest quarter turn is the full one.
    if (iang == 4) iang = 0;
    if (iang >= 0 && iang < 4)
        for (const CellOffset& cell : kCells[iang])
            ViasIndex::getInstance().addRoadIndex(x + cell.x, z + cell.z, this);
    RoadMesh::addLook(gameObject(), lanes());
}

std::vector<TrackMesh::Line> Road_curve::lanes() const {
    const float height = RoadMesh::surfaceHeight(gameObject().position().y);
    constexpr int kSegments = 24;
    std::vector<TrackMesh::Line> both;
    for (float radius : {CarWheelsMove::INNER_LANE, CarWheelsMove::OUTER_LANE}) {
        // Both lanes from the first end, at the same angles; drawn in either direction, an arc is
        // the same line.
        TrackMesh::Line lane;
        const float length = radius * TrackGrid::HALF_PI;
        for (int k = 0; k <= kSegments; ++k) {
            const float s = length * static_cast<float>(k) / kSegments;
            const fw::Vec2 at = CarWheelsMove::curveLanePoint(cx, cz, ang, radius, 0, s);
            lane.points.push_back({{at.x, height, at.y}, 0});
        }
        both.push_back(std::move(lane));
    }
    return both;
}

void Road_curve::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    if (CarWheelsMove* axle = other.getComponent<CarWheelsMove>()) axle->setTipoVia(2, cx, cz, ang, false);
}

void Road_curve::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    if (CarWheelsMove* axle = other.getComponent<CarWheelsMove>()) axle->setTipoVia(0, cx, cz, ang, false);
}
