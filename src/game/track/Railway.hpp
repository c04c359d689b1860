#pragma once
// Base of every rail piece. The grid registry, not the physics, tells a piece when a bogie enters
// or leaves it; the piece then hands the bogie the geometry to follow. `other` is the bogie's object
// (pieces react only to objects tagged "trainpoint"); `fr` true means "brake trains on this piece".

#include "engine/core/Component.hpp"

class Railway : public fw::Component {
public:
    virtual void OnTriggerEnterNew(fw::GameObject& other);
    virtual void OnTriggerExitNew(fw::GameObject& other);
    virtual void setFrenando(bool fr);
};
