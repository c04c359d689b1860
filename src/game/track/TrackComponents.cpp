/*
 * Makes the track, train and look components known to the component registry under fixed names,
 * and writes the state of bogies and trains out as JSON. Registration ties each text name to a C++
 * type or member, so data can set those members by name. The two JSON functions go the other way:
 * they look up the live components through the engine, copy chosen members into objects and put
 * the array under one key of a record the caller owns. They only read the components, and share no
 * state with the registration.
 */
#include "game/track/TrackComponents.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/track/BogieDriver.hpp"
#include "game/track/BolaLogger.hpp"
#include "game/track/CarComponents.hpp"
#include "game/track/CarLook.hpp"
#include "game/track/CowLook.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_1x1_cross.hpp"
#include "game/track/Railway_2x2_curve.hpp"
#include "game/track/Railway_ramp.hpp"
#include "game/track/Road.hpp"
#include "game/track/RunningGearLook.hpp"
#include "game/track/TrainJump.hpp"
#include "game/track/TrainLook.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/WheelMovement.hpp"

// The strings are the contract with scene and template data, while the member pointers are checked
// by the compiler. A member can therefore be renamed freely if its string stays, but a changed
// string no longer matches data that uses the old one. The switch piece is not added here;
// registerSwitchComponents does that.
void registerTrackComponents(fw::ComponentRegistry& registry) {
    registerCarComponents(registry);
    registry.add<Railway>("Railway");
    registry.add<Road>("Road");
    registry.add<Railway_1x1>("Railway_1x1")
        .fields<Railway>()
        .field("frenando", &Railway_1x1::frenando)
        .field("velocidadFrenado", &Railway_1x1::velocidadFrenado)
        .field("color", &Railway_1x1::color);
    registry.add<Railway_1x1_cross>("Railway_1x1_cross").fields<Railway>();
    registry.add<Railway_2x2_curve>("Railway_2x2_curve").fields<Railway>();
    registry.add<Railway_ramp>("Railway_ramp").fields<Railway>();
    registry.add<TrainWheelsMove>("TrainWheelsMove")
        .field("tipo_rueda", &TrainWheelsMove::tipo_rueda)
        .field("bola", &TrainWheelsMove::bola);
    registry.add<BolaLogger>("BolaLogger");
    registry.add<BogieDriver>("BogieDriver").field("speed", &BogieDriver::speed);
    // Running state such as vel_act, estado_tren and finalizado gets no field entry here, although
    // addTrainReportFields reads it.
    registry.add<TrainMovement>("TrainMovement")
        .field("maxSpeed", &TrainMovement::maxSpeed)
        .field("walkingSnappyness", &TrainMovement::walkingSnappyness)
        .field("burn_text", &TrainMovement::burn_text)
        .field("burn_text_alpha", &TrainMovement::burn_text_alpha)
        .field("color", &TrainMovement::color)
        .field("is_wagon", &TrainMovement::is_wagon)
        .field("wheelsRight", &TrainMovement::wheelsRight)
        .field("wheelsLeft", &TrainMovement::wheelsLeft);
    registry.add<TrainJump>("TrainJump");
    registry.add<TrainLook>("TrainLook")
        .field("family", &TrainLook::family)
        .field("paint", &TrainLook::paint);
    // RunningGearLook::awake finds its parts through these references and skips a null one. For a
    // left side it also flips inverse_movement once, so data must give the value meant for the
    // right side.
    registry.add<WheelMovement>("WheelMovement")
        .field("wheel_radius", &WheelMovement::wheel_radius)
        .field("inverse_movement", &WheelMovement::inverse_movement)
        .field("wheel_fr", &WheelMovement::wheel_fr)
        .field("wheel_br", &WheelMovement::wheel_br)
        .field("biela_br", &WheelMovement::biela_br)
        .field("biela_br_anchor", &WheelMovement::biela_br_anchor)
        .field("biela_br_rot", &WheelMovement::biela_br_rot)
        .field("biela_br_rot_anchor", &WheelMovement::biela_br_rot_anchor)
        .field("piston", &WheelMovement::piston)
        .field("piston_anchor", &WheelMovement::piston_anchor)
        .field("is_wagon", &WheelMovement::is_wagon);
    // `era` is inherited, not declared in RunningGearLook itself. The private mirrored_ has no
    // entry, so it starts false and the first awake of a left side does the turning.
    registry.add<RunningGearLook>("RunningGearLook")
        .field("gear", &RunningGearLook::gear)
        .field("left", &RunningGearLook::left)
        .field("era", &RunningGearLook::era);
    registry.add<CarLook>("CarLook").field("era", &CarLook::era);
    registry.add<CowLook>("CowLook").field("era", &CowLook::era);
}

// Entries come in the order the engine's search returns them, so match bogies between records by
// `path`, not by index.
void addTrackTraceFields(fw::Engine& engine, fw::Json& record) {
    fw::Json bogies = fw::Json::array();
    for (const TrainWheelsMove* bogie : engine.findObjectsOfType<TrainWheelsMove>()) {
        bogies.push(fw::Json::object({
            {"path", fw::Json::string(bogie->gameObject().path())},
            {"nextx", fw::Json::number(bogie->nextx)},
            {"nexty", fw::Json::number(bogie->nexty)},
            {"nextz", fw::Json::number(bogie->nextz)},
            {"tipo_via", fw::Json::number(bogie->tipo_via)},
            {"sentido", fw::Json::number(bogie->sentido)},
            {"distance", fw::Json::number(bogie->distance)},
            {"descarrilar", fw::Json::boolean(bogie->descarrilar)},
        }));
    }
    // Set after the loop, so a level without bogies still gets the key, with an empty array.
    record.set("bogies", std::move(bogies));
}

// Wagons are listed along with engines, since nothing filters on is_wagon; a reader that wants
// engines alone must test that entry. Note that finalizado is written as a boolean but
// descarrilado as a number.
void addTrainReportFields(fw::Engine& engine, fw::Json& report) {
    fw::Json trains = fw::Json::array();
    for (const TrainMovement* train : engine.findObjectsOfType<TrainMovement>()) {
        const fw::Vec3 p = train->gameObject().position();
        trains.push(fw::Json::object({
            {"path", fw::Json::string(train->gameObject().path())},
            {"color", fw::Json::number(train->color)},
            {"is_wagon", fw::Json::boolean(train->is_wagon)},
            {"vel_act", fw::Json::number(train->vel_act)},
            {"estado_tren", fw::Json::number(train->estado_tren)},
            {"finalizado", fw::Json::boolean(train->finalizado)},
            {"finalizado_ok", fw::Json::boolean(train->finalizado_ok)},
            {"descarrilado", fw::Json::number(train->descarrilado)},
            {"tiempo_descarrilado", fw::Json::number(train->tiempo_descarrilado)},
            {"position",
             fw::Json::array({fw::Json::number(p.x), fw::Json::number(p.y), fw::Json::number(p.z)})},
        }));
    }
    report.set("trains", std::move(trains));
}
