#include "game/track/Railway_1x1_cross.hpp"

#include "game/track/TrackGrid.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

void Railway_1x1_cross::start() {
    const fw::Vec3 p = gameObject().position();
    ViasIndex::getInstance().addViaIndex(TrackGrid::cellOf(p.x), TrackGrid::levelOf(p.y),
                                         TrackGrid::cellOf(p.z), this);
}

void Railway_1x1_cross::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    bogie->setTipoVia(3, p.x, p.z, TrackGrid::headingRadians(gameObject()), false);
}

void Railway_1x1_cross::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    bogie->setTipoVia(0, p.x, p.z, TrackGrid::headingRadians(gameObject()), false);
}
