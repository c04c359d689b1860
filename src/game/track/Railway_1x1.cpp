/*
 * Registers the piece in its grid cell and lays its look, then passes its brake, colour and stop
 * settings to each bogie that enters. It also remembers the front bogie, and through it
 * `setFrenando` reaches a train already on the piece and `getTrain` finds the vehicle. Changes to
 * the other settings reach a bogie only at its next entry.
 */
#include "game/track/Railway_1x1.hpp"

#include "game/track/TrackGrid.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

void Railway_1x1::start() {
    currentTrainWheel.reset();
    const fw::Vec3 p = gameObject().position();
    ViasIndex::getInstance().addViaIndex(TrackGrid::cellOf(p.x), TrackGrid::levelOf(p.y),
                                         TrackGrid::cellOf(p.z), this);
    TrackMesh::addLook(gameObject(), centreLines());
}

std::vector<TrackMesh::Line> Railway_1x1::centreLines() const {
    const fw::Vec3 p = gameObject().position();
    const fw::Vec3 centre(p.x, TrackGrid::railHeight(TrackGrid::levelOf(p.y)), p.z);
    // A bogie snaps the heading and folds it to a half turn: anything but 0 runs along z.
    const float ang =
        TrackGrid::foldHalfTurn(TrackGrid::snapQuarterTurn(TrackGrid::headingRadians(gameObject())));
    // Half the cell's 5 units to each side of the centre. A heading of 180 degrees folds to 0 and
    // gives the same line along x; 90 and 270 both give z.
    const fw::Vec3 half = ang != 0 ? fw::Vec3(0, 0, 2.5f) : fw::Vec3(2.5f, 0, 0);
    return {TrackMesh::straight(centre - half, centre + half)};
}

void Railway_1x1::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    // setTipoVia clears the stop markers and resets the strength of a braking piece, so what this
    // piece says about them comes after it.
    bogie->setTipoVia(1, p.x, p.z, TrackGrid::headingRadians(gameObject()), frenando);
    bogie->setFrenadoVelocidad(velocidadFrenado);
    bogie->color_via = color;
    // Only ever raised here, never lowered: on a plain piece the markers stay as `setTipoVia` left
    // them.
    if (is_semaforo) {
        bogie->is_semaf = true;
        const fw::GameObject* parent = gameObject().parent();
        if (parent && parent->name() == "Railway_rocks") bogie->is_rocks = true;
    }
    // Rear bogies are not kept, so the train counts as on the piece from its front bogie's entry
    // to that bogie's exit.
    if (bogie->tipo_rueda == 0) currentTrainWheel = bogie;
}

void Railway_1x1::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    const fw::Vec3 p = gameObject().position();
    // Kind 0 tells the bogie that it has left this piece's geometry.
    bogie->setTipoVia(0, p.x, p.z, TrackGrid::headingRadians(gameObject()), frenando);
    bogie->color_via = 0;
    // Two front bogies overlapping here: the first to leave clears it, whichever entered last.
    if (bogie->tipo_rueda == 0) currentTrainWheel.reset();
}

// The flag is stored even with no bogie here, and the next one to enter receives it. A bogie
// already on the piece gets the strength again too, so a changed `velocidadFrenado` takes effect
// with this call.
void Railway_1x1::setFrenando(bool fr) {
    frenando = fr;
    if (TrainWheelsMove* bogie = currentTrainWheel.get()) {
        bogie->frenando = fr;
        bogie->setFrenadoVelocidad(velocidadFrenado);
    }
}

void Railway_1x1::setSemaforo(SemaforoBase* s) {
    // With nullptr the piece is still a controlled stop, but a tap on it does nothing.
    semaf = s;
    is_semaforo = true;
}

void Railway_1x1::onTapReleased() {
    if (SemaforoBase* light = semaf.get()) light->changeSemaforo();
}

TrainMovement* Railway_1x1::getTrain() {
    TrainWheelsMove* bogie = currentTrainWheel.get();
    // The vehicle is looked for only on the bogie's direct parent, so bogies must be immediate
    // children of the object with the TrainMovement.
    fw::GameObject* vehicle = bogie ? bogie->gameObject().parent() : nullptr;
    return vehicle ? vehicle->getComponent<TrainMovement>() : nullptr;
}
