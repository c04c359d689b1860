#pragma once
// The axle follower of a car: one on each axle object (tagged "trainpoint", named "TrainPointDel" at
// the front and "TrainPointTras" at the rear, children of the car). It mirrors the train's bogie
// follower with the road's own rules: the road registry (cells with no level) is asked when the
// axle's cell has changed, and the entered road piece hands over a straight (kind 1, half-length 10)
// or a quarter curve (kind 2) through `setTipoVia`; the car controller has both axles look the road
// up and then moves them along it once a physics step, on the physics step's length. (Looked up once
// a rendered frame, an axle would run on past a piece's end for as many steps as a frame holds, and
// a car's path would depend on how long the machine's frames take.)
//
// Cars keep to the right-hand lane: on a straight along x at 2.2 units to the side of the piece's
// centre line, along +z 2.2, along -z 2.1; on a curve the lane radius is 7.9 (inner) or 12.35
// (outer), whichever side of 10 units from the curve's centre the axle enters on. `sentido` and
// the kinds mean what they mean to the rail followers (see TrainWheelsMove).

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class Road;

class CarWheelsMove : public fw::Component {
public:
    static constexpr float HALF_LENGTH = 10;                        // of a straight road's geometry, units
    static constexpr float INNER_LANE = 7.9f, OUTER_LANE = 12.35f;  // curve lane radii, units
    static constexpr float LANE_SPLIT = 10;  // entering nearer the centre than this: inner lane

    int tipo_rueda = 0;              // 0 front axle, anything else rear axle (set in the scene)
    int tipo_via = 0;                // 0 none, 1 straight road, 2 road curve
    float distance = 0;              // travelled on the current piece from its entry end, units
    float radius = 7.85f;            // lane radius on a curve, set on entry
    float cx = 0, cz = 0;            // centre of the current piece (straight centre or curve centre)
    float ang = 0;                   // heading of the current piece, radians; not snapped
    float last_vx = 0, last_vz = 0;  // velocity estimate while no piece is followed, units/s
    bool descarrilar = false;        // no road piece under the axle
    int sentido = 0;
    float nextx = 0, nextz = 0;  // computed position; cars have no height
    bool frenando = false;
    float frenado_velocidad = 1;
    fw::Ref<CarWheelsMove> other_wheels;
    fw::Vec2 result{0, 0};
    int color_via = 0;
    bool is_semaf = false;
    bool is_rocks = false;
    fw::Ref<Road> currentVia;
    int currentViaX = -1000000, currentViaZ = -1000000;

    virtual void setOtherWheels(CarWheelsMove* other);
    void start() override;
    // The road lookup, once a physics step before the car moves (called by the car controller).
    virtual void UpdateVia();
    virtual void calculateNextPoint(float vel_act, int sentido);
    virtual void moveNextPoint(float vel_act);
    virtual void setFrenadoVelocidad(float vel);
    virtual void setTipoVia(int tipo, float cx0, float cz0, float ang0, bool freno);

    // --- the lanes, for the followers and for the roads' look alike ---
    // A straight road whose heading folds to `ang` (0: along x), centred on (cx, cz): the point
    // `s` units from the entry end of the lane driven in direction `sentido`.
    static fw::Vec2 straightLanePoint(float cx, float cz, float ang, int sentido, float s);
    // A road curve of heading `ang` about (cx, cz): the point `s` units along the lane of `radius`
    // from the end that `sentido` enters by (0: the first end, at angle -pi/2 - ang).
    static fw::Vec2 curveLanePoint(float cx, float cz, float ang, float radius, int sentido, float s);
    // A straight's heading folded to a half turn: 0 along x, anything else along z.
    static float foldStraight(float ang0);

private:
    float stepTime() const;  // the physics step, seconds of game time
};
