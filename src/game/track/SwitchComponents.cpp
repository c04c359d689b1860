#include "game/track/SwitchComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"

void registerSwitchComponents(fw::ComponentRegistry& registry) {
    // `palanca` is the lever's to set when it starts; a scene may name it for a lever that has no
    // behaviour of its own.
    registry.add<Railway_2x2_bifurc>("Railway_2x2_bifurc")
        .fields<Railway>()
        .field("tipo_bifurcacion", &Railway_2x2_bifurc::tipo_bifurcacion)
        .field("high", &Railway_2x2_bifurc::high)
        .field("bifurc_a", &Railway_2x2_bifurc::bifurc_a)
        .field("bifurc_b", &Railway_2x2_bifurc::bifurc_b)
        .field("palanca", &Railway_2x2_bifurc::palanca);
}
