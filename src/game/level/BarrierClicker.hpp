#pragma once
// Marks the tap area of a level crossing in a level scene; it does nothing itself (the crossing,
// Barrier, takes the taps).

#include "engine/core/Component.hpp"

class BarrierClicker : public fw::Component {};
