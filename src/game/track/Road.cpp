/*
 * Gives the base piece empty enter and exit handlers and no lanes.
 */
#include "game/track/Road.hpp"

void Road::OnTriggerEnterNew(fw::GameObject&) {}

void Road::OnTriggerExitNew(fw::GameObject&) {}

std::vector<TrackMesh::Line> Road::lanes() const {
    return {};
}
