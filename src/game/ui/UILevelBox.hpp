#pragma once
// One level of the level list: its name, its picture and a button that starts it.

#include "engine/core/Component.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/render/Animation.hpp"

class UILevels;

class UILevelBox : public fw::Component {
public:
    fw::Ref<UILevels> uiLevels;
    int levelID = 0;
    fw::Ref<fw::UiButton> thisButton;
    fw::Ref<fw::Animation> thisAnim;
    fw::Ref<fw::UiText> levelName;
    fw::Ref<fw::UiImage> levelImage;
};
