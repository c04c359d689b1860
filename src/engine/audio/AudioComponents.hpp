#pragma once
// The engine's sound component types that scene files can name: "AudioSource".

namespace fw {

class ComponentRegistry;

void registerAudioComponents(ComponentRegistry& registry);

}  // namespace fw
