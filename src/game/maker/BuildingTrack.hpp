#pragma once
// A track tile of the maker's map. Its model follows its connection code: four characters, "1" where
// it joins the neighbour at (x, z + 1), (x + 1, z), (x, z - 1), (x - 1, z) in that order. A straight,
// an end, a curve, a three-way or a four-way model is chosen and turned by the code.

#include "game/maker/Building.hpp"

#include <string>
#include <vector>

class Track;

class BuildingTrack : public Building {
public:
    BuildingTrack() { type = BuildingType::Track; }

    // Model templates by resource path.
    std::vector<std::string> road_straight;
    std::string road_curve, road_bifurc, road_cross, road_end;
    fw::Ref<fw::GameObject> road;  // the current model
    std::string current_orientation;
    bool fix_straight = false;  // the next fix keeps only the connections the code has now
    int building_angle = 0;     // 1: a straight drawn along z, 2: along x
    bool is_bifurc = false;     // three- or four-way
    bool is_end = false;
    fw::Ref<Track> track;

    void setOrientation(const std::string& code);
    // Keeps a "1" of `code` only where the neighbour's own code points back at this tile.
    void checkNeighbours(const std::string& code);
    bool needsFix(const std::string& code) const { return code != current_orientation; }
    const std::string& getOrientation() const { return current_orientation; }
    void setAngle(int a) { building_angle = a; }
    int getAngle() const { return building_angle; }

    bool FixPositionImp() override;
    std::string ToStringImp() const override { return current_orientation; }
    void loadDataImp(const std::string& data) override { setOrientation(data); }
    void editorStateChange() override;
    void buildingStart() override {}
    void buildingUpdate(float) override {}
    void onProductionAlertClickedImp() override {}
    void onDestroy() override;
};
