#pragma once
// The station tool: it has its place among the tools, and does nothing yet.

#include "game/maker/ElementEditor.hpp"

class ElementEditorStation : public ElementEditor {
public:
    bool isElementSelected(const Vector3i&) override { return false; }
    void CreateStartingTempElement(const Vector3i&, const std::string&) override {}
    void DestroySelectedElement(Building&) override {}
    void StartDrag(const Vector3i&, Selection&) override {}
    void UpdateDrag(const Vector3i&, Selection&) override {}
    void EndDrag(const Vector3i&, Selection&) override {}
};
