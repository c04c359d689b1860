#pragma once
// A tool of the map editor: what a press, a drag and a release on the map do in one build mode.
// Positions are map tiles; `selected` is the editor's selection, in selection order.

#include "engine/core/Ref.hpp"
#include "game/maker/Vector3i.hpp"

#include <string>
#include <vector>

class Building;

class ElementEditor {
public:
    using Selection = std::vector<fw::Ref<Building>>;

    virtual ~ElementEditor() = default;
    virtual bool isElementSelected(const Vector3i& pos) = 0;
    virtual void CreateStartingTempElement(const Vector3i& pos, const std::string& param1) = 0;
    virtual void DestroySelectedElement(Building& selected) = 0;
    virtual void StartDrag(const Vector3i& pos, Selection& selected) = 0;
    virtual void UpdateDrag(const Vector3i& pos, Selection& selected) = 0;
    virtual void EndDrag(const Vector3i& pos, Selection& selected) = 0;
};
