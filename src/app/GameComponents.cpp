/*
 * Passes one registry, report or trace record through the game's subsystems, each of which adds
 * its own part. Registration comes first: GameRuntime does it while it is being built, before it
 * creates the scene files that look types up. The report and trace functions only add to the JSON
 * object they are given, and the caller owns it.
 */
#include "app/GameComponents.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/render/TextLabel.hpp"
#include "game/crosspromo/CrosspromoComponents.hpp"
#include "game/defaultgui/DefaultGUIComponents.hpp"
#include "game/demo/DemoComponents.hpp"
#include "game/level/LevelComponents.hpp"
#include "game/maker/MakerComponents.hpp"
#include "game/mapmenu/MapMenuComponents.hpp"
#include "game/menu/MenuComponents.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/ProgressComponents.hpp"
#include "game/scenery/SceneryComponents.hpp"
#include "game/services/ServicesComponents.hpp"
#include "game/startup/StartupComponents.hpp"
#include "game/story/StoryComponents.hpp"
#include "game/track/CarComponents.hpp"
#include "game/track/SwitchComponents.hpp"
#include "game/track/TrackComponents.hpp"
#include "game/ui/UIComponents.hpp"

void registerGameComponents(fw::ComponentRegistry& registry) {
    // A component type whose subsystem is not called here is not in the registry through this
    // function, so a new subsystem needs its own line.
    registerDemoComponents(registry);
    registerTrackComponents(registry);
    registerSwitchComponents(registry);
    registerLevelComponents(registry);
    registerServicesComponents(registry);
    registerProgressComponents(registry);
    registerMakerComponents(registry);
    registerCrosspromoComponents(registry);
    registerDefaultGUIComponents(registry);
    registerMapMenuComponents(registry);
    registerUIComponents(registry);
    registerMenuComponents(registry);
    registerStartupComponents(registry);
    registerStoryComponents(registry);
    registerSceneryComponents(registry);
}

void addGameReportFields(fw::Engine& engine, fw::Json& report) {
    fw::Json achievements = fw::Json::array();
    // Read from a static member, not from `engine`, so the list belongs to the whole process and
    // not to one engine.
    for (const std::string& key : Logros::granted) achievements.push(fw::Json::string(key));
    report.set("achievements", std::move(achievements));
    // What each text label of the retained UI says at the end, translated.
    fw::Json labels = fw::Json::array();
    // Each label is reported with its object's path, which tells apart labels that show the same
    // text.
    for (const fw::TextLabel* label : engine.findObjectsOfType<fw::TextLabel>())
        labels.push(fw::Json::object({{"object", fw::Json::string(label->gameObject().path())},
                                      {"text", fw::Json::string(label->text)}}));
    report.set("labels", std::move(labels));
    addTrainReportFields(engine, report);
    addCarReportFields(engine, report);
    addLevelReportFields(engine, report);
    addMenuReportFields(engine, report);
}

void addGameTraceFields(fw::Engine& engine, fw::Json& record) {
    // Runs for each fixed step, unlike the report, so whatever is added here is paid for at every
    // step.
    addTrackTraceFields(engine, record);
}
