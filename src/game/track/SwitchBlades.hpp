#pragma once
// The rails of a switch as a real turnout has them: where the two branches part, each branch's rail
// on the side the other branch leaves by is a blade (a switch rail), tapered to a thin tip at the
// points and pivoting at its heel; the other two rails run the whole way and are the stock rails the
// blades close against. The live branch's blade lies against its stock rail and the other branch's
// blade stands open by more than a wheel flange needs, so a wheel arriving at the points is led onto
// the live branch.
//
// Everything is made from the branches' centre lines, the same ones the bogies follow, so the blades
// sit on the rails in every layout and heading. The look goes on the piece like any track's (a child
// "look" with "ballast", "sleepers" and "rails", the rails without the blades' lengths), and each
// blade is an object of its own under the piece's child "agulla" ("blade_1" on the first line's
// rail, "blade_2" on the second's) placed at its heel, so that turning it about y swings its tip.

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "game/track/TrackMesh.hpp"

#include <array>
#include <string>
#include <vector>

namespace fw {
class Animation;
class GameObject;
}  // namespace fw

class SwitchBlades {
public:
    static constexpr float LENGTH = 3.0f;      // from the tip to the heel, along the branch
    static constexpr float TIP_WIDTH = 0.05f;  // the blade's width at its tip, planed to fit the stock
    // The clear space a wheel's flange needs between an open blade and its stock rail, and what an
    // open blade's tip stands off: a little more, so the gap is plain to see at the game's scale.
    static constexpr float FLANGEWAY = 0.3f;
    static constexpr float OPENING = 0.36f;

    struct Blade {
        // The blade's rail line from the points to the heel, at the rail's centre when closed.
        std::vector<TrackMesh::Point> rail;
        fw::Vec3 heel;      // where it pivots, on the rail's centre at the rail's top
        float openDegrees;  // the turn about y, at the heel, that opens it
        fw::Mesh mesh;      // closed, in world space
    };
    struct Layout {
        std::array<Blade, 2> blades;  // on the first line's rail, on the second's
        fw::Mesh rails;               // the stock and closure rails, in world space
    };

    // The turnout of two branches that share their ends at the points (either end of each line).
    static Layout layout(const std::vector<TrackMesh::Line>& lines);

    // Gives `piece` its look from `lines` (as TrackMesh::addLook) with the rails of `layout`, and its
    // blades under "agulla", painted `bladeColor`, in the pose of `live` (0 or 1: the line whose
    // branch is live).
    static void addLook(fw::GameObject& piece, const std::vector<TrackMesh::Line>& lines,
                        const Layout& layout, fw::Color bladeColor, int live);

    // Turns the blades of `piece` to `yaw` (degrees about y, as `yaws` gives them for a live line).
    static void pose(fw::GameObject& piece, std::array<float, 2> yaw);
    // Makes `clip` of `animation` (played on the piece's parent) swing the blades of the piece named
    // `pieceName` from the pose of line `from` to that of line `to` over the clip's length, which the
    // template sets (half a second for a clip that is not there or has no length).
    static void writeClip(fw::Animation& animation, const std::string& clip, const std::string& pieceName,
                          const Layout& layout, int from, int to);

    // The yaw of each blade in the pose of line `live`.
    static std::array<float, 2> yaws(const Layout& layout, int live);
};
