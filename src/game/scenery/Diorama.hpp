#pragma once
// A level's toy base and its weather: the board the track stands on (a grass top at the scene's
// ground, y = 3.7, over a bank of earth and a plinth), the sun and sky of its era, earth embankments
// under every piece of track laid above the board, and scenery (trees, bushes, rocks, houses, ponds
// in the era's style) scattered over the cells nothing uses. Its object's position is the centre of
// the board's top. Every model of the scene takes its era from here.
//
// An empty `style` takes the era of the level's world: the world whose catalogue names the scene,
// else the world being played (LevelSelection). A `size` of 0 fits the board to what stands in the
// scene, with a margin, once the pieces have been laid at the first frame.
//
// The scenery comes from its own hash of `seed` and the cell, never from the engine's random source,
// and nothing of the diorama collides, so adding one to a level does not change what its sim reports.

#include "game/look/EraSource.hpp"

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "game/track/TrackMesh.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

class Diorama : public EraSource {
public:
    std::string style;      // "" (the world's), industrial, farwest, modern or future
    fw::Vec2 size{0, 0};    // of the board's top, units along x and z; 0 fits it to the level
    float scenery = 0.35f;  // share of free cells that get something
    int seed = 1;

    // How much board is left round everything that stands in the scene when it is fitted.
    static constexpr float MARGIN = 10;
    // The embankments: half the width of the top (the ballast is 3.3 wide), and how far the foot
    // spreads out for every unit of height.
    static constexpr float BANK_TOP_HALF = 2.2f, BANK_SPREAD = 0.45f;

    Era era() const override;

    void awake() override;
    void update() override;

    // The era a scene of this name is drawn in when no style is given.
    static Era eraOfScene(const std::string& sceneName);
    // Where a lower line passes under a raised one, the bank stops and a bridge deck spans the gap:
    // BRIDGE_HALF_SPAN each way along the raised line from the lower line's middle, DECK_DEPTH thick,
    // for a lower line at least BRIDGE_CLEARANCE under the raised line's rails.
    static constexpr float BRIDGE_HALF_SPAN = 4.5f, DECK_DEPTH = 1.2f, BRIDGE_CLEARANCE = 6;

    // The embankment under `lines` (world space) from the board's top `ground` up to the ground
    // depth under the rails; empty where the track lies on the board. `under` are the points of
    // the other track, which passes under a bridge where it runs below these lines.
    static fw::Mesh bank(const std::vector<TrackMesh::Line>& lines, float ground, fw::Color side,
                         fw::Color top, const std::vector<fw::Vec3>& under = {});

    // Sizes the board to the level when `size` is 0 and moves the diorama to its middle.
    void fit();
    // Builds the board, once its size is known.
    void buildBoard();
    // Raises the embankments under the track above the board.
    void raiseBanks();
    // Repaints the track's and roads' looks (ballast, sleepers, rails, asphalt, markings) and the
    // switches' and levers' parts in the palette; once the pieces have made them, at the first frame.
    void paintTrack();
    // Fills free cells with scenery children under "scenery"; how many it placed.
    int scatter();

private:
    mutable bool resolved_ = false;
    mutable Era era_ = Era::Industrial;
    bool dressed_ = false;
    std::set<std::pair<int, int>> banked_;  // cells under an embankment
};
