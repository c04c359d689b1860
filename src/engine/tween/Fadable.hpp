#pragma once
// Something a fade tween can make see-through: a component with an opacity of its own (the GUI's
// widgets are). A fade sets it on every such component of the object and its descendants.

namespace fw {

class Fadable {
public:
    virtual ~Fadable() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

}  // namespace fw
