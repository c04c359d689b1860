#pragma once
// The base of every building on the maker's map. The editor state picks how the building is drawn
// (selected, previewed in a good or a wrong place, normal); the subclasses say what a building is.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/maker/MakerTypes.hpp"
#include "game/maker/Vector3i.hpp"

#include <string>
#include <vector>

namespace fw {
class GameObject;
}

class Building : public fw::Component {
public:
    Vector3i position, position_backup;
    BuildingType type = BuildingType::Track;
    BuildingState state = BuildingState::Projecting;
    BuildingEditorState _editor_state = BuildingEditorState::Normal;
    std::vector<fw::Ref<fw::GameObject>> levels;  // one object a building level
    fw::Ref<fw::GameObject> production_alert;     // faces the camera
    int sizex = 1, sizez = 1;                     // footprint in tiles
    int level = 0;
    bool selected = false;

    BuildingEditorState editor_state() const { return _editor_state; }
    void set_editor_state(BuildingEditorState s);

    void start() override;
    void lateUpdate() override;

    virtual std::string ToString() const;
    virtual void buildingStart() = 0;
    virtual void buildingUpdate(float secs) = 0;
    virtual void onProductionAlertClickedImp() = 0;
    virtual bool FixPositionImp() = 0;
    virtual std::string ToStringImp() const = 0;
    virtual void loadDataImp(const std::string& data) = 0;
    virtual void editorStateChange() {}

    // Puts the building on tile (px, pz).
    void setPosition(int px, int pz);
    void setLevel(int l);
    void initBuilding();
    void setWorkingState() { state = BuildingState::FullyWorking; }
    void UpdateBuilding(float secs);
    void onProductionAlertClicked() { onProductionAlertClickedImp(); }
    void setEditorPosition(bool good);
    bool fixPosition();
    void select();
    void unselect();
    void loadData(const std::string& data);

private:
    void faceAlertToCamera();
};
