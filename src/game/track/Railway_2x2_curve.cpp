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

    // The origin is a cell corner: the first cell is the one to its -x -z side.
    const int x = TrackGrid::cellOf(p.x - 2.5f);
    const int z = TrackGrid::cellOf(p.z - 2.5f);
    const int y = TrackGrid::levelOf(p.y);
    ViasIndex& index = ViasIndex::getInstance();
    index.addViaIndex(x, y, z, this);
    index.addViaIndex(x + 1, y, z, this);
    index.addViaIndex(x + 1, y, z + 1, this);
    index.addViaIndex(x, y, z + 1, this);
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
