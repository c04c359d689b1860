#include "game/track/Railway.hpp"

void Railway::OnTriggerEnterNew(fw::GameObject&) {}

void Railway::OnTriggerExitNew(fw::GameObject&) {}

void Railway::setFrenando(bool) {}
