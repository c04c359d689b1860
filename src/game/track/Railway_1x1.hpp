#pragma once
// The one-cell straight, and the piece that stations, traffic lights, banks, rocks and speed-up pads
// act through: it carries a brake flag, a brake strength and a colour, which it hands to every bogie
// entering it, and it keeps the front bogie currently on it so that a light turning red or a station
// letting go acts on a train already standing there.

#include "game/track/Railway.hpp"
#include "game/track/SemaforoBase.hpp"

class TrainMovement;
class TrainWheelsMove;

class Railway_1x1 : public Railway {
public:
    bool frenando = false;       // brake trains on this piece
    float velocidadFrenado = 1;  // brake strength handed to the bogie; negative speeds the train up
    int color = 0;               // colour index (0 none, 1 to 4)
    fw::Ref<TrainWheelsMove> currentTrainWheel;  // the front bogie on the piece
    fw::Ref<SemaforoBase> semaf;                 // the traffic light a tap on the piece toggles
    bool is_semaforo = false;                    // a controlled stop (light, station, bank or rocks)

    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void setFrenando(bool fr) override;
    void start() override;
    // One line through the cell's centre along x or z, whichever the bogies take from the heading.
    std::vector<TrackMesh::Line> centreLines() const override;
    // Makes the piece a controlled stop; lights pass themselves, stations, banks and rocks nullptr.
    virtual void setSemaforo(SemaforoBase* s);
    void onTapReleased() override;
    // The train whose front bogie is on the piece, or nullptr.
    virtual TrainMovement* getTrain();
};
