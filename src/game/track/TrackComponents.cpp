#include "game/track/TrackComponents.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/track/BogieDriver.hpp"
#include "game/track/BolaLogger.hpp"
#include "game/track/CarComponents.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_1x1_cross.hpp"
#include "game/track/Railway_2x2_curve.hpp"
#include "game/track/Railway_ramp.hpp"
#include "game/track/Road.hpp"
#include "game/track/TrainWheelsMove.hpp"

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
}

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
    record.set("bogies", std::move(bogies));
}
