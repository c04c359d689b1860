#pragma once
// The switch: a two-by-two piece with two branches, one of them live. A bogie entering the switch is
// handed the branch that is live at that moment and keeps it until it leaves, so a toggle never moves
// a bogie already on the switch. A tap toggles the live branch unless a bogie is on the switch or the
// switch or its lever is still animating; each accepted tap counts once towards the level's taps.
//
// Place it at a cell corner, like the quarter curve. With heading 0:
//   type 1: the branches meet at the +x end of the block's -z row; the straight runs the whole row
//           to its -x end, the curve bends round to the +z edge of the -x column;
//   type 2: its mirror image: they meet at the -x end of the -z row; the curve leaves by the +z edge
//           of the +x column;
//   type 3: two curves that meet at the +x end of the -z row; the first bends up to the +z edge of
//           the -x column, the second down through an extra row of two cells below the block to the
//           -z edge of that row's -x cell.
// The curves' centres carry small per-heading corrections (a few tenths of a unit) that line the ends
// of the branches up with the neighbouring pieces.
//
// The object is a child of the object whose Animation plays the blade clips ("1direccio1" and
// "1direccio2", "2direccio1" and "2direccio2", "izq_der" and "der_izq"); the lever, given by
// `setPalanca`, plays "lever_01" and "lever_02" on its own Animation.
//
// The rails are drawn from both branches' geometry, whichever is live, with a turnout's two blades
// where the branches part (SwitchBlades): the template's blade clips are filled in at start to swing
// them between the routes, and the blades and the lever start in the pose of the start route.

#include "engine/core/Ref.hpp"
#include "game/track/Railway.hpp"

#include <array>
#include <vector>

namespace fw {
class Animation;
}
class HighlightPlane;
class TrainWheelsMove;

class Railway_2x2_bifurc : public Railway {
public:
    static constexpr int MODO_RECTA = 0;  // type 3: the second curve
    static constexpr int MODO_CURVA = 1;  // type 3: the first curve

    int tipo_bifurcacion = 1;  // layout, 1, 2 or 3
    float ang = 0;             // heading, radians
    int ang2i = 0;             // quarter index of the heading (types 1 and 2): rounded degrees / 90
    float cx = 0, cz = 0;  // types 1 and 2: reference centre of the curve; type 3: a point between the curves
    float ang1 = 0, ang2 = 0;                  // type 3: headings of the two curves, radians
    float cx1 = 0, cz1 = 0, cx2 = 0, cz2 = 0;  // type 3: centres of the two curves
    fw::Ref<fw::GameObject> palanca;           // the lever, which plays its own clips
    int state = MODO_RECTA;                    // the live branch
    // A bogie is on the switch: kept from the bogies that have entered and not yet left (a
    // destroyed one no longer counts), so that a tap is refused until the last bogie of a train with
    // wagons has gone, not only its first one.
    bool hay_tren = false;
    std::vector<fw::Ref<TrainWheelsMove>> bogies_on;
    bool animacion = false;  // the highlight waits to be enabled again
    fw::Ref<HighlightPlane> high;
    fw::Ref<fw::GameObject> bifurc_a, bifurc_b;  // what the switch looks like in MODO_CURVA and MODO_RECTA

    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void start() override;
    // Both branches as the bogies follow them: for types 1 and 2 the straight, then the curve; for
    // type 3 the first curve, then the second.
    std::vector<TrackMesh::Line> centreLines() const override;
    // Enables the highlight again once the clips have ended and no bogie is on the switch.
    void fixedUpdate() override;
    void onTapReleased() override;
    // The toggle, for a tap on the switch, on its lever or on its tap area.
    virtual void changeState();
    virtual void setPalanca(fw::GameObject* pal);

private:
    // What a bogie entering on branch `mode` is handed (setTipoVia's kind, centre and heading).
    struct Branch {
        int kind;
        float x, z, heading;
    };
    Branch branch(int mode) const;
    fw::Animation* switchAnimation() const;  // on the parent object
    fw::Animation* leverAnimation() const;
    bool animating() const;
    // Drops bogies that are gone and sets `hay_tren` from the rest.
    void countBogies();
    void registerCells();
    // The look, the blades and their clips.
    void dress();
    // Which of centreLines() is the branch of `mode`.
    int lineOf(int mode) const;
    void poseLever();
    std::array<std::array<float, 2>, 2> bladeYaws_{};  // the blades' yaws by live line
};
