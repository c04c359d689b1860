/*
 * Connects the road and car types to their names in data files, and describes the running cars for
 * a report. Registration decides which members data may set; state worked out while driving is
 * left out. The report goes the other way, reading live cars from the engine without changing
 * them.
 */
#include "game/track/CarComponents.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/CarWheelsMove.hpp"
#include "game/track/InminentCollision.hpp"
#include "game/track/NoiseMovement.hpp"
#include "game/track/Parachoques.hpp"
#include "game/track/PlayAudioOnTrain.hpp"
#include "game/track/Road.hpp"
#include "game/track/Road_01.hpp"
#include "game/track/Road_curve.hpp"
#include "game/track/UVAnimation.hpp"

void registerCarComponents(fw::ComponentRegistry& registry) {
    // Road's shared fields are added to Road_01's own, so a road piece of either kind accepts the
    // same basic keys.
    registry.add<Road_01>("Road_01")
        .fields<Road>()
        .field("frenando", &Road_01::frenando)
        .field("velocidadFrenado", &Road_01::velocidadFrenado)
        .field("color", &Road_01::color);
    registry.add<Road_curve>("Road_curve").fields<Road>();
    // Lane, direction and distance are worked out from the piece the axle stands on, so the data
    // only says which axle it is.
    registry.add<CarWheelsMove>("CarWheelsMove").field("tipo_rueda", &CarWheelsMove::tipo_rueda);
    // Speed and the destroyed flag have no key; CarMovement::start sets both to 0 anyway.
    registry.add<CarMovement>("CarMovement")
        .field("maxSpeed", &CarMovement::maxSpeed)
        .field("walkingSnappyness", &CarMovement::walkingSnappyness)
        .field("y_pos", &CarMovement::y_pos)
        .field("pinturas", &CarMovement::pinturas);
    // A type without fields still needs its entry to be known by name.
    registry.add<Parachoques>("Parachoques");
    registry.add<NoiseMovement>("NoiseMovement")
        .field("noiseAmplitude", &NoiseMovement::noiseAmplitude)
        .field("noiseOscillationSpeed", &NoiseMovement::noiseOscillationSpeed);
    registry.add<InminentCollision>("InminentCollision");
    registry.add<PlayAudioOnTrain>("PlayAudioOnTrain");
    registry.add<UVAnimation>("UVAnimation")
        .field("USpeed", &UVAnimation::USpeed)
        .field("VSpeed", &UVAnimation::VSpeed)
        .field("numMaterial", &UVAnimation::numMaterial)
        .field("typeTextureNames", &UVAnimation::typeTextureNames);
}

void addCarReportFields(fw::Engine& engine, fw::Json& report) {
    fw::Json cars = fw::Json::array();
    // Destroyed cars are listed too, told apart by a `descarrilado` of 1. The position is that of
    // the body, not of an axle.
    for (const CarMovement* car : engine.findObjectsOfType<CarMovement>()) {
        const fw::Vec3 p = car->gameObject().position();
        cars.push(fw::Json::object({
            {"path", fw::Json::string(car->gameObject().path())},
            {"descarrilado", fw::Json::number(car->descarrilado)},
            {"position",
             fw::Json::array({fw::Json::number(p.x), fw::Json::number(p.y), fw::Json::number(p.z)})},
        }));
    }
    // Set outside the loop, so a level without cars reports an empty list instead of lacking the
    // key.
    report.set("cars", std::move(cars));
}
