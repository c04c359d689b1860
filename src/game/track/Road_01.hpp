#pragma once
// The two-by-two straight road, placed at the corner its four cells share, along x (heading 0 or a
// half turn) or along z. It hands every axle entering it a straight lane, its brake flag, brake
// strength and colour, and keeps the front axles on it in two slots, so that a barrier or road light
// lowered while cars stand on the piece stops them at once. Only two slots: a third car's front
// axle displaces the second, which keeps the brake flag it had.

#include "game/track/Road.hpp"
#include "game/track/SemaforoBase.hpp"

class CarMovement;
class CarWheelsMove;

class Road_01 : public Road {
public:
    bool frenando = false;       // stop cars on this piece
    float velocidadFrenado = 1;  // brake strength handed to the axles
    int color = 0;
    fw::Ref<CarWheelsMove> currentTrainWheel1, currentTrainWheel2;  // front axles on the piece
    fw::Ref<SemaforoBase> semaf;  // the road light a tap on the piece toggles
    bool is_semaforo = false;

    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void start() override;
    virtual void setSemaforo(SemaforoBase* s);
    void update() override {}
    void onTapReleased() override;
    virtual void setFrenando(bool fr);
    // The car whose front axle is in the first slot, else the second; nullptr for none.
    virtual CarMovement* getTrain();
    // Across the whole block, both directions.
    std::vector<TrackMesh::Line> lanes() const override;
};
