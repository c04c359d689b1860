#pragma once
// Kept on the menu scene's camera for the store pictures taken by hand; it does nothing in play.

#include "engine/core/Component.hpp"

class TakeScreenshot : public fw::Component {
public:
    void update() override {}
};
