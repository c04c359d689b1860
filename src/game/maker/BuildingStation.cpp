/*
 * Shows one look by its index and passes the editor state to every look, hidden ones included.
 */
#include "game/maker/BuildingStation.hpp"

#include "engine/core/GameObject.hpp"
#include "game/maker/Track.hpp"

#include <stdexcept>

// A number without a look hides them all, yet is still stored.
void BuildingStation::setColor(int c) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->gameObject().setActive(static_cast<int>(i) == c);
    color = c;
}

void BuildingStation::editorStateChange() {
    for (const auto& look : objects)
        if (look) look->UpdateState(editor_state());
}

void BuildingStation::onProductionAlertClickedImp() {
    throw std::logic_error("a station has no production to collect");
}
