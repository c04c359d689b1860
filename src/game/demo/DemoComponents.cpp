/*
 * Registers the demo component types under the names and fields that scene data can use.
 */
#include "game/demo/DemoComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/demo/DemoBeacon.hpp"
#include "game/demo/DemoSceneLoop.hpp"
#include "game/demo/GuiDemo.hpp"

void registerDemoComponents(fw::ComponentRegistry& registry) {
    // Only the settings are exposed; `pulses` and `taps` are running counters and start from their
    // defaults.
    registry.add<DemoBeacon>("DemoBeacon")
        .field("degreesPerSecond", &DemoBeacon::degreesPerSecond)
        .field("interval", &DemoBeacon::interval);
    registry.add<DemoSceneLoop>("DemoSceneLoop")
        .field("nextScene", &DemoSceneLoop::nextScene)
        .field("seconds", &DemoSceneLoop::seconds);
    // `presses` is likewise left out, being a counter.
    registry.add<GuiDemo>("GuiDemo").field("title", &GuiDemo::title).field("picture", &GuiDemo::picture);
}
