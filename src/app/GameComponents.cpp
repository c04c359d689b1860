#include "app/GameComponents.hpp"

#include "engine/core/Json.hpp"
#include "game/demo/DemoComponents.hpp"
#include "game/level/LevelComponents.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/ProgressComponents.hpp"
#include "game/scenery/SceneryComponents.hpp"
#include "game/services/ServicesComponents.hpp"
#include "game/track/CarComponents.hpp"
#include "game/track/SwitchComponents.hpp"
#include "game/track/TrackComponents.hpp"

void registerGameComponents(fw::ComponentRegistry& registry) {
    registerDemoComponents(registry);
    registerTrackComponents(registry);
    registerSwitchComponents(registry);
    registerLevelComponents(registry);
    registerServicesComponents(registry);
    registerProgressComponents(registry);
    registerSceneryComponents(registry);
}

void addGameReportFields(fw::Engine& engine, fw::Json& report) {
    fw::Json achievements = fw::Json::array();
    for (const std::string& key : Logros::granted) achievements.push(fw::Json::string(key));
    report.set("achievements", std::move(achievements));
    addTrainReportFields(engine, report);
    addCarReportFields(engine, report);
}

void addGameTraceFields(fw::Engine& engine, fw::Json& record) {
    addTrackTraceFields(engine, record);
}
