#pragma once
// Which branches a switch model of the maker shows: both, or one of them with the third piece (the
// blade that closes the other way).

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/maker/MakerTypes.hpp"

#include <vector>

namespace fw {
class GameObject;
}

class BuildingStateChanger : public fw::Component {
public:
    std::vector<fw::Ref<fw::GameObject>> tracks;  // branch one, branch two, the third piece

    void start() override { setState(BifurcationType::Both); }
    void setState(BifurcationType t);
    void setState(int t) { setState(static_cast<BifurcationType>(t)); }
};
