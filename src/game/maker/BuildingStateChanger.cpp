/*
 * Turns a branch choice into three flags and sets the pieces active by their index in tracks.
 */
#include "game/maker/BuildingStateChanger.hpp"

#include "engine/core/GameObject.hpp"

void BuildingStateChanger::setState(BifurcationType t) {
    bool shown[3];
    switch (t) {
        case BifurcationType::Both:
            shown[0] = true, shown[1] = true, shown[2] = false;
            break;
        case BifurcationType::Right:
            shown[0] = true, shown[1] = false, shown[2] = true;
            break;
        case BifurcationType::Left:
            shown[0] = false, shown[1] = true, shown[2] = true;
            break;
        // A number cast by the int overload may match no case; the pieces then stay unchanged.
        default:
            return;
    }
    for (std::size_t i = 0; i < 3 && i < tracks.size(); ++i)
        if (tracks[i]) tracks[i]->setActive(shown[i]);
}
