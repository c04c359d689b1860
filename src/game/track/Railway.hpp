#pragma once
// Base of every rail piece. The grid registry, not the physics, tells a piece when a bogie enters
// or leaves it; the piece then hands the bogie the geometry to follow. `other` is the bogie's object
// (pieces react only to objects tagged "trainpoint"); `fr` true means "brake trains on this piece".

#include "engine/core/Component.hpp"
#include "game/track/TrackMesh.hpp"

#include <vector>

class Railway : public fw::Component {
public:
    virtual void OnTriggerEnterNew(fw::GameObject& other);
    virtual void OnTriggerExitNew(fw::GameObject& other);
    virtual void setFrenando(bool fr);
    // The lines the bogies follow on this piece, in world space at rail height, once the piece has
    // started; its look is made from them (TrackMesh). The base has none.
    virtual std::vector<TrackMesh::Line> centreLines() const;

protected:
    struct Cell {
        int x, y, z;
    };
    // For a two-by-two piece, whose origin is a cell corner: registers the four cells around it and
    // answers the one on its -x -z side.
    Cell registerBlock2x2();
};
