/*
 * Turns a car's speed into points on a lane. UpdateVia finds the road piece under the axle,
 * setTipoVia stores its geometry and the entry direction and distance, and moveNextPoint advances
 * that distance and computes the next point from it. The point is kept in nextx and nextz; the
 * object itself is not moved here. The lookup must come before the move, or the axle would
 * continue on the old piece's geometry.
 */
#include "game/track/CarWheelsMove.hpp"

#include "engine/core/Engine.hpp"
#include "game/track/Road.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

#include <cmath>

namespace {

constexpr float kHalfPi = TrackGrid::HALF_PI;

}  // namespace

void CarWheelsMove::setOtherWheels(CarWheelsMove* other) {
    other_wheels = other;
}

// The computed point starts at the axle's real position, since setTipoVia measures the entry from
// it.
void CarWheelsMove::start() {
    result = fw::Vec2(0, 0);
    const fw::Vec3 p = gameObject().position();
    nextx = p.x;
    nextz = p.z;
}

void CarWheelsMove::UpdateVia() {
    const fw::Vec3 p = gameObject().position();
    const int x = TrackGrid::cellOf(p.x);
    const int z = TrackGrid::cellOf(p.z);
    if (x == currentViaX && z == currentViaZ) return;
    Road* piece = ViasIndex::getInstance().checkRoadIndex(x, z, gameObject(), currentVia.get());
    // The cell is remembered only when the piece changes, so on a piece covering several cells the
    // lookup repeats each step while the axle is in another of them. Without a piece the flag is
    // raised, and nothing here lowers it.
    if (piece != currentVia.get()) {
        currentVia = piece;
        currentViaX = x;
        currentViaZ = z;
    }
    if (!currentVia) descarrilar = true;
}

float CarWheelsMove::stepTime() const {
    return static_cast<float>(engine().time().fixedDeltaTime());
}

float CarWheelsMove::foldStraight(float ang0) {
    // Roads take their heading as it stands, without snapping it to a quarter turn first, so a half
    // turn can come back a hair under pi (a piece placed at -180 degrees reads 179.99998): that is
    // along x too, not along z.
    const float folded = TrackGrid::foldHalfTurn(ang0);
    // Callers test for exactly 0, so angles within 0.2 radians of a half turn are set to it; a
    // quarter turn, 1.57, passes unchanged.
    return folded > TrackGrid::PI - 0.2f ? 0.0f : folded;
}

// For a piece centred on (20, 0) along x and s = 3, sentido 1 gives (13, -2.2) and sentido 0 gives
// (27, 2.2). Beyond s = 20 the point runs past the piece's end.
fw::Vec2 CarWheelsMove::straightLanePoint(float cx, float cz, float ang, int sentido, float s) {
    constexpr float h = HALF_LENGTH;
    if (ang == 0) return sentido != 0 ? fw::Vec2((cx - h) + s, cz - 2.2f) : fw::Vec2((cx + h) - s, cz + 2.2f);
    return sentido != 0 ? fw::Vec2(cx + 2.2f, (cz - h) + s) : fw::Vec2(cx - 2.1f, (cz + h) - s);
}

fw::Vec2 CarWheelsMove::curveLanePoint(float cx, float cz, float ang, float radius, int sentido, float s) {
    // Arc length over radius is the angle covered. With ang 0, sentido 0 starts at (cx, cz -
    // radius) and sentido 1 at (cx + radius, cz), and they run towards each other.
    const float u = s / radius;
    const float theta = (sentido == 1 ? kHalfPi - u : u) - ang - kHalfPi;
    return {cx + radius * std::cos(theta), cz + radius * std::sin(theta)};
}

void CarWheelsMove::setTipoVia(int tipo, float cx0, float cz0, float ang0, bool freno) {
    is_semaf = false;
    is_rocks = false;
    frenando = freno;
    // A braking piece resets the strength to 1, so another strength has to be set after this call.
    if (freno) frenado_velocidad = 1;
    cx = cx0;
    cz = cz0;
    ang = ang0;
    tipo_via = tipo;
    const fw::Vec3 world = gameObject().position();
    const fw::Vec2 here(nextx, nextz);

    if (tipo == 1) {
        ang = foldStraight(ang0);
        constexpr float h = HALF_LENGTH;
        // The ends lie on the axle's own line across the road, so the distance is along the road.
        const fw::Vec2 low = ang == 0 ? fw::Vec2(cx - h, world.z) : fw::Vec2(world.x, cz - h);
        const fw::Vec2 high = ang == 0 ? fw::Vec2(cx + h, world.z) : fw::Vec2(world.x, cz + h);
        const CarWheelsMove* front = tipo_rueda == 0 ? this : other_wheels.get();
        const CarWheelsMove* rear = tipo_rueda == 0 ? other_wheels.get() : this;
        fw::Vec2 travel(0, 0);
        // Both axles use the same rear-to-front vector; it stays zero while they are not paired.
        if (front && rear) travel = fw::Vec2(front->nextx - rear->nextx, front->nextz - rear->nextz);
        const TrackGrid::Entry entry = TrackGrid::straightEntry(low, high, travel, here);
        sentido = entry.sentido;
        distance = entry.distance;
    } else if (tipo == 2) {
        // An axle 8.5 from the centre takes the 7.9 lane and one at 11 takes 12.35; exactly 10
        // counts as inner.
        const float r =
            glm::length(fw::Vec2(world.x - cx, world.z - cz)) <= LANE_SPLIT ? INNER_LANE : OUTER_LANE;
        radius = r;
        const TrackGrid::Entry entry = TrackGrid::arcEntry({cx, cz}, r, -kHalfPi - ang, -ang, here);
        sentido = entry.sentido;
        distance = entry.distance;
        const float s = entry.s;
        // Here s is an angle from the curve's first end, and the computed point is moved onto the
        // lane at once.
        nextx = cx + r * std::cos(s - ang - kHalfPi);
        nextz = cz + r * std::sin(s - ang - kHalfPi);
    }
}

void CarWheelsMove::calculateNextPoint(float vel_act, int sentido) {
    // Looks one step ahead without changing distance; moveNextPoint adds the same step afterwards.
    const float s = distance + stepTime() * vel_act;
    if (tipo_via == 1)
        result = straightLanePoint(cx, cz, ang, sentido, s);
    else if (tipo_via == 2)
        result = curveLanePoint(cx, cz, ang, radius, sentido, s);
}

void CarWheelsMove::moveNextPoint(float vel_act) {
    const float dt = stepTime();
    if (tipo_via == 0) {
        nextx += dt * last_vx;
        nextz += dt * last_vz;
        return;
    }
    const float x0 = nextx, z0 = nextz;
    calculateNextPoint(vel_act, sentido);
    nextx = result.x;
    nextz = result.y;
    distance += dt * vel_act;
    // Halved, as the rail followers do: an axle off the road coasts at half its last speed.
    if (dt > 0) {
        // A step of 0.2 units in 0.02 seconds is 10 units per second and is stored as 5. A zero
        // step keeps the previous estimate and avoids dividing by zero.
        last_vx = (result.x - x0) / (2 * dt);
        last_vz = (result.y - z0) / (2 * dt);
    }
}

void CarWheelsMove::setFrenadoVelocidad(float vel) {
    frenado_velocidad = vel;
}
