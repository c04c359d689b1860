#pragma once
// The world list: a box per world, open when the last level of the world before it is finished
// (world 0 always); an open world's box opens its level list. The boxes are laid out in rows of
// `columns` at `spacing` pixels.

#include "engine/core/Math.hpp"
#include "engine/gui/UiButton.hpp"
#include "game/ui/UIScreen.hpp"
#include "game/ui/UIWorldBox.hpp"

#include <memory>
#include <string>
#include <vector>

class UIWorlds : public UIScreen {
public:
    fw::Ref<fw::GameObject> parentObj;
    std::string worldObj;  // box template path
    fw::Ref<fw::UiButton> backButton;
    std::vector<fw::Ref<UIWorldBox>> uiWorldList;
    std::vector<std::string> worldsName;
    std::vector<std::shared_ptr<const fw::Texture>> worldsActiveImage, worldsDisabledImage;
    std::vector<bool> isActiveWorlds;
    int columns = 4;
    fw::Vec2 spacing{300, 260};

    void awake() override;
    void start() override;
    void Next(int i);
    static bool isWorldOpen(int i);

private:
    void fill();
};
