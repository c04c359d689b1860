#pragma once
// The map editor: turns the pointer's press, drag and release on the ground into the tool of the
// build mode, and keeps the selection. A press and release on one tile is a tap: it selects the
// building there (shift: the whole run of the row or column from the last selected one; control:
// adds to the selection) or clears the selection on an empty tile. Presses over the panels' buttons
// are left to the buttons.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/maker/ElementEditor.hpp"
#include "game/maker/MakerTypes.hpp"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace fw {
class Engine;
}
class Building;
class ElementEditorTrack;

class MapEditor : public fw::Component {
public:
    // Raised whenever the selection may have changed; listeners come and go by their token.
    class Event {
    public:
        int add(std::function<void()> listener);
        void remove(int token);
        void raise() const;

    private:
        std::vector<std::pair<int, std::function<void()>>> listeners_;
        int next_ = 0;
    };

    BuildMode mode = BuildMode::None;
    Event TrackSelected;
    std::map<BuildMode, std::unique_ptr<ElementEditor>> editors;
    bool drag_started = false;
    bool waiting_drag_start = false;
    Vector3i start_drag;
    fw::Ref<fw::GameObject> station, temporaryStation;
    ElementEditor::Selection building_selected;

    void awake() override;
    void update() override;

    void setBuildMode(int m);
    void setBuildMode(BuildMode m, const std::string& type);
    ElementEditorTrack* trackEditor() const;
    void trySelectElement(const Vector3i& pos);
    void UnSelectAll();
    void onDeleteButton();

    // Whether the pointer is over a button (or another selectable widget) of the panels.
    static bool pointerOverButton(fw::Engine& engine);
    static bool pointerOverButtonAt(fw::Engine& engine, fw::Vec2 point);

private:
    ElementEditor* editor() const;
};
