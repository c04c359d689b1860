#include "game/track/Railway_2x2_bifurc.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Animation.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/look/EraStyle.hpp"
#include "game/look/ModelKit.hpp"
#include "game/track/SwitchBlades.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

#include <cmath>
#include <string>

namespace {

constexpr float kPi = TrackGrid::PI;

struct Offset {
    float x, z;
};

// What lines the curve up with its neighbours, by quarter index 0 to 3 of the heading; any other
// index (a heading that rounds to 360 degrees) gets none.
constexpr Offset kCentreCorrection[2][4] = {
    {{-0.3033f, 0.0467f}, {0.0467f, 0.3033f}, {0.3033f, -0.0467f}, {-0.0467f, -0.3033f}},  // type 1
    {{0.3033f, 0.36f}, {0.0467f, 0.010003f}, {-0.3033f, 0.2666f}, {-0.0467f, 0.6166f}},    // type 2
};
// Where the curved branch's arc is centred, from the corrected centre, by quarter index.
constexpr Offset kCurveOffset[2][4] = {
    {{0.4f, 0}, {0, -0.4f}, {-0.4f, 0}, {0, 0.4f}},  // type 1
    {{-0.4f, 0}, {0, 0.4f}, {0.4f, 0}, {0, -0.4f}},  // type 2
};

Offset byQuarter(const Offset (&table)[2][4], int tipo, int quarter) {
    if (quarter < 0 || quarter > 3) return {0, 0};
    return table[tipo == 2 ? 1 : 0][quarter];
}

constexpr float kCurveOverhang = 0.3f;
// Where the branches share a bed near their common end, the second branch's look sits this much
// lower, so that the first one's faces win the depth test instead of flickering with the second's.
constexpr float kSecondBranchSink = 0.03f;

void setShown(fw::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void Railway_2x2_bifurc::start() {
    const fw::Vec3 p = gameObject().position();
    const float a = TrackGrid::headingRadians(gameObject());
    ang = a;
    if (tipo_bifurcacion < 1 || tipo_bifurcacion > 3) {
        engine().log().error("Railway_2x2_bifurc on '" + gameObject().path() + "': tipo_bifurcacion is " +
                             std::to_string(tipo_bifurcacion) + ", not 1, 2 or 3; laid out as type 1");
        tipo_bifurcacion = 1;
    }

    if (tipo_bifurcacion != 3) {
        if (tipo_bifurcacion == 1) {
            cx = p.x + std::cos(kPi / 4 - a + kPi) * -7.5f;
            cz = p.z + std::sin(kPi / 4 - a + kPi) * -7.5f;
        } else {
            cx = p.x + std::cos(kPi / 4 - a - kPi / 2) * -7.5f;
            cz = p.z + std::sin(kPi / 4 - a - kPi / 2) * -7.5f - 0.3133f;
        }
        const int d = TrackGrid::roundToInt(a * 57.29578f);
        ang2i = d / 90;
        const Offset correction = byQuarter(kCentreCorrection, tipo_bifurcacion, ang2i);
        cx += correction.x;
        cz += correction.z;
    } else {
        const float px = p.x + std::sin(a) * -4.659f + std::cos(a) * -0.154f;
        const float pz = p.z + std::sin(a) * 0.154f + std::cos(a) * -4.659f;
        cx2 = px - std::cos(kPi / 4 - a + kPi / 2) * 7.5f;
        cz2 = pz - std::sin(kPi / 4 - a + kPi / 2) * 7.5f;
        cx = p.x + std::sin(a) * 0.34132f + std::cos(a) * -0.154f;
        cz = p.z + std::cos(a) * 0.34132f + std::sin(a) * 0.154f;
        cx1 = cx - std::cos(kPi / 4 - a + kPi) * 7.5f;
        cz1 = cz - std::sin(kPi / 4 - a + kPi) * 7.5f;
        ang1 = a;
        ang2 = a + kPi;
    }

    fw::GameObject* a01 = gameObject().findChild("railways_bifurc_a_01");
    fw::GameObject* b01 = gameObject().findChild("railways_bifurc_b_01");
    if (tipo_bifurcacion == 3) {
        setShown(a01, true);
        setShown(b01, false);
        state = MODO_CURVA;
    } else {
        setShown(a01, false);
        setShown(b01, true);
    }

    registerCells();

    dress();
}

void Railway_2x2_bifurc::dress() {
    std::vector<TrackMesh::Line> lines = centreLines();
    for (TrackMesh::Point& point : lines.back().points) point.position.y -= kSecondBranchSink;
    const SwitchBlades::Layout blades = SwitchBlades::layout(lines);
    const fw::Color steel = ModelKit::shade(EraStyle::palette(EraStyle::ofScene(engine())).rail, 0.12f);
    SwitchBlades::addLook(gameObject(), lines, blades, steel, lineOf(state));
    for (int live = 0; live < 2; ++live) bladeYaws_[live] = SwitchBlades::yaws(blades, live);

    // The clips are the template's (their names and lengths); what they turn is made here.
    if (fw::Animation* clips = switchAnimation()) {
        const int recta = lineOf(MODO_RECTA), curva = lineOf(MODO_CURVA);
        const std::string& name = gameObject().name();
        if (tipo_bifurcacion == 3) {
            SwitchBlades::writeClip(*clips, "der_izq", name, blades, recta, curva);
            SwitchBlades::writeClip(*clips, "izq_der", name, blades, curva, recta);
        } else {
            const std::string tipo = std::to_string(tipo_bifurcacion);
            SwitchBlades::writeClip(*clips, tipo + "direccio1", name, blades, recta, curva);
            SwitchBlades::writeClip(*clips, tipo + "direccio2", name, blades, curva, recta);
        }
    }
    poseLever();
}

int Railway_2x2_bifurc::lineOf(int mode) const {
    const int first = tipo_bifurcacion == 3 ? MODO_CURVA : MODO_RECTA;
    return mode == first ? 0 : 1;
}

void Railway_2x2_bifurc::poseLever() {
    fw::Animation* lever = leverAnimation();
    if (!lever || lever->isPlaying()) return;
    // At rest where the clip it plays at the next tap begins.
    const std::string next = state == MODO_RECTA ? "lever_01" : "lever_02";
    if (const fw::AnimationClip* clip = lever->clip(next)) clip->apply(lever->gameObject(), 0);
}

void Railway_2x2_bifurc::registerCells() {
    const auto [x, y, z] = registerBlock2x2();
    if (tipo_bifurcacion != 3) return;
    ViasIndex& index = ViasIndex::getInstance();

    // The second curve's two extra cells, on the side the heading turns the -z row to. The quarter
    // is rounded, not truncated: a heading read back a hair under a quarter turn (89.99998 degrees)
    // must not put the cells on the wrong side, and 359.6 degrees is the same switch as 0.
    const int r = ((TrackGrid::roundToInt(ang / TrackGrid::HALF_PI) % 4) + 4) % 4;
    switch (r) {
        case 0:
            index.addViaIndex(x, y, z - 1, this);
            index.addViaIndex(x + 1, y, z - 1, this);
            break;
        case 1:
            index.addViaIndex(x - 1, y, z, this);
            index.addViaIndex(x - 1, y, z + 1, this);
            break;
        case 2:
            index.addViaIndex(x, y, z + 2, this);
            index.addViaIndex(x + 1, y, z + 2, this);
            break;
        default:
            index.addViaIndex(x + 2, y, z, this);
            index.addViaIndex(x + 2, y, z + 1, this);
            break;
    }
}

void Railway_2x2_bifurc::OnTriggerEnterNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    bogies_on.emplace_back(bogie);
    countBogies();
    animacion = true;
    if (HighlightPlane* plane = high.get()) plane->setDisabled();

    // The branch is taken as it is now; a later toggle does not move this bogie.
    const Branch b = branch(state);
    bogie->setTipoVia(b.kind, b.x, b.z, b.heading, false);
}

Railway_2x2_bifurc::Branch Railway_2x2_bifurc::branch(int mode) const {
    if (tipo_bifurcacion == 3)
        return mode == MODO_CURVA ? Branch{2, cx1, cz1, ang1} : Branch{6, cx2, cz2, ang2};
    const float a = ang;
    if (mode != MODO_CURVA) {
        if (tipo_bifurcacion == 1)
            return {4, cx - std::cos(a) * 5 + std::sin(a) * -7.85f,
                    cz + std::sin(a) * 5 + std::cos(a) * -7.85f, a};
        return {4, cx - std::cos(kPi - a) * 5 + std::sin(a) * -7.85f,
                cz - std::sin(kPi - a) * 5 + std::cos(a) * -7.85f, a};
    }
    const Offset offset = byQuarter(kCurveOffset, tipo_bifurcacion, ang2i);
    return {tipo_bifurcacion == 1 ? 2 : 6, cx + offset.x, cz + offset.z, a};
}

std::vector<TrackMesh::Line> Railway_2x2_bifurc::centreLines() const {
    const float height = TrackGrid::railHeight(TrackGrid::levelOf(gameObject().position().y));
    const int first = tipo_bifurcacion == 3 ? MODO_CURVA : MODO_RECTA;
    std::vector<TrackMesh::Line> lines;
    for (const int mode : {first, 1 - first}) {
        const Branch b = branch(mode);
        // The heading as the bogie takes it: snapped to a quarter turn, and for a straight folded
        // to "along x" or "along z".
        const float a = TrackGrid::snapQuarterTurn(b.heading);
        const fw::Vec3 centre(b.x, height, b.z);
        if (b.kind == 4) {
            const fw::Vec3 half = TrackGrid::foldHalfTurn(a) != 0 ? fw::Vec3(0, 0, 5) : fw::Vec3(5, 0, 0);
            lines.push_back(TrackMesh::straight(centre - half, centre + half));
            continue;
        }
        const float turn = b.kind == 6 ? TrackGrid::HALF_PI : 0.0f;
        TrackMesh::Line arc = TrackMesh::arc(centre, TrackGrid::CURVE_RADIUS, kPi - a + turn,
                                             TrackGrid::THREE_HALF_PI - a + turn, 24);
        // The curves' ends run a few tenths past the block onto the neighbours' cells.
        arc.overlap = kCurveOverhang;
        lines.push_back(arc);
    }
    return lines;
}

void Railway_2x2_bifurc::OnTriggerExitNew(fw::GameObject& other) {
    if (!other.compareTag("trainpoint")) return;
    TrainWheelsMove* bogie = other.getComponent<TrainWheelsMove>();
    if (!bogie) return;
    std::erase_if(bogies_on, [bogie](const fw::Ref<TrainWheelsMove>& on) { return on.get() == bogie; });
    countBogies();
    bogie->setTipoVia(0, cx, cz, ang, false);
}

void Railway_2x2_bifurc::countBogies() {
    std::erase_if(bogies_on, [](const fw::Ref<TrainWheelsMove>& on) { return !on; });
    hay_tren = !bogies_on.empty();
}

void Railway_2x2_bifurc::fixedUpdate() {
    countBogies();
    if (!animacion || animating() || hay_tren) return;
    if (HighlightPlane* plane = high.get()) plane->setEnabled();
    animacion = false;
}

void Railway_2x2_bifurc::onTapReleased() {
    changeState();
}

void Railway_2x2_bifurc::changeState() {
    countBogies();
    if (animating() || hay_tren) {
        if (HighlightPlane* plane = high.get()) plane->setError();
        return;
    }
    ++WorldUpdater::num_clicks;
    if (HighlightPlane* plane = high.get()) plane->setClick();
    animacion = true;

    const int d = state == MODO_RECTA ? 1 : 2;
    fw::Animation* blades = switchAnimation();
    if (blades) {
        if (tipo_bifurcacion == 3)
            blades->play(state == MODO_CURVA ? "izq_der" : "der_izq");
        else
            blades->play(std::to_string(tipo_bifurcacion) + "direccio" + std::to_string(d));
    }
    if (fw::Animation* lever = leverAnimation()) lever->play("lever_0" + std::to_string(d));

    if (state == MODO_RECTA) {
        state = MODO_CURVA;
        setShown(bifurc_a.get(), true);
        setShown(bifurc_b.get(), false);
    } else {
        state = MODO_RECTA;
        setShown(bifurc_a.get(), false);
        setShown(bifurc_b.get(), true);
    }
    // A switch laid without its parent's clips still shows the route it is set to.
    if (!blades) SwitchBlades::pose(gameObject(), bladeYaws_[lineOf(state)]);
}

void Railway_2x2_bifurc::setPalanca(fw::GameObject* pal) {
    palanca = pal;
    poseLever();
}

fw::Animation* Railway_2x2_bifurc::switchAnimation() const {
    fw::GameObject* parent = gameObject().parent();
    return parent ? parent->getComponent<fw::Animation>() : nullptr;
}

fw::Animation* Railway_2x2_bifurc::leverAnimation() const {
    fw::GameObject* lever = palanca.get();
    return lever ? lever->getComponent<fw::Animation>() : nullptr;
}

bool Railway_2x2_bifurc::animating() const {
    const fw::Animation* blades = switchAnimation();
    const fw::Animation* lever = leverAnimation();
    return (blades && blades->isPlaying()) || (lever && lever->isPlaying());
}
