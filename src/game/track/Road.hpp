#pragma once
// Base of every road piece: the registry tells it when a car's axle enters or leaves it, as it does
// for rail pieces and bogies. Road cells carry no level.

#include "engine/core/Component.hpp"

class Road : public fw::Component {
public:
    virtual void OnTriggerEnterNew(fw::GameObject& other);
    virtual void OnTriggerExitNew(fw::GameObject& other);
};
