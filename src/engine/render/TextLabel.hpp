#pragma once
// A text label of the retained-mode UI: the text an object shows. Components that rewrite what a
// label says (the game's translation of labels, counters) change `text`; whatever draws labels reads
// it each frame.

#include "engine/core/Component.hpp"

#include <string>

namespace fw {

class TextLabel : public Component {
public:
    std::string text;
};

}  // namespace fw
