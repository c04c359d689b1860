#include "game/track/TrainWheelsMove.hpp"

#include "engine/core/Engine.hpp"
#include "game/track/BolaLogger.hpp"
#include "game/track/CatmullRomPath.hpp"
#include "game/track/Railway.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

#include <cmath>

namespace {

constexpr float kPi = TrackGrid::PI;
constexpr float kHalfPi = TrackGrid::HALF_PI;
constexpr float kThreeHalfPi = TrackGrid::THREE_HALF_PI;

float horizontalDistance(float x, float z, fw::Vec3 p) {
    return glm::length(fw::Vec2(p.x - x, p.z - z));
}

// The unit vector of a difference, or zero for one too short to have a direction.
fw::Vec3 unitOrZero(fw::Vec3 v) {
    const float length = glm::length(v);
    return length <= 0.00001f ? fw::Vec3(0, 0, 0) : v / length;
}

}  // namespace

void TrainWheelsMove::setOtherWheels(TrainWheelsMove* other) {
    other_wheels = other;
}

void TrainWheelsMove::start() {
    result = fw::Vec3(0, gameObject().position().y, 0);
    updatepos();
}

void TrainWheelsMove::setPoints(const std::vector<fw::Vec3>& p) {
    points = p;
    points_length = CatmullRomPath::length(points);
}

void TrainWheelsMove::UpdateVia() {
    // The bogie object's own position: where the vehicle was placed at the end of the last step,
    // not the point computed for this one.
    const fw::Vec3 p = gameObject().position();
    const int x = TrackGrid::cellOf(p.x);
    const int z = TrackGrid::cellOf(p.z);
    const int y = TrackGrid::levelOf(p.y);
    // Only the horizontal cell decides when to ask again; inside a multi-cell piece the stored cell
    // stays the entry cell, so the lookup repeats there on each step (without notifications).
    if (x == currentViaX && z == currentViaZ) return;
    Railway* piece = ViasIndex::getInstance().checkViaIndex(x, y, z, gameObject(), currentVia.get());
    if (piece != currentVia.get()) {
        currentVia = piece;
        currentViaX = x;
        currentViaZ = z;
    }
    if (!currentVia) descarrilar = true;
}

void TrainWheelsMove::updatepos() {
    const fw::Vec3 p = gameObject().position();
    nexty = roundHeight(p.y - TrackGrid::RAIL_HEIGHT) + TrackGrid::RAIL_HEIGHT;
    nextx = p.x;
    nextz = p.z;
}

float TrainWheelsMove::roundHeight(float input) {
    return TrackGrid::roundHalfEven(input / TrackGrid::LEVEL) * TrackGrid::LEVEL;
}

float TrainWheelsMove::stepTime() const {
    // Trains advance, inside each physics step, by the frame step of the frame rate the level asks
    // for (1 / 30 s at the levels' 30 frames per second), never by a measured frame time. On a device
    // that holds its frame rate this is the smoothed frame step the trains were tuned with, so every
    // level keeps its speeds, and the sounds and animations timed to them; on a loaded machine the
    // frames grow but the trains do not, so a puzzle's answer does not depend on the machine. (By the
    // physics step itself they would run at 0.6 of the speed the levels were built for.) Scaled by the
    // time scale: a pause stops them.
    return static_cast<float>(engine().time().nominalDeltaTime());
}

float TrainWheelsMove::arcTurn() const {
    return tipo_via == 6 ? kHalfPi : 0.0f;
}

void TrainWheelsMove::setTipoVia(int tipo, float cx0, float cz0, float ang0, bool freno) {
    is_semaf = false;
    is_rocks = false;
    frenando = freno;
    if (freno) frenado_velocidad = 1;
    cx = cx0;
    cz = cz0;

    // The way the vehicle points (front bogie minus rear bogie).
    const TrainWheelsMove* front = tipo_rueda == 0 ? this : other_wheels.get();
    const TrainWheelsMove* rear = tipo_rueda == 0 ? other_wheels.get() : this;
    fw::Vec2 travel(0, 0);
    if (front && rear) travel = fw::Vec2(front->nextx - rear->nextx, front->nextz - rear->nextz);

    // A crossing is a plain straight along whichever of its two tracks the bogie arrived on: the
    // one nearer the way the vehicle points. Not the heading of the piece before, which is what
    // the bogie's `ang` holds: after a curve that is the curve's own heading, and half the curves
    // are laid with it across the way a train runs off them, which put the train onto the other
    // track of the crossing and off the rails.
    float heading = ang0;
    if (tipo == 3) {
        tipo = 1;
        heading = ang;
        if (travel != fw::Vec2(0, 0))
            heading = std::fabs(travel.x) >= std::fabs(travel.y) ? 0.0f : static_cast<float>(kPi) / 2;
    }
    tipo_via = tipo;
    ang = TrackGrid::snapQuarterTurn(heading);

    if (tipo == 1 || tipo == 4) {
        ang = TrackGrid::foldHalfTurn(ang);
        const float h = straightHalfLength();
        const bool alongZ = ang != 0;
        const fw::Vec2 low = alongZ ? fw::Vec2(cx, cz - h) : fw::Vec2(cx - h, cz);
        const fw::Vec2 high = alongZ ? fw::Vec2(cx, cz + h) : fw::Vec2(cx + h, cz);

        // The way the vehicle points picks the end the bogie entered by.

        const TrackGrid::Entry entry = TrackGrid::straightEntry(low, high, travel, fw::Vec2(nextx, nextz));
        sentido = entry.sentido;
        distance = entry.distance;
    } else if (tipo == 2 || tipo == 6) {
        const float r = radius;
        const float a = ang;
        const float k = arcTurn();
        const TrackGrid::Entry entry =
            TrackGrid::arcEntry({cx, cz}, r, kPi - a + k, kThreeHalfPi - a + k, fw::Vec2(nextx, nextz));
        sentido = entry.sentido;
        distance = entry.distance;
        const float s = entry.s;
        // Onto the arc, at the angle the bogie stands at.
        nextx = cx + r * std::cos(s + kPi - a + k);
        nextz = cz + r * std::sin(s + kPi - a + k);
    } else if (tipo == 7) {
        ang = TrackGrid::foldHalfTurn(ang);
        if (points.empty()) return;
        const float d0 = horizontalDistance(nextx, nextz, points.front());
        const float dn = horizontalDistance(nextx, nextz, points.back());
        if (d0 < dn) {
            sentido = 0;
            distance = d0;
        } else {
            sentido = 1;
            distance = dn;
        }
    }
}

fw::Vec3 TrainWheelsMove::rampPoint(float t) const {
    // Past either end the path goes on in a straight line along its end segment.
    if (t < 0) {
        const fw::Vec3 d = unitOrZero(points[1] - points[0]);
        return points[0] + d * (t * points_length);
    }
    if (t > 1) {
        const std::size_t n = points.size();
        const fw::Vec3 d = unitOrZero(points[n - 1] - points[n - 2]);
        return points[n - 1] + d * ((t - 1) * points_length);
    }
    return CatmullRomPath::point(points, t);
}

void TrainWheelsMove::calculateNextPoint(float vel_act, int sentido) {
    const float s = stepTime() * vel_act + distance;
    if (tipo_via == 1 || tipo_via == 4) {
        const float h = straightHalfLength();
        if (ang != 0) {
            result.x = cx;
            result.z = sentido != 0 ? (cz - h) + s : (h + cz) - s;
        } else {
            result.z = cz;
            result.x = sentido != 0 ? (cx - h) + s : (h + cx) - s;
        }
    } else if (tipo_via == 2 || tipo_via == 6) {
        const float u = s / radius;
        const float theta = (sentido == 1 ? kHalfPi - u : u) + kPi - ang + arcTurn();
        result.x = cx + radius * std::cos(theta);
        result.z = cz + radius * std::sin(theta);
    } else if (tipo_via == 7) {
        // A ramp handed over without its points (or with one) has no path: keep the point.
        if (points.size() < 2 || points_length <= 0) return;
        float t = s / points_length;
        if (sentido == 1) t = 1 - t;
        result = rampPoint(t);
    }
    // Any other kind keeps the last point; only a ramp changes the height.
}

void TrainWheelsMove::moveNextPoint(float vel_act) {
    UpdateVia();
    const float dt = stepTime();
    inc = dt * vel_act;
    if (tipo_via != 0) {
        const float x0 = nextx, z0 = nextz;
        calculateNextPoint(vel_act, sentido);
        nextx = result.x;
        nexty = result.y;
        nextz = result.z;
        distance += inc;
        // Halved on purpose: a bogie that comes off the track coasts at half its last speed. With
        // time stopped there is no step to measure a velocity over; keep the last one.
        if (dt > 0) {
            last_vx = (result.x - x0) / (2 * dt);
            last_vz = (result.z - z0) / (2 * dt);
        }
    } else {
        nextx += dt * last_vx;
        nextz += dt * last_vz;
    }
    if (!bola.empty()) dropMarker();
}

void TrainWheelsMove::dropMarker() {
    const fw::Vec3 at(nextx, nexty, nextz);
    fw::GameObject* marker = engine().instantiate(bola, at, fw::Quat(1, 0, 0, 0));
    if (!marker) {
        // The engine has logged why; one line is enough, not fifty a second.
        bola.clear();
        return;
    }
    BolaLogger* logger = marker->getComponent<BolaLogger>();
    if (!logger) logger = &marker->addComponent<BolaLogger>();
    logger->tipo_via = std::to_string(tipo_via);
    logger->pos = at;
    logger->dist = distance;
}

void TrainWheelsMove::setFrenadoVelocidad(float vel) {
    frenado_velocidad = vel;
}
