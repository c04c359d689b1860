/*
 * Keeps the brake state in the piece's own fields, handed to axles as they enter, and uses two
 * slots to reach front axles already inside when it changes. Enter and exit calls have to pair up,
 * because the exit is what frees a slot while cars are running. The same slots answer which car is
 * on the piece, and a tap is passed on to the road light, if there is one.
 */
#include "game/track/Road_01.hpp"

#include "game/track/CarMovement.hpp"
#include "game/track/CarWheelsMove.hpp"
#include "game/track/RoadMesh.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

void Road_01::start() {
    currentTrainWheel1.reset();
    currentTrainWheel2.reset();
    const fw::Vec3 p = gameObject().position();
    // The origin is a corner between cells, so half a cell is taken off to reach the low one: x =
    // 12.5 gives 10, the centre of cell 2, and the block covers cells 2 and 3.
    const int x = TrackGrid::cellOf(p.x - 2.5f), z = TrackGrid::cellOf(p.z - 2.5f);
    ViasIndex& index = ViasIndex::getInstance();
    index.addRoadIndex(x, z, this);
    index.addRoadIndex(x + 1, z, this);
    index.addRoadIndex(x + 1, z + 1, this);
    index.addRoadIndex(x, z + 1, this);
    RoadMesh::addLook(gameObject(), lanes());
}

std::vector<TrackMesh::Line> Road_01::lanes() const {
    const fw::Vec3 p = gameObject().position();
    const float ang = CarWheelsMove::foldStraight(TrackGrid::headingRadians(gameObject()));
    const float height = RoadMesh::surfaceHeight(p.y);
    // The lanes run 10 each way from the centre; the piece covers 5 each way of them.
    constexpr float from = CarWheelsMove::HALF_LENGTH - TrackGrid::CELL;
    // These come to 5 and 15. The two directions measure from opposite ends, so one lane is
    // sampled from 5 to 15 and the other from 15 to 5.
    constexpr float to = CarWheelsMove::HALF_LENGTH + TrackGrid::CELL;
    std::vector<TrackMesh::Line> both;
    for (int sentido : {1, 0}) {
        // Both sampled from the low end, so that their points correspond.
        const fw::Vec2 a = CarWheelsMove::straightLanePoint(p.x, p.z, ang, sentido, sentido ? from : to);
        const fw::Vec2 b = CarWheelsMove::straightLanePoint(p.x, p.z, ang, sentido, sentido ? to : from);
        both.push_back(TrackMesh::straight({a.x, height, a.y}, {b.x, height, b.y}));
    }
    return both;
}

void Road_01::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    CarWheelsMove* axle = other.getComponent<CarWheelsMove>();
    if (!axle) return;
    const fw::Vec3 p = gameObject().position();
    axle->setTipoVia(1, p.x, p.z, TrackGrid::headingRadians(gameObject()), frenando);
    axle->setFrenadoVelocidad(velocidadFrenado);
    axle->color_via = color;
    if (is_semaforo) axle->is_semaf = true;
    if (axle->tipo_rueda != 0) return;
    // The second slot is not moved up when the first empties; the next front axle takes the first,
    // so slot order is not order of arrival.
    if (currentTrainWheel1)
        currentTrainWheel2 = axle;
    else
        currentTrainWheel1 = axle;
}

void Road_01::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    CarWheelsMove* axle = other.getComponent<CarWheelsMove>();
    if (!axle) return;
    const fw::Vec3 p = gameObject().position();
    axle->setTipoVia(0, p.x, p.z, TrackGrid::headingRadians(gameObject()), frenando);
    axle->color_via = 0;
    if (axle->tipo_rueda != 0) return;
    // A front axle that was displaced from its slot matches neither and leaves both as they are.
    if (currentTrainWheel1.get() == axle)
        currentTrainWheel1.reset();
    else if (currentTrainWheel2.get() == axle)
        currentTrainWheel2.reset();
}

void Road_01::setFrenando(bool fr) {
    // The field serves axles yet to enter, the loop those in the slots. velocidadFrenado is read
    // here, so a new strength has to be set before this call to reach them.
    frenando = fr;
    for (CarWheelsMove* axle : {currentTrainWheel1.get(), currentTrainWheel2.get()}) {
        if (!axle) continue;
        axle->frenando = fr;
        axle->setFrenadoVelocidad(velocidadFrenado);
    }
}

void Road_01::setSemaforo(SemaforoBase* s) {
    // Axles already on the piece are not marked here; is_semaf is set as an axle enters.
    semaf = s;
    is_semaforo = true;
}

void Road_01::onTapReleased() {
    if (SemaforoBase* light = semaf.get()) light->changeSemaforo();
}

CarMovement* Road_01::getTrain() {
    for (CarWheelsMove* axle : {currentTrainWheel1.get(), currentTrainWheel2.get()}) {
        if (!axle) continue;
        if (CarMovement* car = axle->gameObject().getComponentInParent<CarMovement>()) return car;
    }
    return nullptr;
}
