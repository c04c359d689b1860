#include "game/level/LevelComponents.hpp"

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
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"

namespace {

// The designer's two values of a piece's tutorial arrow.
template <class T>
void flechaFields(fw::ComponentTypeBuilder<T> type) {
    type.field("showFlecha", &T::showFlecha).field("delayFlecha", &T::delayFlecha);
}

}  // namespace

void registerLevelComponents(fw::ComponentRegistry& registry) {
    // The colours are the plane's own; a level only names the sounds of its piece.
    registry.add<HighlightPlane>("HighlightPlane")
        .field("click_clip_name", &HighlightPlane::click_clip_name)
        .field("activate_clip_name", &HighlightPlane::activate_clip_name);
    registry.add<Cow>("Cow").field("paseando", &Cow::paseando);

    registry.add<Agulles>("Agulles").field("bifurcacion", &Agulles::bifurcacion);
    flechaFields(
        registry.add<BifurcClicker>("BifurcClicker").field("bifurcSript", &BifurcClicker::bifurcSript));
    registry.add<Semaforo>("Semaforo")
        .field("tramo1", &Semaforo::tramo1)
        .field("tramo2", &Semaforo::tramo2)
        .field("textRojo", &Semaforo::textRojo)
        .field("textGreen", &Semaforo::textGreen);
    flechaFields(registry.add<SemaforoClicker>("SemaforoClicker"));
    registry.add<Barrier>("Barrier")
        .field("tramo1", &Barrier::tramo1)
        .field("tramo2", &Barrier::tramo2)
        .field("tramo3", &Barrier::tramo3);
    registry.add<BarrierClicker>("BarrierClicker");
    registry.add<Speedup>("Speedup")
        .field("vias", &Speedup::vias)
        .field("speed", &Speedup::speed)
        .field("high", &Speedup::high);
    registry.add<Speedup_indicator>("Speedup_indicator").field("textures", &Speedup_indicator::textures);

    flechaFields(registry.add<TrainstationPickup>("TrainstationPickup")
                     .field("PassengerPrefabs", &TrainstationPickup::PassengerPrefabs)
                     .field("num_passengers", &TrainstationPickup::num_passengers));
    flechaFields(registry.add<Bank>("Bank")
                     .field("moneyLimit", &Bank::moneyLimit)
                     .field("trainColor", &Bank::trainColor));
    registry.add<CoinsAnim>("CoinsAnim");

    flechaFields(registry.add<Rocks>("Rocks"));
    registry.add<Portal>("Portal").field("remote_portal", &Portal::remote_portal);

    registry.add<TutorialFlechaAlerta>("TutorialFlechaAlerta")
        .field("showFlecha", &TutorialFlechaAlerta::showFlecha)
        .field("delayFlecha", &TutorialFlechaAlerta::delayFlecha)
        .field("flecha_tex", &TutorialFlechaAlerta::flecha_tex_name)
        .field("position_x", &TutorialFlechaAlerta::position_x)
        .field("position_y", &TutorialFlechaAlerta::position_y)
        .field("flecha_anchor", &TutorialFlechaAlerta::flecha_anchor)
        .field("alert_text", &TutorialFlechaAlerta::alert_text);
    registry.add<CameraFollow>("CameraFollow")
        .field("target", &CameraFollow::target)
        .field("distance", &CameraFollow::distance)
        .field("height", &CameraFollow::height)
        .field("heightDamping", &CameraFollow::heightDamping)
        .field("rotationDamping", &CameraFollow::rotationDamping);
}
