/*
 * Connects the level's component classes to the data that sets them up, and writes the running
 * level's numbers into a report. registerLevelComponents() gives the registry a type name for each
 * class and pairs text keys with members; flechaFields() adds the two tutorial arrow keys that
 * several of those classes share. addLevelReportFields() works the other way, reading from the
 * level controller found in the scene and from the static counters of WorldUpdater.
 */
#include "game/level/LevelComponents.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/level/Agulles.hpp"
#include "game/level/Bank.hpp"
#include "game/level/Barrier.hpp"
#include "game/level/BarrierClicker.hpp"
#include "game/level/BifurcClicker.hpp"
#include "game/level/CameraFollow.hpp"
#include "game/level/CoinsAnim.hpp"
#include "game/level/Cow.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/Portal.hpp"
#include "game/level/Rocks.hpp"
#include "game/level/Semaforo.hpp"
#include "game/level/SemaforoClicker.hpp"
#include "game/level/Speedup.hpp"
#include "game/level/Speedup_indicator.hpp"
#include "game/level/TrainstationPickup.hpp"
#include "game/level/TutorialFlechaAlerta.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"

namespace {

// The designer's two values of a piece's tutorial arrow.
template <class T>
void flechaFields(fw::ComponentTypeBuilder<T> type) {
    // T may declare these members itself or inherit them, as Rocks does from TutorialFlecha. The
    // builder comes by value, so the end of a chain of field() calls can be passed straight in.
    type.field("showFlecha", &T::showFlecha).field("delayFlecha", &T::delayFlecha);
}

}  // namespace

// The quoted names are what the level data refers to, and the member pointers are only where the
// values go. Renaming a member is a matter for the code alone, but changing a string cuts off the
// data that uses it.
void registerLevelComponents(fw::ComponentRegistry& registry) {
    // The colours are the plane's own; a level only names the sounds of its piece.
    registry.add<HighlightPlane>("HighlightPlane")
        .field("click_clip_name", &HighlightPlane::click_clip_name)
        .field("activate_clip_name", &HighlightPlane::activate_clip_name);
    registry.add<Cow>("Cow").field("paseando", &Cow::paseando);

    registry.add<Agulles>("Agulles").field("bifurcacion", &Agulles::bifurcacion);
    flechaFields(
        registry.add<BifurcClicker>("BifurcClicker").field("bifurcSript", &BifurcClicker::bifurcSript));
    // Only the designer's four values are listed. The light's state and its remaining red time
    // have no key here.
    registry.add<Semaforo>("Semaforo")
        .field("tramo1", &Semaforo::tramo1)
        .field("tramo2", &Semaforo::tramo2)
        .field("textRojo", &Semaforo::textRojo)
        .field("textGreen", &Semaforo::textGreen);
    // The arrow belongs to the tap area, the light's parent object, so its keys are registered
    // here and not on Semaforo.
    flechaFields(registry.add<SemaforoClicker>("SemaforoClicker"));
    registry.add<Barrier>("Barrier")
        .field("tramo1", &Barrier::tramo1)
        .field("tramo2", &Barrier::tramo2)
        .field("tramo3", &Barrier::tramo3);
    // Has no fields to set, but still needs an entry for its name to be known.
    registry.add<BarrierClicker>("BarrierClicker");
    // The highlight plane is given by the designer here, while Rocks and TrainstationPickup look
    // for a child named "hilight_plane". hay_train has no key because start() works it out from
    // the trains standing on the pad.
    registry.add<Speedup>("Speedup")
        .field("vias", &Speedup::vias)
        .field("speed", &Speedup::speed)
        .field("high", &Speedup::high);
    registry.add<Speedup_indicator>("Speedup_indicator").field("textures", &Speedup_indicator::textures);

    // The two lists run in parallel, one entry per colour. The station uses at most three
    // passengers of a colour, so num_passengers {0, 5} gives none of the first colour and three of
    // the second.
    flechaFields(registry.add<TrainstationPickup>("TrainstationPickup")
                     .field("PassengerPrefabs", &TrainstationPickup::PassengerPrefabs)
                     .field("num_passengers", &TrainstationPickup::num_passengers));
    flechaFields(registry.add<Bank>("Bank")
                     .field("moneyLimit", &Bank::moneyLimit)
                     .field("trainColor", &Bank::trainColor));
    registry.add<CoinsAnim>("CoinsAnim");

    // The arrow is all a level can set: start() finds the straights by tag and the other parts by
    // child name.
    flechaFields(registry.add<Rocks>("Rocks"));
    registry.add<Portal>("Portal").field("remote_portal", &Portal::remote_portal);

    // The key "flecha_tex" fills a member with another name, flecha_tex_name, so searching the
    // code for the key leads here and not to the class.
    registry.add<TutorialFlechaAlerta>("TutorialFlechaAlerta")
        .field("showFlecha", &TutorialFlechaAlerta::showFlecha)
        .field("delayFlecha", &TutorialFlechaAlerta::delayFlecha)
        .field("flecha_tex", &TutorialFlechaAlerta::flecha_tex_name)
        .field("position_x", &TutorialFlechaAlerta::position_x)
        .field("position_y", &TutorialFlechaAlerta::position_y)
        .field("flecha_anchor", &TutorialFlechaAlerta::flecha_anchor)
        .field("alert_text", &TutorialFlechaAlerta::alert_text)
        .field("target", &TutorialFlechaAlerta::target);
    registry.add<CameraFollow>("CameraFollow")
        .field("target", &CameraFollow::target)
        .field("distance", &CameraFollow::distance)
        .field("height", &CameraFollow::height)
        .field("heightDamping", &CameraFollow::heightDamping)
        .field("rotationDamping", &CameraFollow::rotationDamping);

    // These are settings of one level. The static counters that the report reads, such as
    // num_clicks, have no key.
    registry.add<WorldUpdater>("WorldUpdater")
        .field("tutorial", &WorldUpdater::tutorial)
        .field("tutorial_image", &WorldUpdater::tutorial_image)
        .field("levelName", &WorldUpdater::levelName)
        .field("minClicks", &WorldUpdater::minClicks)
        .field("numTNT", &WorldUpdater::numTNT)
        .field("targetMoney", &WorldUpdater::targetMoney)
        .field("targetPassengers", &WorldUpdater::targetPassengers)
        .field("showing_hint", &WorldUpdater::showing_hint);
}

void addLevelReportFields(fw::Engine& engine, fw::Json& report) {
    const WorldUpdater* level = engine.findObjectOfType<WorldUpdater>();
    // The counters are static and exist without a controller, so this test is what keeps them out
    // of the report of a scene that has no level. The report is then left as it was, with no
    // "level" entry added.
    if (!level) return;
    fw::Json passengers = fw::Json::array();
    for (std::int32_t n : WorldUpdater::passengers_earned) passengers.push(fw::Json::number(n));
    // Stars are worked out only when `end` is 2, and from the final click count, not the running
    // one; with `end` at 1 they are 0 however few the clicks.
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
