#include "game/track/Railway.hpp"

void Railway::OnTriggerEnterNew(fw::GameObject&) {}

void Railway::OnTriggerExitNew(fw::GameObject&) {}

void Railway::setFrenando(bool) {}

std::vector<TrackMesh::Line> Railway::centreLines() const {
    return {};
}
