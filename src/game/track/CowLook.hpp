#pragma once
// The toy model of a cow in its era: a black-and-white dairy cow, or a red-and-white longhorn in the
// far west (and a cyan ear tag in the future). Built when the cow wakes into the parts its
// animation moves on their own: the body with its patches, legs, hooves and udder on the child
// "body"; the head with muzzle, eyes, ears and horns on "head" (which nods about its own origin, the
// neck); the tail on "tail" (which swings about its root).
//
// Cow frame: y up, looking along +z, the ground at y = 0; the head's origin at (0, 1.45, 1.0), the
// tail's at (0, 1.5, -1.0), as the template places them.

#include "game/look/ModelLook.hpp"

#include <string>
#include <vector>

class CowLook : public ModelLook {
public:
    void awake() override;

    // The model of a part ("body", "head", "tail") in an era, in that part's own frame.
    static fw::Mesh build(const std::string& part, Era era);
    static const std::vector<std::string>& parts();
};
