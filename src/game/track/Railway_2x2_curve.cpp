#include "game/track/Railway_2x2_curve.hpp"

#include "game/track/TrackGrid.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

#include <cmath>

void Railway_2x2_curve::start() {
    constexpr float kPi = TrackGrid::PI;
    const fw::Vec3 p = gameObject().position();
    ang = TrackGrid::headingRadians(gameObject());
    cx = p.x + std::cos(kPi / 4 - ang + kPi) * -7.5f;
    cz = p.z + std::sin(kPi / 4 - ang + kPi) * -7.5f;

    registerBlock2x2();
    TrackMesh::addLook(gameObject(), centreLines());
}

std::vector<TrackMesh::Line> Railway_2x2_curve::centreLines() const {
    constexpr float kPi = TrackGrid::PI;
    const float height = TrackGrid::railHeight(TrackGrid::levelOf(gameObject().position().y));
    constexpr float r = TrackGrid::CURVE_RADIUS;
    // The bogies run from angle pi - a to 3 pi / 2 - a about the centre, a the heading snapped to a
    // quarter turn. Both ends lie 0.3 past the block's edges, where a bogie has already gone on to
    // the next piece; the rails are drawn to the ends all the same, so that the arc meets the
    // straights beyond along their line (0.05 to the side of it) rather than at an angle.
    const float a = TrackGrid::snapQuarterTurn(ang);
    TrackMesh::Line line = TrackMesh::arc({cx, height, cz}, r, kPi - a, TrackGrid::THREE_HALF_PI - a, 24);
    const float pastEdge = 7.5f * std::cos(kPi / 4) - TrackGrid::CELL;
    line.overlap = r * std::asin(pastEdge / r);
    return {line};
}

void Railway_2x2_curve::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    if (TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>())
        bogie->setTipoVia(2, cx, cz, ang, false);
}

void Railway_2x2_curve::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    if (TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>())
        bogie->setTipoVia(0, cx, cz, ang, false);
}
