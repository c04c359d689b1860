/*
 * Registers a single cell for both tracks and lays the look of each. A bogie gets kind 3 on
 * entering and kind 0 on leaving, and the piece keeps no record of who is on it.
 */
#include "game/track/Railway_1x1_cross.hpp"

#include "game/track/TrackGrid.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

void Railway_1x1_cross::start() {
    const fw::Vec3 p = gameObject().position();
    ViasIndex::getInstance().addViaIndex(TrackGrid::cellOf(p.x), TrackGrid::levelOf(p.y),
                                         TrackGrid::cellOf(p.z), this);
    TrackMesh::addLook(gameObject(), centreLines());
}

std::vector<TrackMesh::Line> Railway_1x1_cross::centreLines() const {
    const fw::Vec3 p = gameObject().position();
    const fw::Vec3 centre(p.x, TrackGrid::railHeight(TrackGrid::levelOf(p.y)), p.z);
    const fw::Vec3 alongX(2.5f, 0, 0), alongZ(0, 0, 2.5f);
    // The track along z goes in three lengths, the middle one (under the other track's sleepers)
    // laying none of its own.
    const float under = TrackMesh::SLEEPER_LENGTH / 2 / 2.5f;
    // `under` is a fraction of the 2.5 half length, so `alongZ * under` reaches half a sleeper's
    // length from the centre, as far as the sleepers of the track along x stretch.
    TrackMesh::Line middle = TrackMesh::straight(centre - alongZ * under, centre + alongZ * under);
    // Back in units, this is half the middle line's own length, so the overlaps from its two ends
    // meet at the centre and leave no stretch between them.
    middle.overlap = 2.5f * under;
    return {TrackMesh::straight(centre - alongX, centre + alongX),
            TrackMesh::straight(centre - alongZ, centre - alongZ * under), middle,
            TrackMesh::straight(centre + alongZ * under, centre + alongZ)};
}

void Railway_1x1_cross::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    // The brake argument is fixed at false: this piece does not override `setFrenando`, so a
    // request to brake here has no effect.
    bogie->setTipoVia(3, p.x, p.z, TrackGrid::headingRadians(gameObject()), false);
}

void Railway_1x1_cross::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    bogie->setTipoVia(0, p.x, p.z, TrackGrid::headingRadians(gameObject()), false);
}
