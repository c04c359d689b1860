#include "game/track/Road.hpp"

void Road::OnTriggerEnterNew(fw::GameObject&) {}

void Road::OnTriggerExitNew(fw::GameObject&) {}
