#include "game/track/CarComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/track/NoiseMovement.hpp"

void registerCarComponents(fw::ComponentRegistry& registry) {
    registry.add<NoiseMovement>("NoiseMovement")
        .field("noiseAmplitude", &NoiseMovement::noiseAmplitude)
        .field("noiseOscillationSpeed", &NoiseMovement::noiseOscillationSpeed);
}
