#pragma once
// A holder object that outlives every scene load. The first one made survives; a copy placed in a
// later scene removes its own object at creation.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class TapjoySingleton : public fw::Component {
public:
    static inline fw::Ref<TapjoySingleton> instance;

    void awake() override;
    static TapjoySingleton* GetInstance() { return instance.get(); }
    static void reset() { instance.reset(); }  // tests
};
