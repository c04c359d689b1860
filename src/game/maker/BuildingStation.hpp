#pragma once
// A station on the maker's map. The maker has no station tool yet: a station only shows the look of
// its colour and takes part in the editor's looks.

#include "game/maker/Building.hpp"

class Track;

class BuildingStation : public Building {
public:
    int color = 0;
    std::vector<fw::Ref<Track>> objects;  // one look a colour

    void setColor(int c);
    void editorStateChange() override;
    bool FixPositionImp() override { return false; }
    std::string ToStringImp() const override { return {}; }
    // Stations produce nothing to collect; a call means a tool went wrong.
    void onProductionAlertClickedImp() override;
    void buildingStart() override {}
    void buildingUpdate(float) override {}
    void loadDataImp(const std::string&) override {}
};
