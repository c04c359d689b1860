#pragma once
// One world of the world list: its name, its picture (the greyed one while it is not open) and a
// button that opens its levels.

#include "engine/core/Component.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/render/Animation.hpp"

class UIWorlds;

class UIWorldBox : public fw::Component {
public:
    fw::Ref<UIWorlds> uiWorlds;
    int worldID = 0;
    fw::Ref<fw::UiButton> thisButton;
    fw::Ref<fw::Animation> worldAnim;
    fw::Ref<fw::UiText> worldName;
    fw::Ref<fw::UiImage> worldImage;
};
