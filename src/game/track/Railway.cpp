/*
 * Gives rail pieces empty defaults to override, and the cell registration shared by the two-by-two
 * ones.
 */
#include "game/track/Railway.hpp"

#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

void Railway::OnTriggerEnterNew(fw::GameObject&) {}

void Railway::OnTriggerExitNew(fw::GameObject&) {}

void Railway::setFrenando(bool) {}

std::vector<TrackMesh::Line> Railway::centreLines() const {
    return {};
}

Railway::Cell Railway::registerBlock2x2() {
    const fw::Vec3 p = gameObject().position();
    // Cells are 5 units wide, so stepping back 2.5 from the corner lands in the middle of the -x
    // -z cell, well away from a rounding edge.
    const Cell first{TrackGrid::cellOf(p.x - 2.5f), TrackGrid::levelOf(p.y), TrackGrid::cellOf(p.z - 2.5f)};
    ViasIndex& index = ViasIndex::getInstance();
    index.addViaIndex(first.x, first.y, first.z, this);
    index.addViaIndex(first.x + 1, first.y, first.z, this);
    index.addViaIndex(first.x + 1, first.y, first.z + 1, this);
    index.addViaIndex(first.x, first.y, first.z + 1, this);
    return first;
}
