#include "game/level/LevelComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/level/Cow.hpp"
#include "game/level/HighlightPlane.hpp"

void registerLevelComponents(fw::ComponentRegistry& registry) {
    // The colours are the plane's own; a level only names the sounds of its piece.
    registry.add<HighlightPlane>("HighlightPlane")
        .field("click_clip_name", &HighlightPlane::click_clip_name)
        .field("activate_clip_name", &HighlightPlane::activate_clip_name);
    registry.add<Cow>("Cow").field("paseando", &Cow::paseando);
}
