#pragma once
// Base of every road piece: the registry tells it when a car's axle enters or leaves it, as it does
// for rail pieces and bogies. Road cells carry no level.

#include "engine/core/Component.hpp"
#include "game/track/TrackMesh.hpp"

#include <vector>

class Road : public fw::Component {
public:
    virtual void OnTriggerEnterNew(fw::GameObject& other);
    virtual void OnTriggerExitNew(fw::GameObject& other);
    // The two lanes cars drive on this piece, in world space at road height, once the piece has
    // started, sampled at corresponding points (the same distance along, or the same angle round):
    // its look is made from them (RoadMesh). The base has none.
    virtual std::vector<TrackMesh::Line> lanes() const;
};
