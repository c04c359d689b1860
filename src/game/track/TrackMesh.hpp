#pragma once
// The look of the track, made from the same geometry the bogies follow, so that the rails lie exactly
// where the trains run. A piece describes its track as centre lines: polylines at rail height (the
// point a bogie computes is the top of the rails, half way between them), each point carrying the
// heading of travel there. From those lines come three meshes, one a material: two rails (a
// rectangular section swept along the line, each half the gauge to a side), sleepers across the line
// at an even pitch, and a flat ballast bed under them.
//
// The meshes are made in world space and moved into the piece's own space; the piece carries them
// on a child "look" at its own place, so the look goes where the piece goes: hidden with it,
// destroyed with it. Pieces do not move once laid, so the look is made once, at start.

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

#include <vector>

namespace fw {
class GameObject;
}

class TrackMesh {
public:
    struct Point {
        fw::Vec3 position;  // on the centre line, world units
        float heading;      // of travel along the line, radians; (cos, 0, -sin) as a piece's heading
    };
    struct Line {
        std::vector<Point> points;
        // How far each end overlaps other track, which lays the sleepers there: a curve's ends run
        // on into the neighbouring straights' cells, the middle of a crossing's second track runs
        // over the first one's sleepers. The rails and ballast go on to the ends regardless.
        float overlap = 0;
    };

    struct Look {
        fw::Mesh rails, sleepers, ballast;
    };

    // Sizes in world units; depths are measured down from the top of the rails.
    static constexpr float GAUGE = 1.5f;  // between the rails' centres
    static constexpr float RAIL_WIDTH = 0.16f;
    static constexpr float RAIL_DEPTH = 0.25f;
    static constexpr float SLEEPER_LENGTH = 2.5f;  // across the line
    static constexpr float SLEEPER_WIDTH = 0.36f;  // along the line
    static constexpr float SLEEPER_TOP = RAIL_DEPTH, SLEEPER_BOTTOM = 0.45f;
    static constexpr float SLEEPER_PITCH = 0.75f;  // wanted; each line rounds it to fit its length
    static constexpr float BALLAST_WIDTH = 3.3f;
    static constexpr float BALLAST_TOP = 0.4f, BALLAST_BOTTOM = 0.8f;
    // Where a scene's ground meets the ballast of its level: 0.7 below the rails, so the ballast
    // stands 0.3 proud of it.
    static constexpr float GROUND_DEPTH = 0.7f;

    // --- centre lines ---
    // From `from` to `to` in a straight line.
    static Line straight(fw::Vec3 from, fw::Vec3 to);
    // The arc of `radius` about `centre` (its height is the line's) from angle `from` to angle `to`
    // (radians, measured from +x towards +z, as the bogies measure them), in `segments` chords.
    static Line arc(fw::Vec3 centre, float radius, float from, float to, int segments);
    // The Catmull-Rom path a bogie follows through `controlPoints` (CatmullRomPath), at `samples` + 1
    // evenly spread parameters.
    static Line path(const std::vector<fw::Vec3>& controlPoints, int samples);
    // Length of a line along its chords.
    static float length(const Line& line);
    // How many sleepers `line` gets: the length between its overlaps over the pitch, rounded.
    static int sleeperCount(const Line& line);

    // --- meshes, in world space ---
    static Look build(const std::vector<Line>& lines);
    static fw::Mesh rails(const Line& line);
    static fw::Mesh sleepers(const Line& line);
    static fw::Mesh ballast(const Line& line);

    // Gives `piece` a child "look" with the children "ballast", "sleepers" and "rails", each a
    // MeshRenderer of the lines' meshes moved into the piece's space. Once per piece.
    static fw::GameObject& addLook(fw::GameObject& piece, const std::vector<Line>& lines);

    // One part of a look: a mesh in world space, drawn in one colour.
    struct Part {
        const char* name;
        fw::Mesh mesh;
        fw::Color color;
        bool castShadows = true;
    };
    // Gives `piece` a child "look" with a child of each part's name, a MeshRenderer of its mesh
    // moved into the piece's space (roads make their looks this way too).
    static fw::GameObject& addParts(fw::GameObject& piece, std::vector<Part> parts);
};
