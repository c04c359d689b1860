#pragma once
// The station tool's panel; the tool does nothing yet, so its delete button stays hidden.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace fw {
class GameObject;
}

class UIStationEditor : public fw::Component {
public:
    fw::Ref<fw::GameObject> delete_button;

    void start() override {
        if (delete_button) delete_button->setActive(false);
    }
    void newStation(int) {}
};
