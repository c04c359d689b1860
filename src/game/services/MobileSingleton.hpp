#pragma once
// Keeps its object alive across scene loads, once: a copy in a later scene destroys itself as it
// wakes.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class MobileSingleton : public fw::Component {
public:
    static inline fw::Ref<MobileSingleton> instance;

    void awake() override;

    static MobileSingleton* GetInstance() { return instance.get(); }
    static void reset() { instance.reset(); }  // tests
};
