#include "game/level/LevelComponents.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/level/Cow.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"

void registerLevelComponents(fw::ComponentRegistry& registry) {
    // The colours are the plane's own; a level only names the sounds of its piece.
    registry.add<HighlightPlane>("HighlightPlane")
        .field("click_clip_name", &HighlightPlane::click_clip_name)
        .field("activate_clip_name", &HighlightPlane::activate_clip_name);
    registry.add<Cow>("Cow").field("paseando", &Cow::paseando);
    registry.add<WorldUpdater>("WorldUpdater")
        .field("tutorial", &WorldUpdater::tutorial)
        .field("tutorial_image", &WorldUpdater::tutorial_image)
        .field("minClicks", &WorldUpdater::minClicks)
        .field("numTNT", &WorldUpdater::numTNT)
        .field("targetMoney", &WorldUpdater::targetMoney)
        .field("targetPassengers", &WorldUpdater::targetPassengers)
        .field("showing_hint", &WorldUpdater::showing_hint);
}

void addLevelReportFields(fw::Engine& engine, fw::Json& report) {
    const WorldUpdater* level = engine.findObjectOfType<WorldUpdater>();
    if (!level) return;
    fw::Json passengers = fw::Json::array();
    for (std::int32_t n : WorldUpdater::passengers_earned) passengers.push(fw::Json::number(n));
    report.set("level",
               fw::Json::object(
                   {{"state", fw::Json::number(WorldUpdater::state)},
                    {"finished", fw::Json::boolean(WorldUpdater::finished)},
                    {"end", fw::Json::number(level->end)},
                    {"stars",
                     fw::Json::number(level->end == 2 ? level->starsFor(WorldUpdater::num_clicks_final) : 0)},
                    {"num_clicks", fw::Json::number(WorldUpdater::num_clicks)},
                    {"num_clicks_final", fw::Json::number(WorldUpdater::num_clicks_final)},
                    {"error_cause", fw::Json::string(WorldUpdater::error_cause)},
                    {"gold_earned", fw::Json::number(WorldUpdater::gold_earned)},
                    {"passengers_earned", std::move(passengers)},
                    {"num_tnt_restantes", fw::Json::number(WorldUpdater::num_tnt_restantes)},
                    {"skips_left", fw::Json::number(level->skips_left)}}));
}
