#pragma once
// The bogie track follower: one on each bogie object of a train vehicle (tagged "trainpoint", a
// child of the vehicle). Once per physics step the vehicle's controller calls `moveNextPoint`: the
// bogie turns its position into a grid cell, asks the registry for the piece there when the cell
// changed (the piece answers through `setTipoVia`), and advances its point along the piece's
// straight, arc or ramp path. A bogie that finds no piece under it raises `descarrilar` for good and
// goes on along the last piece's geometry, extended past its end.
//
// Distances advance by speed times the nominal frame step of the level's frame rate (`stepTime`),
// although the stepping itself happens in the physics step. Geometry is single precision throughout, with the
// grid's constants (TrackGrid), so that every bogie lands exactly where the track was laid out.
//
// Piece kinds (`tipo_via`): 0 none (coast on the last velocity), 1 straight of length 5, 2 quarter
// arc, 3 crossing (stored as 1, keeping the bogie's heading), 4 straight of length 10, 5 no geometry
// (keep the last point), 6 quarter arc turned a further quarter turn, 7 ramp path.
// Direction (`sentido`): on a straight 1 is towards increasing x or z, on an arc 0 is from its first
// end to its second, on a ramp 0 is from the first control point to the last.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/track/TrackGrid.hpp"

#include <string>
#include <vector>

class Railway;

class TrainWheelsMove : public fw::Component {
public:
    int tipo_rueda = 0;  // 0 front bogie, anything else rear bogie (set in the scene)
    int tipo_via = 0;
    float distance = 0;  // travelled on the current piece from its entry end, units
    float radius = TrackGrid::CURVE_RADIUS;
    float cx = 0, cz = 0;            // straight centre or arc centre, world units
    float ang = 0;                   // heading of the current piece, radians, snapped to quarter turns
    float last_vx = 0, last_vz = 0;  // velocity estimate while no piece is followed, units per second
    bool descarrilar = false;
    int sentido = 0;
    float nextx = 0, nexty = 0, nextz = 0;  // the computed rail position, world units
    bool frenando = false;
    bool estacion_equibocada = false;
    float frenado_velocidad = 1;
    fw::Ref<TrainWheelsMove> other_wheels;
    fw::Vec3 result{0, 0, 0};
    int color_via = 0;
    bool is_semaf = false;
    bool is_rocks = false;
    fw::Ref<Railway> currentVia;
    int currentViaX = -1000000, currentViaZ = -1000000;
    std::vector<fw::Vec3> points;
    float points_length = 0;
    // Template path of a debug marker dropped at every computed point; empty for none.
    std::string bola;
    float inc = 0;  // distance advanced in the current step, units

    virtual void setOtherWheels(TrainWheelsMove* other);
    void start() override;
    virtual void setPoints(const std::vector<fw::Vec3>& p);
    virtual void UpdateVia();
    virtual void updatepos();
    virtual float roundHeight(float input);
    virtual void calculateNextPoint(float vel_act, int sentido);
    virtual void moveNextPoint(float vel_act);
    virtual void setFrenadoVelocidad(float vel);
    virtual void setTipoVia(int tipo, float cx0, float cz0, float ang0, bool freno);

    // Seconds of game time a train advances by in one physics step: the nominal frame step.
    float stepTime() const;

private:
    float straightHalfLength() const { return tipo_via == 4 ? 5.0f : 2.5f; }
    float arcTurn() const;  // 0 for kind 2, a quarter turn for kind 6
    fw::Vec3 rampPoint(float t) const;
    void dropMarker();
};
